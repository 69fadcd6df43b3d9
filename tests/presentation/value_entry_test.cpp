// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/drum_kit.h"
#include "model/effect_parameters.h"
#include "model/global_parameters.h"
#include "model/initial_records.h"
#include "model/name_tables.h"
#include "model/program_parameters.h"
#include "perform/song_setup.h"
#include "presentation/value_entry.h"

namespace quillon {
namespace {

// The tables are built once and shared by every formatter. The two card names become the last
// multisounds, so "CardBass" is the last index.
const NameTables& tables() {
    static const NameTables t = buildNameTables(true, {"CardPiano", "CardBass"}, {});
    return t;
}

// name only labels failures; shown turns a value within minimum to maximum into its text.
struct Format {
    std::string name;
    int minimum, maximum;
    ShownText shown;
};

// Every way a value control shows its values: each program parameter as the program editor shows it, and
// the texts of the other editors.
std::vector<Format> formats() {
    // Groups -1 to 1 and indices 0 to 101 are probed. Indices with no parameter and index 100 are
    // skipped, and each kept parameter is shown by setting it on a new initial program.
    std::vector<Format> all;
    for (int group = -1; group <= 1; ++group)
        for (int index = 0; index <= 101; ++index) {
            const auto info = programParameter(group, index);
            if (!info || index == 100)
                continue;
            all.push_back(
                {programParameterTitle(group, index), info->minimum, info->maximum, [group, index](int v) {
                     ProgramRecord p = initialProgram();
                     setProgramParameter(p, group, index, v);
                     return shownText(p, group, index, tables());
                 }});
        }
    // Multisound values index the table directly, so the range ends at its last entry.
    const int multisounds = static_cast<int>(tables().multisounds.size());
    all.push_back({"Multisound", 0, multisounds - 1,
                   [](int v) { return tables().multisounds[static_cast<std::size_t>(v)]; }});
    all.push_back({"Drum key", 0, 131, drumKeyText});
    all.push_back({"Drum group", 0, 4, drumGroupText});
    all.push_back({"Drum send", 0, 9, drumSendText});
    all.push_back({"Drum tune", -12, 12, drumSignedText});
    all.push_back({"Drum pan", 0, 127, [](int v) { return drumPanText(tables(), v); }});
    all.push_back({"Song pan", 0, 127, panText});
    all.push_back({"Note", 0, 127, noteName});
    all.push_back({"Effect routing", -1, 100, routingText});
    all.push_back({"Combination pan", 0, 15, [](int v) { return lookup(tables().pan, v); }});
    // Each global value is written at its offset into a zeroed block and read back as text.
    for (const GlobalParameter& g : globalParameters())
        all.push_back({g.name, g.minimum, g.maximum, [offset = g.offset](int v) {
                           GlobalBlock block{};
                           setGlobalValue(block, offset, v);
                           return globalValueText(block, offset);
                       }});
    all.push_back({"Effect type", 0, kEffectTypeCount - 1, effectTypeText});
    // Each effect type has eight slots; only the used ones take part.
    for (int type = 0; type < kEffectTypeCount; ++type)
        for (int slot = 0; slot < 8; ++slot)
            if (const EffectSlot& s = effectSlots(type)[static_cast<std::size_t>(slot)]; s.used)
                all.push_back({effectTypeText(type) + " " + s.name, s.minimum, s.maximum,
                               [type, slot](int v) { return formatSlot(tables(), type, slot, v); }});
    return all;
}

TEST(ValueEntry, EveryShownTextReadsBackAsItsValue) {
    // All texts of a format are built once, so the parse below can compare against them without
    // rebuilding records.
    for (const Format& f : formats()) {
        std::vector<std::string> texts;
        for (int v = f.minimum; v <= f.maximum; ++v)
            texts.push_back(f.shown(v));
        const ShownText shown = [&](int v) { return texts[static_cast<std::size_t>(v - f.minimum)]; };
        // The long ranges (delay times up to 500) are numbers alike: every seventh of them and both ends.
        const int step = f.maximum - f.minimum > 300 ? 7 : 1;
        for (int v = f.minimum; v <= f.maximum;
             v = v + step > f.maximum && v < f.maximum ? f.maximum : v + step) {
            // The shown text must parse back within the same range and formatter. Values that
            // share a text count as a match.
            const TypedValue typed = parseShownValue(shown(v), f.minimum, f.maximum, shown);
            ASSERT_TRUE(typed.value) << f.name << " " << v << " \"" << shown(v) << "\": " << typed.refusal;
            // Two values may look alike; either is the value the user saw.
            EXPECT_EQ(shown(*typed.value), shown(v)) << f.name << " " << v;
        }
    }
}

ShownText programText(int group, int index) {
    return [group, index](int v) {
        ProgramRecord p = initialProgram();
        setProgramParameter(p, group, index, v);
        return shownText(p, group, index, tables());
    };
}

// Signs and spaces are allowed and letter case is ignored. A note needs a C to B letter, so H2 is
// refused. A routing reads its first number, and a multisound is found by its number or by a name
// prefix only one entry has.
TEST(ValueEntry, TypedTextsAsAMusicianTypesThem) {
    const ShownText multisound = [](int v) { return tables().multisounds[static_cast<std::size_t>(v)]; };
    const int lastMultisound = static_cast<int>(tables().multisounds.size()) - 1;
    const struct {
        const char* typed;
        int minimum, maximum;
        ShownText shown;
        std::optional<int> value;
    } cases[] = {
        {"-12", -12, 12, programText(-1, 7), -12},
        {"  +5 ", -12, 12, programText(-1, 7), 5},
        {"5", -12, 12, programText(-1, 7), 5},
        {"13", -12, 12, programText(-1, 7), std::nullopt},
        {"c#2", 0, 127, programText(0, 12), 37},
        {"C#2", 0, 127, programText(0, 12), 37},
        {"H2", 0, 127, programText(0, 12), std::nullopt},
        {"off", 0, 1, [](int v) { return std::string(v ? "ON" : "OFF"); }, 0},
        {"l54", 0, 127, panText, 10},
        {"cnt", 0, 127, panText, 64},
        {"30/70", -1, 100, routingText, 30},
        {"OFF", -1, 100, routingText, -1},
        {"49", 0, lastMultisound, multisound, 49},
        {"Bass2", 0, lastMultisound, multisound, std::nullopt}, // several basses begin so
        {"cardbass", 0, lastMultisound, multisound, lastMultisound},
        {"hall", 0, kEffectTypeCount - 1, effectTypeText, 1},
        {"", 0, 99, programText(0, 11), std::nullopt},
        {"abc", 0, 99, programText(0, 11), std::nullopt},
        {"100", 0, 99, programText(0, 11), std::nullopt},
    };
    for (const auto& c : cases) {
        const TypedValue typed = parseShownValue(c.typed, c.minimum, c.maximum, c.shown);
        // The refusal is streamed so a failing case shows why it was turned down.
        EXPECT_EQ(typed.value, c.value) << '"' << c.typed << "\" " << typed.refusal;
        // A refused text always says why and what would do.
        EXPECT_EQ(typed.refusal.empty(), typed.value.has_value()) << c.typed;
    }
}

// A range is shown as the texts of its two ends. Effect types count as names, while notes and
// pans, whose texts carry numbers, do not.
TEST(ValueEntry, RangesAndNamesAsShown) {
    EXPECT_EQ(shownRange(-12, 12, programText(-1, 7)), "-12 to 12");
    EXPECT_EQ(shownRange(0, 127, programText(0, 12)), "C-1 to G9");
    EXPECT_EQ(parseShownValue("100", 0, 99, programText(0, 11)).refusal, "\"100\" is outside 0 to 99");
    EXPECT_TRUE(shownAsNames(0, kEffectTypeCount - 1, effectTypeText));
    EXPECT_FALSE(shownAsNames(0, 127, programText(0, 12)));
    EXPECT_FALSE(shownAsNames(0, 127, panText));
}

// Groups 0 and 1 carry oscillator numbers 1 and 2, while group -1 is shared. Index 5 of group -1
// has an empty title.
TEST(ProgramParameterTitle, NamesTheOscillatorsSection) {
    EXPECT_EQ(programParameterTitle(0, 11), "VDF 1 Cutoff");
    EXPECT_EQ(programParameterTitle(1, 1), "Pitch MG 2 Waveform");
    EXPECT_EQ(programParameterTitle(1, 59), "OSC 2 Pan");
    EXPECT_EQ(programParameterTitle(0, 61), "Wave Shaping 1 Table");
    EXPECT_EQ(programParameterTitle(-1, 11), "Pitch EG Attack Time");
    EXPECT_EQ(programParameterTitle(-1, 5), "");
}

} // namespace
} // namespace quillon
