// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/name_tables.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace quillon {

namespace {

// buildNameTables puts an OFF entry at index 0 and shows the name at position k here as effect
// number k + 1.
constexpr std::array<std::string_view, 47> kEffectNames{
    "Hall",          "Ensemble Hall",   "Concert Hall",    "Room",
    "Large Room",    "Live Stage",      "Wet Plate",       "Dry Plate",
    "Spring Rev",    "Early Reflect 1", "Early Reflect 2", "Early Reflect 3",
    "Stereo Delay",  "Cross Delay",     "Dual Delay",      "Multi-Tap 1",
    "Multi-Tap 2",   "Multi-Tap 3",     "Chorus 1",        "Chorus 2",
    "Quad Chorus",   "Xover Chorus",    "Harmonic Chorus", "Symphonic Ens",
    "Flanger 1",     "Flanger 2",       "Xover Flanger",   "Exciter",
    "Enhancer",      "Distortion",      "Over Drive",      "Phaser 1",
    "Phaser 2",      "Rotary Spkr",     "Auto Pan",        "Tremolo",
    "Parametric EQ", "Chorus/Delay",    "Flanger/Delay",   "Delay/Hall",
    "Delay/Room",    "Delay/Chorus",    "Delay/Flanger",   "Delay/Distor",
    "Delay/OverDr",  "Delay/Phaser",    "Delay/RotSpk"};

constexpr std::array<std::string_view, 60> kWaveShapes{
    "Sine ",      "2 Cycle",    "Frequency 3", "Frequency 7", "10 Cycle",    "Cacoon",     "DoubleSine",
    "Phase",      "20 Cycle",   "Attack Up",   "Symmetry",    "Frequency 8", "Resonant 1", "Resonant 2",
    "Zinger",     "GeoGraphic", "Reptile",     "SyncSter",    "Profile",     "Star",       "Take 1",
    "Vitalsings", "Forest",     "Zigzag",      "High Pass",   "LineSine 1",  "WS Bass",    "Soft Curve",
    "Smoothy",    "LogSine 1",  "Take 2",      "Take 3",      "Take 4",      "Take 5",     "Experiment",
    "Real Steep", "Pulse 5",    "BowwBass",    "Pulse Oct.",  "Inverter 1",  "Integers",   "Super Sqr",
    "LineSine 2", "Comb",       "Snake",       "Rezzo",       "Super Res.",  "Acordion",   "Triangles",
    "Inverter 2", "7th Res.",   "Waves",       "Take 6",      "Exciter",     "Booster",    "Claver",
    "Soft Road",  "Rubber",     "Parabola",    "Wurly"};

// Internal multisounds 0 to 254, where the array index is the multisound number;
// buildMultisoundNames adds number 255 for the Pro option.
constexpr std::array<std::string_view, 255> kMultisounds{
    "A.Piano",    "E.Piano 1",   "E. Piano1LP", "E.Piano 2",  "E.Piano 2LP", "Hard EP",    "Hard EP LP",
    "Soft EP",    "Soft EP LP",  "PianoPad 1",  "P.Pad 1 LP", "PianoPad 2",  "P.Pad 2 LP", "Clav",
    "Clav LP",    "Harpsicord",  "HarpsicdLP",  "PercOrgan1", "PercOrg1LP",  "PercOrgan2", "PercOrg2LP",
    "Organ 1",    "Organ 1 LP",  "Organ 2",     "Organ 2 LP", "Organ 3",     "Organ 3 LP", "Rotary",
    "PipeOrgan1", "PipeOrg1LP",  "PipeOrgan2",  "Accordion",  "AcordionLP",  "G.Guitar",   "G.Guitar LP",
    "F.Guitar",   "F.Guitar LP", "A.Gtr Harm",  "Hard Pick",  "E.Guitar",    "MuteGuitar", "Gtr Harm 1",
    "Grt Harm 2", "DistGuitar",  "Dist GtrLP",  "Banjo",      "Harp",        "A. Bass 1",  "A. Bass 2",
    "A. Bass2LP", "A. Bass 3",   "A. Bass3LP",  "Fretless",   "FretlessLP",  "E. Bass 1",  "E. Bass 2",
    "E. Bass 3",  "E. Bass3LP",  "Slap Bass1",  "SlpBass1LP", "Slap Bass2",  "SynthBass1", "SynthBass2",
    "Tech Bass",  "TechBassLP",  "Kalimba",     "Music Box",  "Wood Box",    "Log Drum",   "Marimba",
    "Vibe",       "Digi.Bell",   "BrightBell",  "B.Bell LP",  "Metal Bell",  "M.Bell LP",  "Tiny Bell",
    "Gamelan",    "Pole",        "Pole LP",     "Tubular",    "Gong 1",      "Gong 1 LP",  "Gong 2",
    "Gong 2LP",   "Split Bell",  "Tuned Bell",  "Harmonica",  "HardFlute1",  "HardFlute2", "Tin Flute",
    "TinFluteLP", "Pan Flute",   "PanFluteLP",  "Bottle",     "Bassoon",     "Oboe",       "EnglishHrn",
    "Eng.HornLP", "BassonOboe",  "BsonOboeLP",  "Clarinet",   "ClarinetLP",  "Bari.Sax",   "Bari.SaxLP",
    "Tenor Sax",  "T.Sax LP",    "Alto Sax",    "A.Sax LP",   "SopranoSax",  "S.Sax LP",   "Tuba/FrH",
    "Tuba/FrHLP", "Trombone 1",  "Trombone 2",  "Mute Tromb", "Trumpet",     "Trumpet LP", "Mute TP",
    "Mute LP TP", "BrightHorn",  "Brass 1",     "Brass 2",    "StringEns.",  "StrEns.LP1", "StrEns.LP2",
    "StrEns.LP3", "AnaString",   "Analog",      "PWM",        "Violin",      "Cello",      "Pizzicato",
    "Voice",      "Choir",       "Soft Choir",  "Ahhs",       "Air Vox",     "Chorello",   "Yo Vox",
    "Syn Vox",    "Syn Vox LP",  "Lub Wave",    "Ether Bell", "Ghostly",     "Alia Bass",  "Sync.Wave",
    "Spectrum 1", "Spectrum 2",  "Spectrum 3",  "Stadium",    "Stadium LP",  "Thing",      "Thing NT",
    "Belltree",   "BellTreeLP",  "Wind Bell",   "WindBellLP", "Tri Roll",    "TriRol NT",  "Clicker",
    "Lore",       "Lore NT",     "Crickets 1",  "Crickts1NT", "Crickets 2",  "Crickts2NT", "MagicBell",
    "Tron Up",    "TronUp LP",   "TronUp NT",   "Tooter",     "Tooter LP",   "Flute FX",   "FluteFX LP",
    "Flutter",    "Flutter LP",  "Tap 1",       "Tap 2",      "Tap 3",       "Tap 4",      "Tap 5",
    "Tap 6",      "Orch Hit",    "Snare Cast",  "Syn Snare",  "Rev Snare",   "Fist",       "CrshCymbal",
    "Orch Crash", "OrchCrshLP",  "OrchCrshNT",  "Orch Perc",  "Hi Hat",      "HI Hat NT",  "Bell Ride",
    "Ping Ride",  "ProccesTom",  "Timpani",     "Timpani LP", "Cabasa",      "Cabasa NT",  "Agogo",
    "Cowbell",    "Low Bongo",   "Claves",      "Timbale",    "WoodBlock1",  "WoodBlock2", "Vibe Hit",
    "Syn Claves", "Syn Tom 1",   "Syn Tom 2",   "Zap 1",      "Zap 2",       "Industry 1", "Industr1NT",
    "Industry 2", "Industr2NT",  "Rev Thing",   "Digital 1",  "Digital 2",   "Mini 1a",    "VS 102",
    "VS 38",      "VS 39",       "VS 48",       "VS 52",      "VS 57",       "VS 58",      "VS 71",
    "VS 72",      "VS 88",       "VS 89",       "13-35",      "DWGS Clav",   "DWGSOrgan1", "DWGSOrgan2",
    "DWGS E.P.1", "DWGS E.P.2",  "Saw",         "Ramp",       "Square",      "Pulse 25%",  "Pulse 16%",
    "Pulse  8%",  "Pulse  4%",   "Syn Sine 1",  "Syn Sine 2", "Syn Sine 3",  "Syn Sine 4", "Syn Sine 5",
    "Syn Sine 6", "Syn Sine 7",  "Sine"};

// Drum sounds 0 to 118; in the drum table each sits one place later, because index 0 there is the
// No Assign entry.
constexpr std::array<std::string_view, 119> kDrumSounds{
    "Fat Kick",    "Rock Kick",   "Ambi Kick",   "Crisp Kick",  "Punch Kick",  "Real Kick",   "Dance Kick",
    "Gated Kick",  "Proces Kick", "Metal Kick",  "Syn Kick 1",  "Syn Kick 2",  "Snare 1",     "Snare 2",
    "PicloSnare",  "Soft Snare",  "TightSnare",  "AmbiSnare",   "Rev Snare",   "RollSnare1",  "RollSnare2",
    "Rock Snare",  "Gated Snare", "HouseSnare",  "Syn Snare 1", "Syn Snare 2", "Fist",        "Side Kick",
    "Syn Rim",     "CrsCymbal",   "Tite HH",     "Close HH",    "Open HH",     "Pedal HH",    "CloseSyn HH",
    "Open Syn HH", "Ride Edge",   "Ride Cup",    "Tom",         "Process Tom", "Syn Tom 1",   "Syn Tom 2",
    "Agogo",       "Lo Bongo",    "Hi Bongo",    "Slap Bongo",  "Claves",      "Syn Claves",  "Open Conga",
    "Slap Conga",  "Palm Conga",  "Mute Conga",  "Maracas",     "L-Shaker",    "S-Shaker",    "Cabasa",
    "Mute Triang", "Open Triang", "Tamburine",   "Cowbell",     "R-Timbal",    "Hi Timbal",   "Lo Timbal",
    "WoodBlock H", "WoodBlock M", "WoodBlock L", "Hand Claps",  "Zap 1",       "Zap 2",       "Stick Hat",
    "Scratch Hi",  "Scratch Lo",  "Scratch Dbl", "Castanet",    "FingerSnap",  "Industry",    "Rev Thing",
    "Kalimba",     "Marimba 1",   "Marimba 2",   "Marimba 3",   "Log Drum 1",  "Log Drum 2",  "Digi Bell",
    "Brite Bell",  "Metal Bell1", "Metal Bell2", "Gamelan 1",   "Gamelan 2",   "Pole",        "TabulBell 1",
    "TabulBell 2", "Gong",        "Wind Gong",   "Alia Bass",   "Spectrum 1",  "Spectrum 2a", "Spectrum 2b",
    "Noice",       "Stadium",     "Thing",       "BellTree",    "Tri Roll",    "Yo Vox",      "Flutter",
    "Tampani",     "Orch Crash",  "Music Box 1", "Music Box 2", "Tron Up",     "Clicker 1",   "Clicker 2",
    "Clicker 3",   "Crickets",    "Crash 2",     "Orch Hit",    "Wind Bell",   "Metronome 1", "Metronome 2"};

// Listed only when the Pro option is on; they continue the numbering as 119 to 126.
constexpr std::array<std::string_view, 8> kProDrumSounds{"NewTom 2",    "NewTom 3", "NewTom 4", "BrsSnrOtap",
                                                         "BrasSnrSwsh", "Guiro S",  "Guiro L",  "Quica"};

constexpr std::array<std::string_view, 12> kPitchNames{"C",  "C#", "D",  "D#", "E",  "F",
                                                       "F#", "G",  "G#", "A",  "A#", "B"};

// Left-pads the decimal text of a number with zeros up to width and never cuts it: padded(7, 3) is
// "007", while padded(1234, 3) stays "1234".
std::string padded(int number, int width) {
    std::string s = std::to_string(number);
    return std::string(s.size() < static_cast<std::size_t>(width) ? width - s.size() : 0, '0') + s;
}

// " 000  A.Piano": a space, the number as three digits, two spaces and the name.
std::string numbered(int number, std::string_view name) {
    return " " + padded(number, 3) + "  " + std::string(name);
}

template <std::size_t N> NameTable tableOf(const std::array<std::string_view, N>& names) {
    return NameTable(names.begin(), names.end());
}

} // namespace

