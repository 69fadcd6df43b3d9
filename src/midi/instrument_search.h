// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "midi/device_inquiry.h"
#include "midi/port_catalog.h"

namespace quillon {

// A 01W that answered the device inquiry: the output it listens on, the input its reply came in on (both
// as positions in the catalog's lists, which the settings keep) and what it said of itself.
struct FoundInstrument {
    std::size_t inputPosition = 0;
    std::size_t outputPosition = 0;
    std::string inputName;
    std::string outputName;
    DeviceIdentity identity;
    int channel() const { return identity.globalChannel.value_or(0); }
};

struct SearchResult {
    std::vector<FoundInstrument> instruments;
    // What else answered, for the user: MIDI loops, other devices, a model Quillon does not know.
    std::vector<std::string> notes;
    std::size_t outputsSearched = 0;
    // The one 01W to connect to: none when none answered or more than one did.
    const FoundInstrument* chosen() const { return instruments.size() == 1 ? &instruments.front() : nullptr; }
};

struct SearchTimes {
    // How long every device has to answer the inquiry: as long as the receive window waits for it.
    std::chrono::milliseconds answer{500};
    // The longest wait of each round that tells which output reached which input.
    std::chrono::milliseconds round{250};
};

// Sends the universal device inquiry on every output of the catalog (but the built-in Virtual 01W's, which
// is always there) and listens on every input. All outputs are asked at once and share one wait; then a
// few rounds, each asking the outputs whose position has one bit set, tell which output every answer came
// from. Our own inquiry coming back unchanged is a MIDI loop. Every port it opened is closed again.
SearchResult searchInstrument(const PortCatalog& catalog, const SearchTimes& times = {});
// The catalog has an input and an output a search would ask.
bool hasSearchablePorts(const PortCatalog& catalog);

// "01W found: ...", "No 01W answered ...", "2 01Ws answered ...": one line for the status line.
std::string searchSummary(const SearchResult& result);

} // namespace quillon
