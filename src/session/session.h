// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "midi/midi_io.h"
#include "model/data_model.h"
#include "model/name_tables.h"
#include "session/shared_flags.h"
#include "session/status_sink.h"

namespace quillon {

// What the whole program is told. Every call comes on the program's one thread.
class SessionObserver {
public:
    virtual ~SessionObserver() = default;
    virtual void statusChanged(const std::string&) {}
    virtual void showMessage(const std::string&) {}
};

class Auditioning;
class BankBrowser;
class Breeding;
class CombiEditing;
class DispatchHost;
class DispatchRouter;
class DrumKits;
class EditBuffers;
class EffectsEditing;
class Exports;
class FileCommands;
class GlobalSettings;
class InstrumentLink;
class InstrumentSelector;
class Libraries;
class Performance;
class ProgramEditing;
class SongSetupControls;
class Transfers;

// The one owner of run-time state: the data model, the MIDI ports, the name tables and the shared flags,
// and the parts that work on them. It starts up and shuts down, keeps the status line and routes input to
// the part it belongs to. The GUI, the command-line tool and the tests each drive one.
class Session : public StatusSink, private MidiIoListener {
public:
    Session(std::filesystem::path dataFolder, std::shared_ptr<PortCatalog> catalog);
    ~Session() override;

    // What it owns.
    DataModel& model() { return *m_model; }
    const DataModel& model() const { return *m_model; }
    MidiIo& midi() { return m_midi; }
    PortCatalog& catalog() { return *m_catalog; }
    NameTables& tables() { return m_tables; }
    const std::filesystem::path& dataFolder() const { return m_dataFolder; }
    SharedFlags& flags() { return m_flags; }
    const SharedFlags& flags() const { return m_flags; }

    // Its parts.
    InstrumentLink& instrument() { return *m_instrument; }
    EditBuffers& editBuffers() { return *m_editBuffers; }
    const EditBuffers& editBuffers() const { return *m_editBuffers; }
    BankBrowser& browser() { return *m_browser; }
    const BankBrowser& browser() const { return *m_browser; }
    Transfers& transfers() { return *m_transfers; }
    ProgramEditing& programEditing() { return *m_programEditing; }
    CombiEditing& combiEditing() { return *m_combiEditing; }
    EffectsEditing& effects() { return *m_effects; }
    FileCommands& files() { return *m_files; }
    Performance& performance() { return *m_performance; }
    // The sequencer files: patch-name scripts, instrument definitions, MIDI name documents, drum maps.
    Exports& exports() { return *m_exports; }
    // What a selection sends (Genetics lists, bank lists, libraries), never more than the wire carries.
    Auditioning& auditioning() { return *m_auditioning; }
    Breeding& breeding() { return *m_breeding; }
    Libraries& libraries() { return *m_libraries; }
    GlobalSettings& globalSettings() { return *m_globalSettings; }
    DrumKits& drumKits() { return *m_drumKits; }
    // The sixteen channels of a sequencer song, shared by the song setup, program select and mixer.
    SongSetupControls& songSetup() { return *m_songSetup; }
    // The program, mode, volume and pan of one instrument of the current combination.
    InstrumentSelector& instrumentSelector() { return *m_instrumentSelector; }
    // The dispatcher's view of this session, for the parts that ask for dumps.
    DispatchHost& dispatchHost();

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

    void setObserver(SessionObserver* observer) { m_observer = observer ? observer : &m_noObserver; }
    const std::string& status() const { return m_status; }
    void setStatus(const std::string& text) override;
    // A message window. Input waits while it is open.
    void showMessage(const std::string& text) override;

    // A complete message handled exactly as if the instrument had sent it (files, tests). A message read
    // from a file is not counted as bytes received.
    void feedReceived(const Bytes& message, bool counted = true) {
        sysexComplete(message, counted ? message.size() : 0);
    }
    // Pending input is taken and handled; returns the messages taken.
    std::size_t pumpMidi() { return m_midi.pump(); }

private:
    // MidiIoListener
    void sysexPiece(std::size_t length) override;
    void sysexComplete(const Bytes& message, std::size_t lastPieceLength) override;
    void sysexOverflow() override;
    void sysexInputMessage(ByteView message) override;
    void keyboardMessage(Byte status, Byte data1, Byte data2) override;
    void midiMessage(const std::string& text) override;

    std::filesystem::path m_dataFolder;
    bool m_readOnly = false;
    std::shared_ptr<PortCatalog> m_catalog;
    std::unique_ptr<DataModel> m_model;
    MidiIo m_midi;
    NameTables m_tables;
    SharedFlags m_flags;
    std::string m_status;
    SessionObserver m_noObserver;
    SessionObserver* m_observer = &m_noObserver;

    // The parts, each built from what it uses, in the order they are built: a part comes after those it
    // uses.
    std::unique_ptr<DispatchRouter> m_router;
    std::unique_ptr<InstrumentLink> m_instrument;
    std::unique_ptr<EditBuffers> m_editBuffers;
    std::unique_ptr<Auditioning> m_auditioning;
    std::unique_ptr<Exports> m_exports;
    std::unique_ptr<Transfers> m_transfers;
    std::unique_ptr<ProgramEditing> m_programEditing;
    std::unique_ptr<CombiEditing> m_combiEditing;
    std::unique_ptr<EffectsEditing> m_effects;
    std::unique_ptr<BankBrowser> m_browser;
    std::unique_ptr<FileCommands> m_files;
    std::unique_ptr<GlobalSettings> m_globalSettings;
    std::unique_ptr<DrumKits> m_drumKits;
    std::unique_ptr<Performance> m_performance;
    std::unique_ptr<Breeding> m_breeding;
    std::unique_ptr<Libraries> m_libraries;
    std::unique_ptr<SongSetupControls> m_songSetup;
    std::unique_ptr<InstrumentSelector> m_instrumentSelector;
};

} // namespace quillon