NameTable cardNamesFromText(ByteView text) {
    NameTable names;
    // Short texts give no names at all, so card sounds then fall back to the numbered " C" form in
    // multisoundName.
    if (text.size() <= 9)
        return names;
    auto begin = text.begin();
    while (begin != text.end()) {
        const auto end = std::find(begin, text.end(), Byte('\n'));
        std::string line(begin, end);
        // Dropping one trailing CR lets CR LF files give the same names as LF ones.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Empty lines are kept as empty names, so a line's position stays its card number: A, an
        // empty line and B give three names, the middle one empty.
        names.push_back(std::move(line));
        // Steps past the LF; when the text ends with LF this reaches the end, and the loop stops
        // without adding an empty last name.
        begin = end == text.end() ? end : end + 1;
    }
    return names;
}

NameTable buildMultisoundNames(bool proOption, const NameTable& cardNames) {
    NameTable table;
    // Room for the 255 internal names, the Pro entry and the card names, so the pushes below do
    // not reallocate.
    table.reserve(kMultisounds.size() + 1 + cardNames.size());
    for (std::size_t i = 0; i < kMultisounds.size(); ++i)
        table.push_back(numbered(static_cast<int>(i), kMultisounds[i]));
    // With the Pro option, the extra multisound takes number and index 255, which moves the first
    // card entry from index 255 to 256.
    if (proOption)
        table.push_back(numbered(255, "A.Piano2"));
    // Card entries are numbered from 0 with at least two digits: the first reads " C00  name", and
    // card 123 reads " C123  name".
    for (std::size_t i = 0; i < cardNames.size(); ++i)
        table.push_back(" C" + padded(static_cast<int>(i), 2) + "  " + cardNames[i]);
    return table;
}

