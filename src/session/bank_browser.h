// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "midi/dispatcher.h"
#include "session/transfers.h"

namespace quillon {

class Auditioning;
class CombiEditing;
class EditBuffers;
class Exports;
class InstrumentLink;
class MidiIo;
class ProgramEditing;
class StatusSink;
struct DataModel;
struct SharedFlags;

// The captions of the bank list's pop-up menu.
struct BrowserMenu {
    std::string copy, paste, pasteWrite, edit, newItem, save, load, write;
    bool pasteEnabled = false;
};

// "07  Grand Pno ": the two-digit number, two blanks and the 10-character name.
std::vector<std::string> bankListLines(const std::vector<std::string>& names);

class BrowserObserver {
public:
    virtual ~BrowserObserver() = default;
    // The mode is about to switch to another one: the windows of the mode being left put their edits into
    // its buffers and go away while that mode is still the current one.
    virtual void modeSwitching(Mode /*mode*/) {}
    // The mode switched (`changed` false when the same mode was chosen again).
    virtual void modeChanged(Mode /*mode*/, bool /*changed*/) {}
    // The instrument switched its mode itself.
    virtual void modeChangeReceived(Mode /*mode*/) {}
    virtual void bankShown(int /*bank*/) {}
    virtual void entryChosen(int /*number*/) {}
    virtual void banksChanged() {} // any bank of either kind, global or drum kits
};

// The main window's browser: the mode, the bank shown, the entry chosen, the name box and the bank list's
// pop-up menu.
class BankBrowser : private TransfersListener {
public:
    struct Parts {
        InstrumentLink& instrument;
        EditBuffers& editBuffers;
        Auditioning& auditioning;
        Transfers& transfers;
        ProgramEditing& programEditing;
        CombiEditing& combiEditing;
        Exports& exports;
    };
    BankBrowser(DataModel& model, MidiIo& midi, SharedFlags& flags, StatusSink& status, Parts parts);
    void setObserver(BrowserObserver* observer) { m_observer = observer ? observer : &m_none; }

    void switchMode(Mode mode);
    // The instrument is asked back into the play mode of the current mode (before a pull, from the panel).
    void backToPlayMode();
    // The instrument changed mode itself: the browser follows and sends nothing back.
    void modeChangeReceived(Mode mode);
    void chooseBank(int bank);
    // Shows a bank of the current mode after a file filled it, sending nothing.
    void showBankQuietly(int bank);
    // After a load of all data, whatever the mode: program bank A with its highlighted entry loaded,
    // sending nothing.
    void showFirstProgramBankQuietly();
    // Banks A and B of the instrument live on it, banks C and D only here: choosing an entry of A or B
    // selects it on the instrument and asks for it; choosing one of C or D loads the stored record and
    // sends it to the instrument's edit buffer, so the list, the name box and the editors show the same.
    void chooseEntry(int number);
    int currentBank() const;
    int currentNumber() const;
    std::vector<std::string> bankNames(int bank) const;
    std::string bankLabel() const;
    void setNameBox(const std::string& text);
    std::string nameBox() const;
    // The pop-up menu naming the current item (the name box).
    BrowserMenu browserMenu() const;
    // The pop-up menu naming entry `number` of the shown bank by its name there: a right click that has
    // just chosen the entry names it before the instrument's answer fills the edit buffer.
    BrowserMenu browserMenuFor(int number) const;
    void copyCurrent();
    // "&New Bank": the current bank of the mode becomes 100 initial records.
    void newBank();
    void paste();
    void editSelected();
    void newItem();
    // "Paste + Write": the clipboard into the edit buffer, then written at the current place.
    void pasteAndWrite();
    // The entry the list highlights becomes the edit buffer (after a mode switch or an all-data load).
    void loadShownEntry();
    // The combination timbre (0-7) last clicked in the main window.
    int currentInstrument() const { return m_currentInstrument; }
    void selectInstrument(int timbre) { m_currentInstrument = timbre; }

    // The list follows a write to (bank, number), sending nothing.
    void showPlace(int bank, int number) {
        m_observer->bankShown(bank);
        m_observer->entryChosen(number);
    }
    // Something replaced banks, global data or drum kits.
    void banksChanged() { m_observer->banksChanged(); }
    // After each message the dispatcher handled: while the instrument takes an entry of bank C or D the
    // status line keeps saying where it came from.
    void messageDispatched(Dispatched result);

private:
    // TransfersListener
    void bankPulled() override { banksChanged(); }
    void placeWritten(int bank, int number) override { showPlace(bank, number); }
    void modeNeeded(Mode mode) override { switchMode(mode); }

    bool shownEntryLivesHere() const { return currentBank() >= 2; }
    // Asks the instrument into one of its modes, unless the browser is quiet.
    void tellInstrumentMode(InstrumentMode instrumentMode);
    // The entry the list highlights, or the clipboard of the mode, becomes the edit buffer; false when
    // there is none (a mode without items, an empty clipboard).
    bool loadShownEntryOnly();
    bool loadClipboard();
    BrowserMenu menuNaming(const std::string& name) const;

    DataModel& m_model;
    MidiIo& m_midi;
    SharedFlags& m_flags;
    StatusSink& m_status;
    Parts m_parts;
    std::string m_storedEntryNote; // what the status line says while the instrument takes a C or D entry
    int m_currentInstrument = 0;
    // A quiet operation runs: the browser follows the data without sending anything to the instrument.
    bool m_quiet = false;
    BrowserObserver m_none;
    BrowserObserver* m_observer = &m_none;
};

} // namespace quillon
