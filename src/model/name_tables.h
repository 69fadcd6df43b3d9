#pragma once

#include <string>
#include <vector>

#include "model/records.h"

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

// Card names from the text of a card name file: one name per line (CR LF or LF); nothing when the text
// is 9 bytes or shorter.
NameTable cardNamesFromText(ByteView text);

NameTable buildMultisoundNames(bool proOption, const NameTable& cardNames);
NameTable buildDrumNames(bool proOption, const NameTable& cardNames);
NameTable buildNoteNames(int baseOctave);
NameTable buildEffectModRates();

// Every table; the multisound and drum tables end with the names of the cards.
NameTables buildNameTables(bool proOption, const NameTable& cardMultisounds, const NameTable& cardDrums);

// Entry `value` of a table, or an empty text when the value lies outside it.
const std::string& lookup(const NameTable& table, int value);
// The effect modulation waveform tables are indexed by value + 21 (values -21 to 20).
const std::string& effectModWaveformName(const NameTables& tables, int value);

} // namespace quillon
