// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "midi/device_inquiry.h"
#include "midi/dispatcher.h"
#include "midi/midi_settings.h"
#include "model/program_parameters.h"

namespace quillon {

class MidiIo;
class PortCatalog;
class StatusSink;
struct DataModel;
struct FoundInstrument;
struct NameTables;

// Positions in the port lists: the SysEx input, the output, the keyboard controller's input.
struct PortChoice {
    int sysexIn = 0;
    int out = 0;
    int keyboardIn = 0;
};

class InstrumentObserver {
public:
    virtual ~InstrumentObserver() = default;
    virtual void deviceIdentified(const DeviceIdentity&) {}
    // Every complete message from the instrument after the dispatcher handled it.
    virtual void dispatched(Dispatched, const Bytes& /*message*/) {}
};

// The link to the instrument: the ports and their settings file, who answered the device inquiry, the
// name tables that depend on the model, and the messages every other part sends through it.
class InstrumentLink {
public:
    InstrumentLink(DataModel& model, MidiIo& midi, PortCatalog& catalog, NameTables& tables,
                   const std::filesystem::path& dataFolder, StatusSink& status)
        : m_model(model), m_midi(midi), m_catalog(catalog), m_tables(tables), m_dataFolder(dataFolder),
          m_status(status) {}
    void setObserver(InstrumentObserver* observer) { m_observer = observer ? observer : &m_none; }

    // Reads the settings, checks the stored ports (returning the messages to show), opens the ports when
    // "start MIDI at start-up" is on and asks the instrument who it is. On the very first run (no settings
    // file yet) the built-in Virtual 01W is chosen unless the machine has a real MIDI port.
    std::vector<std::string> startMidi();
    // There was no settings file when the MIDI settings were read: no port has been chosen yet.
    bool firstRun() const { return m_firstRun; }
    // Takes the ports a search found: their positions kept in the settings, the ports opened, and the
    // channel and model from the instrument's reply.
    void connectTo(const FoundInstrument& found);
    bool writeSettings();
    void rebuildNameTables();

    // Device inquiry: clears the identity and asks again.
    void askWhoIsThere();
    const std::optional<DeviceIdentity>& identity() const { return m_identity; }
    void identify(const DeviceIdentity& id);

    void sendModeChange(InstrumentMode mode);
    // The mode the instrument was last sent, or last reported it had chosen itself; none before either.
    std::optional<InstrumentMode> instrumentMode() const { return m_instrumentMode; }
    void modeReported(InstrumentMode mode) { m_instrumentMode = mode; }
    // Asks the instrument for the drum names of its card; the names come back as a message of their own.
    void requestCardNames();
    // The 01W Pro has more multisounds and drums: the name tables follow the choice.
    void setProModel(bool on);
    // The keyboard controller's notes go to the instrument's channel (or stay on their own); the ports
    // are opened again by the caller.
    void setKeyboardRemap(bool on);
    // Enable: the chosen ports opened with access on, and the choice kept in the settings file. Release:
    // the choice kept, the ports closed.
    void enablePorts(const PortChoice& ports);
    void releasePorts(const PortChoice& ports);
    // The setup window's options, kept for the settings file.
    void setPortAccess(bool on) { settings().portAccess = on; }
    void setStartMidiAtStartup(bool on) { settings().startMidiAtStartup = on; }
    void setChannelThru(bool on) { settings().channelThru = on; }
    void setInputBufferStep(int step) { settings().inputBufferStep = step; }
    void setOutputChunkSize(int bytes) { settings().outputChunkSize = bytes; }
    // A 203-byte program message in program mode or a 153-byte combination message in combination mode,
    // with the header rebuilt for the global channel; anything else is ignored.
    bool sendSingleDump(ByteView message);
    void sendParameterChanges(const std::vector<ParameterChange>& changes);
    void sendSysex(ByteView message);

    // Reports a message the dispatcher handled.
    void dispatched(Dispatched result, const Bytes& message) { m_observer->dispatched(result, message); }

private:
    MidiSettings& settings();
    void takePortChoice(const PortChoice& ports);

    DataModel& m_model;
    MidiIo& m_midi;
    PortCatalog& m_catalog;
    NameTables& m_tables;
    const std::filesystem::path& m_dataFolder;
    StatusSink& m_status;
    std::optional<DeviceIdentity> m_identity;
    std::optional<InstrumentMode> m_instrumentMode;
    bool m_firstRun = false;
    InstrumentObserver m_none;
    InstrumentObserver* m_observer = &m_none;
};

} // namespace quillon
