// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "perform/combi_program_selector.h"

namespace quillon {

class BankBrowser;
class CombiEditing;
class Transfers;
struct DataModel;
struct NameTables;
struct SharedFlags;

class InstrumentSelectorObserver {
public:
    virtual ~InstrumentSelectorObserver() = default;
    // The current instrument changed, or one of its values.
    virtual void instrumentSelectionChanged() {}
};

// The program selector of the current combination's instruments: program, mode, volume and pan of one
// instrument, each stored in the combination edit buffer and sent as a combination parameter change.
class InstrumentSelector {
public:
    InstrumentSelector(DataModel& model, SharedFlags& flags, const NameTables& tables, BankBrowser& browser,
                       CombiEditing& combiEditing, Transfers& transfers)
        : m_model(model), m_flags(flags), m_tables(tables), m_browser(browser), m_combiEditing(combiEditing),
          m_transfers(transfers) {}
    void setObserver(InstrumentSelectorObserver* observer) { m_observer = observer ? observer : &m_none; }

    // Opened on `instrument` (0-7); `fromBankPanel` when a click on the main window's instrument panel
    // opened it, which asks for the combination again when the selector is left.
    void open(int instrument, bool fromBankPanel);
    int instrument() const;
    void chooseInstrument(int instrument);
    // A row of list 0 or 1: an instrument switched off is switched on first.
    void chooseProgram(int list, int row);
    // The mode button: the instrument is switched off.
    void switchOff();
    void setVolume(int volume);
    void toggleVolume();
    void setPan(int pan);
    // The selector is left: unless off-line, the instrument is asked for the combination it now holds, so
    // the edit buffer matches what it plays.
    void leave();

    int storedProgram() const;
    int volume() const;
    int pan() const; // 0-15
    // "ON", "OFF", "EXT".
    std::string modeText() const;
    // The pan's name: "CNT", "A", "PRG", ...
    std::string panText() const;

private:
    Byte modeChannel() const;

    DataModel& m_model;
    SharedFlags& m_flags;
    const NameTables& m_tables;
    BankBrowser& m_browser;
    CombiEditing& m_combiEditing;
    Transfers& m_transfers;
    bool m_fromBankPanel = false;
    InstrumentSelectorObserver m_none;
    InstrumentSelectorObserver* m_observer = &m_none;
};

} // namespace quillon
