#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillon {

using NameTable = std::vector<std::string>;

// The fixed vocabularies the editors show in place of raw values. Texts are UTF-8.
struct NameTables {
    NameTable effectPlacement, oscillatorMode, assign, octave, stageSwitch, keyTrackMode, modWaveform, offOn,
        filterModOscillator, pan;
    NameTable notesFromMinus1, notesFromMinus2, notesFrom0;
    NameTable effectNames, effectModWaveforms, effectModRates, waveShapes;
    NameTable multisounds, drumSounds;
};

// Card names as read from "multicrd.nam" / "drumcrd.nam": one name per line; nothing when the file is
// missing or 9 bytes or shorter.
NameTable readCardNameFile(const std::filesystem::path& path);

NameTable buildMultisoundNames(bool proOption, const NameTable& cardNames);
NameTable buildDrumNames(bool proOption, const NameTable& cardNames);
NameTable buildNoteNames(int baseOctave);
NameTable buildEffectModRates();

// Every table; the multisound and drum tables take the card files in `dataFolder`.
NameTables buildNameTables(bool proOption, const std::filesystem::path& dataFolder);

inline constexpr const char* kMultisoundCardFile = "multicrd.nam";
inline constexpr const char* kDrumCardFile = "drumcrd.nam";

// Entry `value` of a table, or an empty text when the value lies outside it.
const std::string& lookup(const NameTable& table, int value);
// The effect modulation waveform tables are indexed by value + 21 (values -21 to 20).
const std::string& effectModWaveformName(const NameTables& tables, int value);

} // namespace quillon
