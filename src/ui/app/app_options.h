// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillon {

// The quillon executable's command line: options, then at most one file to load instead of the
// working files (it may arrive quoted, as some desktops pass it).
struct AppOptions {
    std::optional<std::string> dataDir;
    std::string fileArgument;
    bool quitAfterStartup = false; // for timing the start-up and for smoke tests
    bool showHelp = false;
    bool showVersion = false;
};

extern const char* const kAppUsage;
extern const char* const kAppVersion;

AppOptions parseAppOptions(const std::vector<std::string>& args);

} // namespace quillon
