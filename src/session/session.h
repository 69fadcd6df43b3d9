#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "midi/device_inquiry.h"
#include "midi/dispatcher.h"
#include "midi/midi_io.h"
#include "model/combi_parameters.h"
#include "model/data_model.h"
#include "model/edit_history.h"
#include "model/name_tables.h"
#include "model/program_editing.h"
#include "model/program_parameters.h"
#include "session/combi_with_programs.h"

namespace quillon {

// What the windows are told. Every call comes on the program's one thread.
class SessionObserver {
public:
    virtual ~SessionObserver() = default;
    virtual void statusChanged(const std::string&) {}
    virtual void receiveChanged() {} // receive window state: status, progress, counter, Start
    virtual void showMessage(const std::string&) {}
    virtual void deviceIdentified(const DeviceIdentity&) {}
    virtual void programReceived() {}
    virtual void combiReceived() {}
    virtual void banksChanged() {} // any bank of either kind, global or drum kits
    virtual void modeChangeReceived(int /*mode*/) {}
    virtual void offerRawSave(const Bytes&) {}
    virtual void zonePick(int /*key*/, int /*velocity*/) {}
    // A note played on the keyboard controller, for the velocity display.
    virtual void keyboardVelocity(int /*velocity*/) {}
    // Every complete message from the instrument after the dispatcher handled it.
    virtual void dispatched(Dispatched, const Bytes& /*message*/) {}
    // The bank browser: the mode switched (`changed` false when the same mode was chosen again), a bank
    // is shown, an entry was chosen.
    virtual void modeChanged(int /*mode*/, bool /*changed*/) {}
    // The mode is about to switch to another one: the windows of the mode being left put their edits into
    // its buffers and go away while that mode is still the current one.
    virtual void modeSwitching(int /*mode*/) {}
    virtual void bankShown(int /*bank*/) {}
    virtual void entryChosen(int /*number*/) {}
    // One value of the program edit buffer changed through the editors (not a new program).
    virtual void programEdited() {}
    virtual void combiEdited() {}
    // The pull selected item `number`; the next request goes out after the pull interval.
    virtual void pullItemSelected(int /*number*/) {}
    virtual void pullProgress(int /*counter*/, const std::string& /*name*/) {}
    virtual void pullFinished() {}
};

// Sets the suppress-events flag (or clears it) for a scope and puts the previous value back however the scope
// ends, so that code filling controls from data stores and sends nothing.
class EventsSuppressed {
public:
    explicit EventsSuppressed(bool& flag, bool suppressed = true) : m_flag(flag), m_was(flag) {
        flag = suppressed;
    }
    ~EventsSuppressed() { m_flag = m_was; }
    EventsSuppressed(const EventsSuppressed&) = delete;
    EventsSuppressed& operator=(const EventsSuppressed&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

// The captions of the bank list's pop-up menu.
struct BrowserMenu {
    std::string copy, paste, pasteWrite, edit, newItem, save, load, write;
    bool pasteEnabled = false;
};

// "07  Grand Pno ": the two-digit number, two blanks and the 10-character name.
std::vector<std::string> bankListLines(const std::vector<std::string>& names);

// The one owner of run-time state: the data model, the MIDI ports and settings, the receive state, the
// name tables and the shared flags. The GUI, the command-line tool and the tests each drive one.
class Session : public DispatchHost, private MidiIoListener {
public:
    Session(std::filesystem::path dataFolder, std::shared_ptr<PortCatalog> catalog);
    ~Session() override;

    void setObserver(SessionObserver* observer) { m_observer = observer ? observer : &m_noObserver; }
    const std::filesystem::path& dataFolder() const { return m_dataFolder; }
    MidiIo& midi() { return m_midi; }
    PortCatalog& catalog() { return *m_catalog; }
    NameTables& tables() { return m_tables; }
    const std::string& status() const { return m_status; }
    const std::optional<DeviceIdentity>& identity() const { return m_identity; }

    // The start-up sequence: initial records, the MIDI settings and ports (returning the messages to show),
    // the name tables, then the working files or the file named on the command line.
    std::vector<std::string> startUp(const std::string& commandLine);
    // Shut-down: settings written, ports closed, working files and the all-data file list written. False
    // when a file could not be written (the others are written all the same).
    bool shutDown();
    // A read-only session (another Quillon owns the data folder) only closes its ports at shut-down, so
    // the owner's settings and working files are never overwritten.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool readOnly() const { return m_readOnly; }

    // Reads the settings, checks the stored ports (returning the messages to show), opens the ports when
    // "start MIDI at start-up" is on and asks the instrument who it is. On the very first run (no settings
    // file yet) the built-in Virtual 01W is chosen unless the machine has a real MIDI port.
    std::vector<std::string> startMidi();
    bool writeSettings();
    void rebuildNameTables();

    // Device inquiry: clears the identity and asks again.
    void askWhoIsThere();
    // The current program or combination: asked of the instrument, or off-line taken from the bank.
    void requestCurrent();
    void sendModeChange(int mode);
    // The edit buffer of the current mode, composed, to the instrument's edit buffer.
    void sendCurrent();
    // A 203-byte program message in program mode or a 153-byte combination message in combination mode,
    // with the header rebuilt for the global channel; anything else is ignored.
    bool sendSingleDump(ByteView message);

    // The receive window.
    void openReceiveWindow();
    void closeReceiveWindow();
    void setReceiveChoice(int choice);
    // Start: clears the counter and what is pending, then sends the device inquiry. The caller runs
    // handshakeElapsed() 500 ms later.
    void startReceive();
    // False when the instrument did not answer ("NO MIDI COMMUNICATION!").
    bool handshakeElapsed();
    // The counter and progress bar of the receive window as they stand now.
    ReceiveView receiveView() const;
    // The clock the receive estimate runs on (tests set their own).
    std::function<ReceiveState::Clock::time_point()> clock;
    ReceiveState::Clock::time_point now() const override {
        return clock ? clock() : ReceiveState::Clock::now();
    }

    // A complete message handled exactly as if the instrument had sent it (files, tests).
    void feedReceived(const Bytes& message) { sysexComplete(message, message.size()); }

    // Pending input is taken and handled; returns the messages taken.
    std::size_t pumpMidi() { return m_midi.pump(); }

    // The one way a record becomes the edit buffer of its kind (an item received, pulled, pasted, loaded
    // from a file, chosen off-line, shown after a mode switch, New ...): the record, the shared effects
    // block and the edit state change together, the editors reload and a new edit history starts.
    void loadProgram(const ProgramRecord& program);
    void loadCombi(const CombiRecord& combi);
    // The edit buffer as it leaves the editor (sent, written, copied, saved): the name, the shared
    // effects block and the rules the instrument stores a record by, applied to a copy.
    ProgramRecord composedProgram() const;
    CombiRecord composedCombi() const;
    // The composed edit buffer of the mode as a single-item dump; empty outside those two modes.
    Bytes currentItemDump() const;
    // Copy: the composed edit buffer into its clipboard.
    void copyProgram();
    void copyCombi();

    // The bank browser.
    void switchMode(int mode);
    void chooseBank(int bank);
    // Shows a bank of the current mode after a file filled it, sending nothing.
    void showBankQuietly(int bank);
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
    BrowserMenu browserMenu() const;
    void copyCurrent();
    // "&New Bank": the current bank of the mode becomes 100 initial records.
    void newBank();
    void paste();
    void editSelected();
    void newItem();

    // Transmit: the dump of one kind (0 global, 1 programs, 2 combinations, 5 drum kits) built from the
    // model, with its status text; option 0 sends global data, drum kits, combinations and programs.
    std::pair<Bytes, std::string> buildTransmitDump(int kind);
    std::vector<Bytes> transmitBuffers(int option, const Bytes& rawBuffer);
    // The status text of each of those buffers while it goes out (empty for a raw file, whose load status
    // stays).
    std::vector<std::string> transmitTexts(int option);

    // Program pull: the current bank fetched item by item. The caller runs pullTimerElapsed() after the
    // chosen interval each time an item was selected (observer pullItemSelected).
    void startPull();
    void cancelPull();
    void pullTimerElapsed() { requestCurrent(); }
    bool pulling() const { return m_pulling; }
    int pullCounter() const { return static_cast<int>(m_pulledPrograms.size() + m_pulledCombis.size()); }

    // Write: the composed edit buffer sent to the instrument's edit buffer, then stored at (bank, number)
    // of the instrument's memory and of the model, so both hold the same bytes.
    void writeToMemory(int bank, int number);
    // "Paste + Write": the clipboard into the edit buffer, then written at the current place.
    void pasteAndWrite();

    // Combination editing: one timbre field of the edit buffer stored and sent, with undo and redo.
    void editTimbreField(int timbre, TimbreField field, int stored);
    bool undoCombiEdit();
    bool redoCombiEdit();
    bool canUndoCombiEdit() const { return m_combiHistory.canUndo(); }
    bool canRedoCombiEdit() const { return m_combiHistory.canRedo(); }

    // Sending a combination with its programs, one step at a time (the window spaces them 500 ms apart):
    // step 0 program mode, steps 1-8 the ticked programs written to their slots, step 9 combination mode,
    // step 10 the combination written with its timbres pointing at them. Returns false after the last step.
    bool sendCombiWithProgramsStep(CombiWithPrograms& set, const std::string& name, int step);

    // Effects: one edit sent (08 group parameter value); the editor's values written back into the
    // current effects block and the edit buffer of the mode (one undo step; an effect of a type this
    // program does not know keeps its bytes unless a known type was chosen for it); a pasted block stored
    // and sent with its item.
    void sendEffectChange(int group, int parameter, int value);
    void sendEffectChanges(const std::vector<ParameterChange>& changes) { sendParameterChanges(changes); }
    void commitEffects(const EffectsBlock& block);
    void pasteEffects(const EffectsBlock& block);
    std::string effectClipboard; // 109 characters once something was copied
    // The program editor's copy of one oscillator, kept for the whole run whatever else is copied.
    std::optional<OscillatorCopy> oscillatorClipboard;

    // Program editing: one parameter (group -1 common, 0/1 oscillator) or one packed byte of the edit
    // buffer is stored and sent at once; while events are suppressed it is only stored. Each change can be
    // taken back; loading another program starts a new history.
    void editProgramParameter(int group, int index, int shown);
    // The oscillator mode: the instrument resets parts of the program with it, so the program is asked
    // for again and what comes back belongs to the same undo step.
    void editOscillatorMode(int mode);
    void editProgramByte(std::size_t offset, Byte value);
    // An oscillator's multisound: an internal number, or a card multisound; sent as one change.
    void editMultisound(int oscillator, int number, bool card);
    // The whole edit buffer replaced by the editor (paste of an oscillator): sent as one program dump.
    void replaceProgram(const ProgramRecord& program);
    bool canUndoProgramEdit() const { return m_programHistory.canUndo(); }
    bool canRedoProgramEdit() const { return m_programHistory.canRedo(); }
    bool undoProgramEdit();
    bool redoProgramEdit();

    // A file opened or dropped: recognised and loaded into `targetBank` as far as it goes there. Returns
    // the status text (empty for a file of no known kind, which changes nothing).
    std::string loadDumpFile(const std::filesystem::path& path, int targetBank);
    bool saveAllData(const std::filesystem::path& path);

    // Every key pressed or released in a window that shows the instrument comes here, for the
    // computer-keyboard player.
    void computerKey(int key, bool down);
    int lastComputerKey = 0;

    std::vector<std::string> allDataFileList; // read from "all_lib.ini" when first needed

    // Shared flags.
    bool suppressEvents = false;
    bool editorStale = false;
    bool offline = false;
    bool transmitOpen = false;
    bool transmitHandshakeOk = false;
    int currentInstrument = 0; // the combination timbre (0-7) last clicked in the main window

    // DispatchHost
    DataModel& model() override { return *m_model; }
    ReceiveState& receive() override { return m_receive; }
    void sendSysex(ByteView message) override { m_midi.sendSysex(message); }
    void setStatus(const std::string& text) override;

private:
    // DispatchHost notifications
    void receiveStatusChanged() override;
    void programReceived(const ProgramRecord& program) override;
    void combiReceived(const CombiRecord& combi) override;
    void programBanksReceived() override;
    void combiBanksReceived() override;
    void globalReceived() override;
    void drumKitsReceived() override;
    void allDataReceived() override;
    void offerRawSave(const Bytes& message) override;
    void cardNamesReceived(const Bytes& message) override;
    void modeChangeReceived(int mode) override;

    // MidiIoListener
    void sysexPiece(std::size_t length) override;
    void sysexComplete(const Bytes& message, std::size_t lastPieceLength) override;
    void sysexOverflow() override;
    void sysexInputMessage(ByteView message) override;
    void keyboardMessage(Byte status, Byte data1, Byte data2) override;
    void midiMessage(const std::string& text) override;

    void identify(const DeviceIdentity& id);
    void showMessage(const std::string& text);
    void takePulledItem(const Bytes& message);
    void selectPullItem(int number);
    void sendParameterChanges(const std::vector<ParameterChange>& changes);
    // After an editor changed the edit buffer: remembered for undo, sent and shown (unless suppressed).
    void commitProgramEdit(const ProgramRecord& before, const std::vector<ParameterChange>& changes);
    // Takes the bytes that differ between `from` and `to` into the edit buffer as they are in `to`, and
    // sends each change as the user's own edit would have been sent.
    void restoreProgram(const ProgramRecord& from, const ProgramRecord& to);
    void restoreCombi(const CombiRecord& from, const CombiRecord& to);
    // The shared effects block follows the edit buffer of the mode.
    void loadEffectsFromCurrent();
    void storeEffects(const EffectsBlock& block);
    // The entry the list highlights becomes the edit buffer (after a mode switch or an all-data load).
    void loadShownEntry();
    bool shownEntryLivesHere() const { return currentBank() >= 2; }
    void banksChanged();

    std::filesystem::path m_dataFolder;
    bool m_readOnly = false;
    std::shared_ptr<PortCatalog> m_catalog;
    std::unique_ptr<DataModel> m_model;
    MidiIo m_midi;
    NameTables m_tables;
    ReceiveState m_receive;
    std::string m_status;
    std::optional<DeviceIdentity> m_identity;
    SessionObserver* m_observer = nullptr;
    EditHistory<ProgramRecord> m_programHistory;
    EditHistory<CombiRecord> m_combiHistory;
    bool m_awaitingOscillatorMode = false; // the program asked for after an oscillator mode change
    std::string m_storedEntryNote; // what the status line says while the instrument takes a C or D entry
    bool m_pulling = false;
    std::vector<ProgramRecord> m_pulledPrograms;
    std::vector<CombiRecord> m_pulledCombis;
    SessionObserver m_noObserver;
};

} // namespace quillon
