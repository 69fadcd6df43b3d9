// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "midi/midi_backend.h"

namespace quillon {

// Every port of every MIDI system the program uses, in one list per direction, so that a port is chosen
// by its position as the settings file keeps it.
struct PortRef {
    std::shared_ptr<MidiBackend> backend;
    std::size_t index = 0;
    std::string name;
};

class PortCatalog {
public:
    void addBackend(std::shared_ptr<MidiBackend> backend);
    // Enumerates anew: ports come and go while the program runs.
    std::vector<PortRef> inputs() const;
    std::vector<PortRef> outputs() const;
    const std::vector<std::shared_ptr<MidiBackend>>& backends() const { return m_backends; }

private:
    std::vector<std::shared_ptr<MidiBackend>> m_backends;
};

// The position of the first port whose name contains `part`, or nothing.
std::optional<std::size_t> findPort(const std::vector<PortRef>& ports, const std::string& part);

} // namespace quillon
