// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/library_search.h"

#include <algorithm>

#include "model/drum_kit.h"
#include "model/program_parameters.h"

namespace quillon {

namespace {
// The oscillator mode byte and its values.
constexpr std::size_t kOscillatorModeOffset = 10;
// The values of the byte at kOscillatorModeOffset that this search tells apart; any other mode
// sounds oscillator 1 alone.
constexpr Byte kDoubleMode = 1;
constexpr Byte kDrumsMode = 2;
// The parameter index that shownValue is asked for, once per oscillator, to get the multisound
// number as the editors show it.
constexpr int kMultisoundIndex = 100;
} // namespace

// A plain scan: each position whose byte folds to the first letter is checked letter by letter.
// For example, "pia" in "A.Piano" matches at position 2, because 'P' folds to 'p'.
bool containsFolded(ByteView bytes, std::string_view text) {
    if (text.empty())
        return true;
    if (text.size() > bytes.size())
        return false;
    const Byte first = foldCase(static_cast<Byte>(text[0]));
    for (std::size_t at = 0; at + text.size() <= bytes.size(); ++at) {
        if (foldCase(bytes[at]) != first)
            continue;
        std::size_t k = 1;
        while (k < text.size() && foldCase(bytes[at + k]) == foldCase(static_cast<Byte>(text[k])))
            ++k;
        if (k == text.size())
            return true;
    }
    return false;
}

std::string_view multisoundNamePart(std::string_view entry) {
    // The search starts at index 1. For " 000  A.Piano" the double blank is at 4, so the result
    // starts at 6 with "A.Piano". An entry without a double blank is returned whole.
    const auto gap = entry.find("  ", 1);
    return gap == std::string_view::npos ? entry : entry.substr(gap + 2);
}

// Each multisound name is matched once here, so matches() needs only a table lookup per
// oscillator. An empty text leaves every flag false.
ProgramFilter::ProgramFilter(std::string_view text, const NameTable& multisounds)
    : m_text(text), m_multisoundMatches(multisounds.size(), false) {
    if (m_text.empty())
        return;
    for (std::size_t i = 0; i < multisounds.size(); ++i) {
        const std::string_view name = multisoundNamePart(multisounds[i]);
        m_multisoundMatches[i] =
            containsFolded(ByteView(reinterpret_cast<const Byte*>(name.data()), name.size()), m_text);
    }
}

// The program's own name is tried first. A DRUMS program then fails, because its oscillators play
// a drum kit. Otherwise oscillator 1, and oscillator 2 in DOUBLE mode, are looked up.
bool ProgramFilter::matches(const ProgramRecord& p) const {
    if (containsFolded(ByteView(p.data(), kNameSize), m_text))
        return true;
    const Byte mode = p[kOscillatorModeOffset];
    if (mode == kDrumsMode)
        return false;
    for (int o = 0; o < (mode == kDoubleMode ? 2 : 1); ++o) {
        const int number = shownValue(p, o, kMultisoundIndex);
        // A number outside the table, negative or past its end, matches nothing instead of
        // indexing out of range.
        if (number >= 0 && static_cast<std::size_t>(number) < m_multisoundMatches.size() &&
            m_multisoundMatches[static_cast<std::size_t>(number)])
            return true;
    }
    return false;
}

std::vector<std::size_t> filterPrograms(std::span<const ProgramRecord> records, std::string_view text,
                                        const NameTable& multisounds) {
    std::vector<std::size_t> shown;
    // The reserve is only a guess at the share of matches; the vector still grows as needed.
    shown.reserve(text.empty() ? records.size() : records.size() / 8);
    const ProgramFilter filter(text, multisounds);
    for (std::size_t i = 0; i < records.size(); ++i)
        if (text.empty() || filter.matches(records[i]))
            shown.push_back(i);
    return shown;
}

std::vector<std::size_t> filterDrumSounds(std::span<const DrumKitEntry> records, std::string_view text,
                                          const NameTable& drumSounds) {
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string name = drumSoundText(drumSounds, drumField(records[i], DrumField::Sound));
        if (containsFolded(ByteView(reinterpret_cast<const Byte*>(name.data()), name.size()), text))
            shown.push_back(i);
    }
    return shown;
}

} // namespace quillon
