// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quillon {

// The options every quillon-cli verb may take; each verb reads what it needs.
struct CliOptions {
    std::vector<std::string> positional;
    std::optional<int> channel; // 0-15
    bool combis = false;
    std::string in, out; // parts of port names
    std::string api;     // "alsa", "jack" or empty for both
    bool useVirtual = false;
    bool pace = false; // pace the Virtual 01W at the wire rate too
    double timeoutSeconds = 30;
    std::size_t chunk = 2000;
    bool raw = false;
    bool sysexOnly = false;      // monitor: SysEx only
    std::string item;            // convert to .01p/.01c: "A07", or a list position
    int kit = 0;                 // convert to .drk, export of a kit: kit 0-3 (1-4 or A1, A2, B1, B2)
    std::string drumMapTemplate; // export drum-map: gm64, gm88 or expanded
    bool import05w = false;      // IN is a drum kit of the Korg 05R/W
    // breed
    std::optional<std::uint64_t> seed;
    std::vector<std::size_t> exclude; // program bytes 0-141
    std::vector<std::string> genes;
    bool proModel = false; // the 01W Pro's extra multisound
    bool unique = false;   // library merge: each sound once
    bool drums = false;    // info on an all-data file: list the drum kits; library: the drum sounds
    bool effects = false;  // library: the effects of the programs and combinations
    bool global = false;   // info on an all-data file: list the global settings
    // Where the settings and working files are (the sessions of receive and send, the card names of
    // export); unset: $QUILLON_HOME, else the per-user folder, as for quillon.
    std::optional<std::string> dataDir;
    // collection
    std::optional<std::string> database; // --db: another database than the data folder's
    std::string soundKind;               // --kind: programs or combis
    std::string category;
    bool favourites = false;
    std::size_t count = 10;
};

// Nothing (after a message on `err`) when an option is unknown or its value is out of range.
std::optional<CliOptions> parseCliOptions(const std::vector<std::string>& args, std::ostream& err);

extern const char* const kCliUsage;
extern const char* const kCliVersion;

} // namespace quillon