NameTable buildDrumNames(bool proOption, const NameTable& cardNames) {
    // Index 0 means no sound is assigned, so internal drum sound k lives at index k + 1.
    NameTable table{" ---  No Assign"};
    for (std::size_t i = 0; i < kDrumSounds.size(); ++i)
        table.push_back(numbered(static_cast<int>(i), kDrumSounds[i]));
    // Pro sounds take the numbers after the last internal one, 119 to 126, at indexes 120 to 127.
    if (proOption)
        for (std::size_t i = 0; i < kProDrumSounds.size(); ++i)
            table.push_back(numbered(static_cast<int>(kDrumSounds.size() + i), kProDrumSounds[i]));
    // Card drum sounds are numbered on from the entries already in the table.
    const std::size_t first = table.size();
    // first equals the table size, so without the Pro option the first card drum reads " C120" and
    // with it " C128"; the number is not zero-padded.
    for (std::size_t i = 0; i < cardNames.size(); ++i)
        table.push_back(" C" + std::to_string(first + i) + "  " + cardNames[i]);
    return table;
}

std::optional<std::size_t> multisoundEntry(const NameTables& tables, int number, bool card) {
    // Internal numbers must lie below firstCardMultisound (255, or 256 with the Pro option), so
    // number 255 is found only when the Pro entry exists.
    if (number < 0 || (!card && static_cast<std::size_t>(number) >= tables.firstCardMultisound))
        return std::nullopt;
    // A card number counts from the first card entry: with the Pro option on, card 1 sits at index
    // 257.
    const std::size_t at = static_cast<std::size_t>(number) + (card ? tables.firstCardMultisound : 0);
    // Card numbers beyond the names from the card's file fall out here: with two card names after
    // the Pro entry, card 2 would be index 258 and is refused.
    if (at >= tables.multisounds.size())
        return std::nullopt;
    return at;
}

