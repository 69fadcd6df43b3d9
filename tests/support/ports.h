// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <memory>

#include "midi/loopback_backend.h"
#include "midi/midi_io.h"
#include "midi/port_catalog.h"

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

} // namespace quillon::test
