// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <ostream>

#include "cli/cli.h"
#include "cli/cli_options.h"
#include "files/dump_file.h"
#include "midi/port_catalog.h"

namespace quillon {

struct MidiSystemState;

// The ports of the MIDI systems the port options name (--api, --virtual), after the line that says which
// systems are missing.
std::shared_ptr<PortCatalog> midiPortsFor(const CliOptions& o, const CliContext& context, std::ostream& err);
// The ports of the operating system's MIDI systems (ALSA, JACK or both, as `api` says); a system that
// cannot be used is named in `unavailable`, with the reason, and `systems` learns which could be used.
void addSystemPorts(PortCatalog& catalog, const std::string& api, std::vector<std::string>& unavailable,
                    std::vector<MidiSystemState>* systems = nullptr);

int listPorts(const CliOptions& o, std::ostream& out, std::ostream& err, const CliContext& context);
int receiveDump(const CliOptions& o, std::ostream& out, std::ostream& err, const CliContext& context);
int sendFile(const CliOptions& o, std::ostream& out, std::ostream& err, const CliContext& context);

// Reads and decodes a file as `info` does; a message on `err` when it cannot.
std::optional<DumpFileContents> readDumpFileOrReport(const std::string& path, std::ostream& err);

} // namespace quillon