std::string multisoundName(const NameTables& tables, int number, bool card) {
    if (const auto at = multisoundEntry(tables, number, card))
        return tables.multisounds[*at];
    // A card sound without a name still shows as " C" and its unpadded number, such as " C5"; an
    // unknown internal number shows nothing.
    return card ? " C" + std::to_string(number) : std::string();
}

const std::string& noteName(int note) {
    // The note names are built once, on the first call, and live for the rest of the program, so
    // the returned reference stays valid.
    static const NameTable names = [] {
        NameTable table;
        // Octave is k / 12 - 1 and pitch is k % 12: note 61 gives C#4, and the last note, 131,
        // gives B9.
        for (int k = 0; k < 132; ++k)
            table.push_back(std::string(kPitchNames[static_cast<std::size_t>(k % 12)]) +
                            std::to_string(k / 12 - 1));
        return table;
    }();
    return lookup(names, note);
}

NameTable buildEffectModRates() {
    NameTable table;
    char text[16];
    // 217 rate texts for values 0 to 216; the text format changes by range, as each branch below
    // shows.
    for (int v = 0; v <= 216; ++v) {
        if (v <= 99) {
            // Values 0 to 99 step by 0.03: value 0 gives 0.03hz, value 32 gives 0.99Hz and value
            // 99 gives 3.00Hz; the unit reads hz up to value 31 and Hz from 32.
            const int hundredths = (v + 1) * 3;
            std::snprintf(text, sizeof text, "%d.%02d%s", hundredths / 100, hundredths % 100,
                          v <= 31 ? "hz" : "Hz");
        } else if (v == 100) {
            std::snprintf(text, sizeof text, "3.1 Hz");
        } else if (v <= 168) {
            // Values 101 to 168 step by 0.1 from 3.2 to 9.9, with a space before hz; value 110
            // gives 4.1 hz.
            const int tenths = 32 + (v - 101);
            std::snprintf(text, sizeof text, "%d.%d hz", tenths / 10, tenths % 10);
        } else if (v <= 199) {
            const int tenths = 100 + (v - 169);
            std::snprintf(text, sizeof text, "%d.%dhz", tenths / 10, tenths % 10);
        } else {
            std::snprintf(text, sizeof text, "%d.0hz", 14 + (v - 200));
        }
        table.emplace_back(text);
    }
    return table;
}

