// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "midi/device_inquiry.h"
#include "midi/loopback_backend.h"
#include "midi/midi_io.h"
#include "midi/port_catalog.h"
#include "virtual01w/virtual_01w.h"

namespace quillon::test {

// A catalog that offers the ports of `backends`, in that order.
inline std::shared_ptr<PortCatalog> catalogOf(std::initializer_list<std::shared_ptr<MidiBackend>> backends) {
    auto catalog = std::make_shared<PortCatalog>();
    for (const auto& backend : backends)
        catalog->addBackend(backend);
    return catalog;
}

// MIDI input and output with their ports open on one loopback port: what goes out is kept, what a test
// pushes comes in.
struct LoopbackMidi {
    LoopbackMidi() {
        catalog.addBackend(loopback);
        midi.openPorts();
    }
    std::shared_ptr<LoopbackBackend> loopback = std::make_shared<LoopbackBackend>();
    PortCatalog catalog;
    MidiIo midi{catalog};
};

inline std::unique_ptr<LoopbackMidi> loopbackMidi() {
    return std::make_unique<LoopbackMidi>();
}

// Ports with a device behind them, as a search for the instrument meets them: each a loopback port whose
// input and output share `name`.
inline std::shared_ptr<LoopbackBackend> silentPort(const std::string& name) {
    return std::make_shared<LoopbackBackend>(name);
}

// A MIDI thru cable from the port's output back to its input.
inline std::shared_ptr<LoopbackBackend> loopPort(const std::string& name) {
    auto port = std::make_shared<LoopbackBackend>(name);
    port->wireBack();
    return port;
}

// A Korg of another family (the 03R/W), which answers the device inquiry and nothing else.
inline std::shared_ptr<LoopbackBackend> otherDevicePort(const std::string& name) {
    auto port = std::make_shared<LoopbackBackend>(name);
    port->setResponder([](ByteView sent) {
        return Bytes(sent.begin(), sent.end()) == kDeviceInquiry
                   ? std::vector<Bytes>{identityReply(0, kKorgId, 0x30, 0)}
                   : std::vector<Bytes>{};
    });
    return port;
}

// A 01W on `channel` (0-15) answering as the model of `memberCode`; its replies come in on `answersOn`'s
// input when given (a cable to another port of the interface), else on its own.
inline std::shared_ptr<LoopbackBackend> instrumentPort(const std::string& name, int channel,
                                                       Byte memberCode = 0,
                                                       std::shared_ptr<LoopbackBackend> answersOn = nullptr) {
    auto port = std::make_shared<LoopbackBackend>(name);
    auto instrument = std::make_shared<Virtual01W>(channel);
    instrument->setMemberCode(memberCode);
    port->setResponder([instrument, answersOn](ByteView sent) {
        std::vector<Bytes> replies = instrument->receive(sent);
        if (!answersOn)
            return replies;
        if (MidiInputQueue* input = answersOn->incoming())
            for (Bytes& r : replies)
                input->push(std::move(r));
        return std::vector<Bytes>{};
    });
    return port;
}

} // namespace quillon::test
