// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "midi/dispatcher.h"
#include "midi/loopback_backend.h"
#include "midi/midi_io.h"
#include "model/data_model.h"
#include "model/name_tables.h"
#include "session/edit_buffers.h"
#include "session/instrument_link.h"
#include "session/shared_flags.h"
#include "session/status_sink.h"
#include "session/transfers.h"

namespace quillon::test {

// The lower parts of a session built by hand on a loopback MIDI port, with no Session around them: a part
// under test is built from these as the session builds it, and nothing else takes part. It is its own
// status line and its own dispatcher host.
class SessionParts : public StatusSink, public DispatchHost {
public:
    SessionParts() {
        catalog.addBackend(loopback);
        midi.openPorts();
    }

    void setStatus(const std::string& text) override { status = text; }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    DataModel& model() override { return m; }
    ReceiveState& receive() override { return transfers.receive(); }
    void sendSysex(ByteView message) override { midi.sendSysex(message); }

    std::shared_ptr<LoopbackBackend> loopback = std::make_shared<LoopbackBackend>();
    PortCatalog catalog;
    MidiIo midi{catalog};
    DataModel m;
    NameTables tables;
    SharedFlags flags;
    std::filesystem::path dataFolder;
    std::string status;
    std::vector<std::string> messages;
    InstrumentLink instrument{m, midi, catalog, tables, dataFolder, *this};
    EditBuffers editBuffers{m, flags};
    Transfers transfers{m, midi, flags, instrument, editBuffers, *this, *this};
};

} // namespace quillon::test
