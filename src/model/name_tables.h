// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/records.h"

namespace quillon {

using NameTable = std::vector<std::string>;

// The fixed vocabularies the editors show in place of raw values. Texts are UTF-8.
struct NameTables {
    NameTable effectPlacement, oscillatorMode, assign, octave, stageSwitch, keyTrackMode, modWaveform, offOn,
        filterModOscillator, pan;
    NameTable effectNames, effectModWaveforms, effectModRates, waveShapes;
    NameTable multisounds, drumSounds;
    // Where the card's multisounds begin in `multisounds`: after the 255 internal ones and the Pro's extra.
    std::size_t firstCardMultisound = 255;
};

// Card names from the text of a card name file: one name per line (CR LF or LF); nothing when the text
// is 9 bytes or shorter.
NameTable cardNamesFromText(ByteView text);

NameTable buildMultisoundNames(bool proOption, const NameTable& cardNames);
NameTable buildDrumNames(bool proOption, const NameTable& cardNames);
NameTable buildEffectModRates();

// Every table; the multisound and drum tables end with the names of the cards.
NameTables buildNameTables(bool proOption, const NameTable& cardMultisounds, const NameTable& cardDrums);

// A MIDI note as the 01W's display and manual name it: note 60 (middle C) is "C4", 0 is "C-1", 127 is "G9".
// Every window names notes this way: key zones, drum keys, keyboard tracking, pads and the keyboards.
// An empty text outside 0-131.
const std::string& noteName(int note);

// An oscillator's multisound by number: an internal one from the table, a card one by its name when the
// card's name file gave one, otherwise " C" and its number.
std::string multisoundName(const NameTables& tables, int number, bool card);
// Where that multisound stands in `tables.multisounds`, when the table has it.
std::optional<std::size_t> multisoundEntry(const NameTables& tables, int number, bool card);

// Entry `value` of a table, or an empty text when the value lies outside it.
const std::string& lookup(const NameTable& table, int value);
// The effect modulation waveform tables are indexed by value + 21 (values -21 to 20).
const std::string& effectModWaveformName(const NameTables& tables, int value);

} // namespace quillon
