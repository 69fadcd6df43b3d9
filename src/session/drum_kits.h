// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/drum_kit.h"
#include "model/drum_pads.h"
#include "model/edit_history.h"

namespace quillon {

class InstrumentLink;
class MidiIo;
class StatusSink;
struct DataModel;
struct NameTables;

class DrumKitsObserver {
public:
    virtual ~DrumKitsObserver() = default;
    // The drums or the kit shown changed (an edit, undo, paste, a file, a dump from the instrument).
    virtual void drumsChanged() {}
    // A drum controller's note arrived while the calibration window listens.
    virtual void padStruck(const PadStrike&) {}
    // A pad's name, note or channel changed (learned, chosen, read from the file).
    virtual void padsChanged() {}
    // The instrument was asked for its drum kits so that a kit command can be sent without touching the
    // other kits; if they do not come within a few seconds, instrumentKitsUnanswered() gives up.
    virtual void instrumentKitsRequested() {}
};

// What the drum kit editor, the drum gang and the drum calibration work on: the four kits of the model
// (two of them, the pair of the current program bank, at a time), the drum and kit clipboards, the
// audition, and the sixteen drum pads.
class DrumKits {
public:
    DrumKits(DataModel& model, MidiIo& midi, const NameTables& tables, InstrumentLink& instrument,
             const std::filesystem::path& dataFolder, StatusSink& status)
        : m_model(model), m_midi(midi), m_tables(tables), m_instrument(instrument), m_dataFolder(dataFolder),
          m_status(status) {}
    // The velocity the audition plays at: the one the computer's notes are played with, set by whoever
    // plays them.
    void setAuditionVelocity(int velocity) { m_auditionVelocity = velocity; }
    void addObserver(DrumKitsObserver* observer);
    void removeObserver(DrumKitsObserver* observer);

    // The kit shown: 0-3 for A1, A2, B1, B2; the pair follows the main window's program bank.
    int pair() const;
    int kit() const { return 2 * pair() + m_kitInPair; }
    int kitInPair() const { return m_kitInPair; }
    void chooseKit(int kitInPair);
    std::string kitButtonText(int kitInPair) const; // "D-KIT B2"
    // The editor was shown: the instrument goes to drum kit mode on the program bank, whose pair the
    // editor shows (a combination chosen in another bank since may have selected that bank).
    void activate();
    // The editor came to the front again: the same, unless the instrument was last put in drum kit mode.
    void cameToFront();

    const DrumKitEntry& entry(int position) const;
    int value(int position, DrumField field) const;
    struct DrumTexts {
        std::string number, sound, key, group, pan, tune, level, decay, sendC, sendD;
    };
    DrumTexts texts(int position) const;
    // The left-hand list: "07  Fat Kick" for the 60 drums.
    std::vector<std::string> drumList() const;

    // One field of a drum of the shown kit stored and, where the field travels singly, sent at once;
    // one undo step.
    void edit(int position, DrumField field, int value);
    bool undo();
    bool redo();
    // The edits of one gesture on a control (a drag, a typed entry, a run of wheel notches) are one undo
    // step.
    void beginGesture() { m_history.beginGesture(); }
    void endGesture() { m_history.endGesture(); }
    bool canUndo() const { return m_history.canUndo(); }
    // One field of a drum of the kit shown, stored and told to the instrument even when the kit already
    // held the value (the instrument may not); no undo step of its own.
    void sendField(int position, DrumField field, int value);
    // One undo step for everything changed since the table was `before` (a drum sound library Dump).
    void recordStep(const DrumKitTable& before);
    // How often the kits were taken from the instrument with the undo steps given up: a sequence of
    // changes begun before that has nothing left to take back.
    std::size_t kitsReplaced() const { return m_kitsReplaced; }
    bool canRedo() const { return m_history.canRedo(); }

    // The drum pop-up. The copied drum is remembered by its place in the table, so an exchange swaps
    // what the two places hold now.
    void copyDrum(int position);
    bool hasCopiedDrum() const { return m_copied.has_value(); }
    // The drum sound clipboard: the drum copied last, here or in the drum sound library.
    const std::optional<DrumKitEntry>& drumClipboard() const { return m_copiedEntry; }
    // A drum copied in the drum sound library has no place in the kits: it pastes, but exchanges nothing.
    void copyEntry(const DrumKitEntry& entry) {
        m_copied.reset();
        m_copiedEntry = entry;
    }
    std::string copyCaption(int position) const;     // "&Copy Drum Sound 07"
    std::string pasteCaption() const;                // "&Paste Drum Sound 07"
    std::string exchangeCaption(int position) const; // "&Exchange 05 <> 12"
    void pasteDrum(int position);
    void exchangeDrum(int position);

    // Whole kits: these reach the instrument as one drum kits dump.
    void initializeKit();
    void copyKit();
    bool canPasteKit() const { return m_kitClipboard.has_value(); }
    void pasteKit();