NameTables buildNameTables(bool proOption, const NameTable& cardMultisounds, const NameTable& cardDrums) {
    NameTables t;
    t.effectPlacement = {"SERIAL", "PARALLEL", "PARALLEL2", "PARALLEL3", "PARALLEL4", "PARALLEL5"};
    t.oscillatorMode = {"SINGLE", "DOUBLE", "DRUMS"};
    t.assign = {"POLY", "MONO"};
    t.octave = {"32'", "16'", "8'", "4'"}; // organ feet, as the instrument's octave menu reads
    t.stageSwitch = {" ", "+", "-"};
    t.keyTrackMode = {"OFF", "LOW", "HIGH", "ALL"};
    t.modWaveform = {"TRIANGLE", "SAW UP", "SAW DOWN", "SQUARE", "RANDOM"};
    t.offOn = {"OFF", "ON"};
    t.filterModOscillator = {"OFF", "OSC1", "OSC2", "BOTH"};
    t.pan = {"A",   "9:1", "8:2", "7:3", "6:4", "CNT", "4:6", "3:7",
             "2:8", "1:9", "B",   "C",   "C D", "D",   "All", "PRG"};

    t.effectModRates = buildEffectModRates();
    // 42 texts for values -21 to 20; effectModWaveformName adds 21 to reach them, so value -21
    // reads index 0.
    for (int v = -21; v <= 20; ++v) {
        // -21..-11 count TRI+10 down to TRI 0, -10..-1 TRI-1..TRI-10; 0..20 run SIN-10 up to SIN+10.
        const bool tri = v < 0;
        // For TRI, value -21 gives amount 10, -11 gives 0 and -10 gives -1; for SIN, value 0 gives
        // -10 and 20 gives +10.
        const int amount = tri ? -(v + 11) : v - 10;
        // A zero amount gets a space in place of a sign, so the two zero points read "TRI 0" and
        // "SIN 0".
        const std::string sign = amount > 0 ? "+" : amount < 0 ? "-" : " ";
        t.effectModWaveforms.push_back((tri ? "TRI" : "SIN") + sign +
                                       std::to_string(amount < 0 ? -amount : amount));
    }
    // Index 0 is OFF, so effect number k from 1 to 47 lands at index k, shown as " 01  Hall" for k
    // = 1.
    t.effectNames.push_back("     OFF");
    for (std::size_t k = 0; k < kEffectNames.size(); ++k)
        t.effectNames.push_back(" " + padded(static_cast<int>(k + 1), 2) + "  " +
                                std::string(kEffectNames[k]));
    // Wave shapes are numbered from 00 with no leading space, so the last reads "59 Wurly".
    for (std::size_t k = 0; k < kWaveShapes.size(); ++k)
        t.waveShapes.push_back(padded(static_cast<int>(k), 2) + " " + std::string(kWaveShapes[k]));
    t.multisounds = buildMultisoundNames(proOption, cardMultisounds);
    // Must follow buildMultisoundNames: it is the table size less the card names, 255 or 256, and
    // multisoundEntry relies on it to map card numbers.
    t.firstCardMultisound = t.multisounds.size() - cardMultisounds.size();
    t.drumSounds = buildDrumNames(proOption, cardDrums);
    return t;
}

const std::string& lookup(const NameTable& table, int value) {
    static const std::string empty;
    // In-range results refer into the table itself and stay valid only while that table lives
    // unchanged; out-of-range ones refer to the static empty string, which outlives every call.
    return value >= 0 && static_cast<std::size_t>(value) < table.size()
               ? table[static_cast<std::size_t>(value)]
               : empty;
}

const std::string& effectModWaveformName(const NameTables& tables, int value) {
    return lookup(tables.effectModWaveforms, value + 21);
}

} // namespace quillon
