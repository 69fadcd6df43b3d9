// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/instrument_selector.h"

#include <algorithm>

#include "model/combi_parameters.h"
#include "model/data_model.h"
#include "model/name_tables.h"
#include "session/bank_browser.h"
#include "session/combi_editing.h"
#include "session/shared_flags.h"
#include "session/transfers.h"

namespace quillon {

namespace {
// An off instrument's mode-and-channel value is this plus its channel: channel 3 switched off
// stores 19.
constexpr int kOffCode = 16;
constexpr int kPanMax = 15;
} // namespace

void InstrumentSelector::open(int instrument, bool fromBankPanel) {
    m_fromBankPanel = fromBankPanel;
    chooseInstrument(instrument);
}

int InstrumentSelector::instrument() const {
    // Clamped so reads into the combination stay within its eight instruments whatever the browser
    // holds.
    return std::clamp(m_browser.currentInstrument(), 0, 7);
}

void InstrumentSelector::chooseInstrument(int instrument) {
    // An instrument out of range is ignored; the observer is not told.
    if (instrument < 0 || instrument > 7)
        return;
    m_browser.selectInstrument(instrument);
    m_observer->instrumentSelectionChanged();
}

Byte InstrumentSelector::modeChannel() const {
    return timbreByte(m_model.currentCombi, instrument(), TimbreField::ModeChannel);
}

void InstrumentSelector::chooseProgram(int list, int row) {
    // Two lists of 100 rows; anything else changes nothing.
    if (list < 0 || list > 1 || row < 0 || row > 99)
        return;
    CombiEditing& editing = m_combiEditing;
    const int i = instrument();
    // Switching on goes through the mode-and-channel setter, which sends the mode and the channel in the
    // instrument's own combination parameter changes.
    if (timbreMode(modeChannel()) == TimbreMode::Off)
        editing.editTimbreField(i, TimbreField::ModeChannel, timbreChannel(modeChannel()));
    // The mode and channel are read again after any switch-on, so the program is worked out for
    // the instrument as it now stands.
    editing.editTimbreField(i, TimbreField::Program, selectorProgram(list, row, modeChannel()));
    m_observer->instrumentSelectionChanged();
}

void InstrumentSelector::switchOff() {
    // The channel is kept and only the mode changes: an instrument on channel 5 is stored as 21.
    m_combiEditing.editTimbreField(instrument(), TimbreField::ModeChannel,
                                   kOffCode + timbreChannel(modeChannel()));
    m_observer->instrumentSelectionChanged();
}

void InstrumentSelector::setVolume(int volume) {
    m_combiEditing.editTimbreField(instrument(), TimbreField::Volume, std::clamp(volume, 0, 127));
    m_observer->instrumentSelectionChanged();
}

void InstrumentSelector::toggleVolume() {
    // setVolume then clamps the toggled value to 0-127 and tells the observer.
    setVolume(toggledInstrumentVolume(volume()));
}

void InstrumentSelector::setPan(int pan) {
    m_combiEditing.editTimbreField(instrument(), TimbreField::Pan, std::clamp(pan, 0, kPanMax));
    m_observer->instrumentSelectionChanged();
}

void InstrumentSelector::leave() {
    // Worked out before the flag is cleared; the flag is cleared even off-line, so a later leave
    // asks only after another open from the bank panel.
    const bool ask = m_fromBankPanel && !m_flags.offline;
    m_fromBankPanel = false;
    if (ask)
        m_transfers.requestCurrent();
}

int InstrumentSelector::storedProgram() const {
    return timbreByte(m_model.currentCombi, instrument(), TimbreField::Program);
}

int InstrumentSelector::volume() const {
    return timbreByte(m_model.currentCombi, instrument(), TimbreField::Volume);
}

int InstrumentSelector::pan() const {
    // A stored value above 15 reads as 15.
    return std::min<int>(timbreByte(m_model.currentCombi, instrument(), TimbreField::Pan), kPanMax);
}

std::string InstrumentSelector::modeText() const {
    const TimbreMode mode = timbreMode(modeChannel());
    // Any mode other than on or off reads as EXT.
    return mode == TimbreMode::On ? "ON" : mode == TimbreMode::Off ? "OFF" : "EXT";
}

std::string InstrumentSelector::panText() const {
    const auto& names = m_tables.pan;
    const auto p = static_cast<std::size_t>(pan());
    // A pan with no name in the table reads as empty text.
    return p < names.size() ? names[p] : std::string();
}

} // namespace quillon