    // "Receive Drum Kits" / "Transmit Drum Kits". The table keeps its effect sends when the dump is
    // built, though the dump carries them as zero.
    void receive();
    void transmit();

    // Audition: the drum's key raised by 0-2 octaves, on the play channel.
    int octaves() const { return m_octaves; }
    void setOctaves(int octaves);
    std::string octaveText() const; // "1 OCT"
    std::optional<int> auditionNote(int position) const;
    void noteOn(int position);
    void noteOff(int position);
    void audition(int position); // note on, then note off at once

    // Drum kit files for the shown kit; the status line says what happened. `status` is set either way.
    bool loadFile(const std::filesystem::path& path, std::string& status);
    bool saveFile(const std::filesystem::path& path, std::string& status);
    bool import05W(const std::filesystem::path& path, std::string& status);

    // The drum gang: sixteen drums from gangFirst() on, one parameter.
    void openGang(int clickedPosition, GangParameter parameter);
    void chooseGangParameter(GangParameter parameter);
    int gangFirst() const { return m_gangFirst; }
    GangParameter gangParameter() const { return m_gangParameter; }
    int gangValue(int strip) const;
    std::string gangValueText(int strip) const;
    std::string gangSoundName(int strip) const;
    void setGangValue(int strip, int value); // stored and sent
    std::string gangUndoCaption() const;     // "Undo Level"
    // The values the gang started with stored again and sent.
    void undoGang();

    // The drum pads.
    const DrumPadTable& pads() const { return m_pads; }
    void loadPads(); // from the data folder; a missing file leaves the defaults
    bool savePads(); // written atomically, when something changed since the last read or write
    void setPadName(std::size_t pad, const std::string& name);
    void setPadNote(std::size_t pad, int note, bool play = true); // a note chosen is played once
    void choosePadChannel(std::size_t pad, int choice);
    // The calibration window listens to the keyboard controller while it is the active window; while a
    // pad's note list is open, the next strike teaches that pad its note and channel.
    void setCalibrating(bool on) { m_calibrating = on; }
    bool calibrating() const { return m_calibrating; }
    void setLearningPad(std::optional<std::size_t> pad) { m_learningPad = pad; }
    std::optional<std::size_t> learningPad() const { return m_learningPad; }
    void keyboardMessage(Byte status, Byte data1, Byte data2);

    // The dispatcher took a drum kits dump (or all data) into the model.
    void received();
    // A kit command is waiting for the instrument's own drum kits.
    bool waitingForInstrumentKits() const { return m_pendingEntries.has_value(); }
    // They did not come: the change stays on the computer, and the status line says so.
    void instrumentKitsUnanswered();

private:
    std::size_t absolute(int position) const;
    // What a command puts on the instrument when single changes cannot carry it: the drums it changed,
    // whole kits (a kit initialized, pasted or loaded, which must arrive exactly as shown), or all four.
    enum class Reach { Drums, Kits, AllKits };
    // The table becomes `after`: each drum that changed is told to the instrument, as single changes
    // when a few drums of the shown pair changed their sent fields, else as one drum kits dump in which
    // every kit the command did not reach is the instrument's own.
    void storeAndSend(DrumKitTable before, const DrumKitTable& after, Reach reach, bool newStep = true);
    // Only a drum kits dump can carry keys, and it replaces all four kits: the instrument's own kits are
    // fetched first, and the dump is built from them with the entries given replaced.
    void sendThroughInstrumentKits(const std::vector<std::size_t>& entries);
    void sendDrumKitsDump();
    void selectProgramBank();
    void playNote(int channel, int note, bool on);
    void changed();
    void padsChanged();

    DataModel& m_model;
    MidiIo& m_midi;
    const NameTables& m_tables;
    InstrumentLink& m_instrument;
    const std::filesystem::path& m_dataFolder;
    StatusSink& m_status;
    int m_auditionVelocity = 100;
    std::vector<DrumKitsObserver*> m_observers;
    int m_kitInPair = 0;
    int m_octaves = 0;
    EditHistory<DrumKitTable> m_history;
    std::optional<std::size_t> m_copied; // absolute entry
    std::optional<DrumKitEntry> m_copiedEntry;
    std::optional<std::array<DrumKitEntry, kDrumKitSize>> m_kitClipboard;
    int m_gangFirst = 0;
    GangParameter m_gangParameter = GangParameter::Level;
    std::array<int, kGangSize> m_gangStart{};
    DrumPadTable m_pads{};
    bool m_padsDirty = false;
    bool m_calibrating = false;
    std::optional<std::size_t> m_learningPad;
    // Entries a kit command changed, waiting for the instrument's drum kits to be merged into.
    std::optional<std::map<std::size_t, DrumKitEntry>> m_pendingEntries;
    // The table before the first of them, whose steps hold only when the instrument's kits were the same.
    DrumKitTable m_pendingFrom{};
    std::size_t m_kitsReplaced = 0;
};

} // namespace quillon
