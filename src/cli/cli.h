// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace quillon {

// Exit statuses of quillon-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;    // the input cannot give what was asked for
inline constexpr int kExitBadInput = 2;   // unreadable or unknown file, or a usage error
inline constexpr int kExitNoMidi = 3;     // no reply to the device inquiry, or no usable MIDI port
inline constexpr int kExitIncomplete = 4; // a transfer timed out or a reply was malformed

class PortCatalog;
class Virtual01WDevice;

// What the caller lends the tool: tests hand in the Virtual 01W they want to inspect afterwards.
struct CliContext {
    std::shared_ptr<Virtual01WDevice> virtualDevice; // used by --virtual; a fresh one when empty
    std::shared_ptr<PortCatalog> ports;              // find searches these instead of the system's
    bool terminal = false;                           // show a progress line on `err`
    // Asked while waiting for the instrument; by default, whether a stop signal arrived.
    std::function<bool()> stopRequested;
};

// Runs one quillon-cli command; `args` excludes the program name. Output goes to `out`, messages to `err`.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const CliContext& context = {});

} // namespace quillon
