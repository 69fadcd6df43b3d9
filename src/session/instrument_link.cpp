// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/instrument_link.h"

#include <algorithm>

#include "files/card_name_files.h"
#include "midi/catalogue.h"
#include "midi/instrument_search.h"
#include "midi/midi_io.h"
#include "model/data_model.h"
#include "model/name_tables.h"
#include "session/status_sink.h"

namespace quillon {

namespace {
// "Midi Through" is there on every Linux machine and answers nothing: it is no instrument.
bool isRealPort(const PortRef& p) {
    // The built-in Virtual backend is not real either; startMidi turns to the Virtual ports only
    // when no input passes this test.
    return p.backend->apiName() != "Virtual" && p.name.find("Midi Through") == std::string::npos;
}
} // namespace

std::vector<std::string> InstrumentLink::startMidi() {
    MidiIo& midi = m_midi;
    MidiSettings& s = midi.settings();
    const std::filesystem::path& folder = m_dataFolder;
    m_firstRun = !readMidiSettings(s, midi.appSettings(), folder);
    if (m_firstRun) {
        const auto inputs = m_catalog.inputs();
        const auto outputs = m_catalog.outputs();
        // Only the inputs are tested; with no inputs at all none_of is true, so the Virtual ports
        // are chosen then too.
        if (std::none_of(inputs.begin(), inputs.end(), isRealPort)) {
            // The loops do not stop at a match: with Virtual ports at positions 2 and 5, position
            // 5 is kept.
            for (std::size_t i = 0; i < inputs.size(); ++i)
                if (inputs[i].backend->apiName() == "Virtual")
                    s.sysexInPort = static_cast<int>(i);
            for (std::size_t i = 0; i < outputs.size(); ++i)
                if (outputs[i].backend->apiName() == "Virtual")
                    s.outPort = static_cast<int>(i);
            writeMidiSettings(s, midi.appSettings(), folder);
        }
    }
    // The model takes its channel from the settings; an identity reply may change it later in
    // identify().
    m_model.globalChannel = s.globalChannel;
    rebuildNameTables();
    // The stored ports are checked whether or not they are opened; the caller shows the messages.
    std::vector<std::string> messages = midi.checkPortChoices();
    if (s.startMidiAtStartup) {
        midi.openPorts();
        askWhoIsThere();
    }
    return messages;
}

bool InstrumentLink::writeSettings() {
    // The model's channel is the one in use, so it is copied into the settings before they are
    // written.
    m_midi.settings().globalChannel = m_model.globalChannel;
    return writeMidiSettings(m_midi.settings(), m_midi.appSettings(), m_dataFolder);
}

void InstrumentLink::rebuildNameTables() {
    m_tables = loadNameTables(m_midi.settings().proModel, m_dataFolder);
}

void InstrumentLink::askWhoIsThere() {
    m_identity.reset();
    m_midi.sendSysex(kDeviceInquiry);
}

void InstrumentLink::identify(const DeviceIdentity& id) {
    m_identity = id;
    MidiIo& midi = m_midi;
    // A reply without a channel leaves both copies of the channel as they were.
    if (id.globalChannel) {
        m_model.globalChannel = *id.globalChannel;
        midi.settings().globalChannel = *id.globalChannel;
    }
    // The Pro models have more multisounds and drums; a plain 01W's reply leaves the user's choice alone,
    // since a model Quillon does not know is taken as a 01W too.
    if (const auto model = id.model(); model && isProModel(*model) && !midi.settings().proModel)
        setProModel(true);
    const std::string name = id.shortName();
    midi.sysexInTag = "MIDI IN - Sysex  - " + name;
    midi.outTag = "MIDI OUT - Sysex  - " + name;
    m_observer->deviceIdentified(id);
}

void InstrumentLink::connectTo(const FoundInstrument& found) {
    MidiSettings& s = settings();
    s.sysexInPort = static_cast<int>(found.inputPosition);
    s.outPort = static_cast<int>(found.outputPosition);
    s.portAccess = true;
    m_midi.openPorts();
    // The identity comes before the write, so the settings file keeps the channel and model from
    // the reply.
    identify(found.identity);
    writeSettings();
}

void InstrumentLink::sendModeChange(InstrumentMode mode) {
    m_midi.sendSysex(modeChangeMessage(mode, m_model.globalChannel));
    // The mode is taken as the instrument's at once, without waiting for it to report.
    m_instrumentMode = mode;
    m_status.setStatus(" Change Mode Request");
}

void InstrumentLink::requestCardNames() {
    m_midi.sendSysex(dumpRequest(req::kCardDrumNames, m_model.globalChannel));
    m_status.setStatus(" Requesting CARD PCM Drum Names...");
}

void InstrumentLink::setProModel(bool on) {
    m_midi.settings().proModel = on;
    rebuildNameTables();
}

void InstrumentLink::setKeyboardRemap(bool on) {
    // Notes held on the old routing would hang: silence every channel first.
    for (Byte channel = 0; channel < 16; ++channel)
        m_midi.sendShort(static_cast<Byte>(0xB0 | channel), 123, 0);
    m_midi.settings().keyboardRemap = on;
}

MidiSettings& InstrumentLink::settings() {
    return m_midi.settings();
}

void InstrumentLink::takePortChoice(const PortChoice& ports) {
    MidiSettings& s = settings();
    // A negative position, such as -1, is kept as 0.
    s.sysexInPort = std::max(0, ports.sysexIn);
    s.outPort = std::max(0, ports.out);
    s.keyboardInPort = std::max(0, ports.keyboardIn);
}

void InstrumentLink::enablePorts(const PortChoice& ports) {
    settings().portAccess = true;
    takePortChoice(ports);
    m_midi.openPorts();
    writeSettings();
}

void InstrumentLink::releasePorts(const PortChoice& ports) {
    takePortChoice(ports);
    m_midi.closePorts();
}

bool InstrumentLink::sendSingleDump(ByteView message) {
    const DataModel& m = m_model;
    // Both the mode and the length must match: a combination message in program mode is refused.
    const bool program = m.mode == Mode::Program && message.size() == kProgramDump.messageSize();
    const bool combi = m.mode == Mode::Combi && message.size() == kCombiDump.messageSize();
    if (!program && !combi)
        return false;
    const DumpLayout& layout = program ? kProgramDump : kCombiDump;
    // The message's own five header bytes are replaced by a header for the model's global channel.
    Bytes out{kSysexStart, kKorgId, channelByte(m.globalChannel), k01WModel, layout.function};
    // Only the packed data after the header is copied; any bytes past it are left out, and a fresh
    // end byte closes the message.
    out.insert(out.end(), message.begin() + 5,
               message.begin() + 5 + static_cast<std::ptrdiff_t>(layout.packedSize()));
    out.push_back(kSysexEnd);
    return m_midi.sendSysex(out);
}

void InstrumentLink::sendParameterChanges(const std::vector<ParameterChange>& changes) {
    const Byte channel = channelByte(m_model.globalChannel);
    for (const ParameterChange& c : changes)
        m_midi.sendSysex(Bytes{kSysexStart, kKorgId, channel, k01WModel, fn::kParameterChange, c.a1, c.a2,
                               c.a3, c.low, c.high, kSysexEnd});
}

void InstrumentLink::sendSysex(ByteView message) {
    m_midi.sendSysex(message);
}

} // namespace quillon
