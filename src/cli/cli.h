#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quillon {

// Exit statuses of quillon-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;  // the input cannot give what was asked for
inline constexpr int kExitBadInput = 2; // unreadable or unknown file, or a usage error

// Runs one quillon-cli command; `args` excludes the program name. Output goes to `out`, messages to `err`.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace quillon
