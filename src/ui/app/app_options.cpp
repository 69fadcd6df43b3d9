// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/app_options.h"

#include "model/version.h"

namespace quillon {

// Printed text only; nothing here reads it, so option parsing lives in parseAppOptions below and
// the two must be kept in step by hand.
const char* const kAppUsage =
    "Usage: quillon [OPTION]... [FILE]\n"
    "Editor and librarian for the Korg 01W synthesizer.\n"
    "FILE is an all-data file (.01w) to open in place of the working files.\n"
    "\n"
    "      --data-dir DIR        keep the settings and working files in DIR (default: $QUILLON_HOME,\n"
    "                            else ~/.local/share/Quillon)\n"
    "      --quit-after-startup  start, read the working files, then close as File > Exit does\n"
    "  -h, --help                display this help and exit\n"
    "      --version             output version information and exit\n"
    "\n"
    "Qt's own options (-platform, -style, ...) are taken as well.\n";

namespace {
// kAppVersion points into this string's buffer, so the string must be defined first: within one
// file, namespace-scope objects are initialised in the order they are written.
const std::string appVersion = std::string("quillon (Quillon) ") + kQuillonVersion + "\n";
} // namespace
const char* const kAppVersion = appVersion.c_str();

// Arguments are examined left to right, so a later --data-dir replaces an earlier one; the first
// argument that matches no option becomes fileArgument and any further ones are dropped.
AppOptions parseAppOptions(const std::vector<std::string>& args) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // "--data-dir DIR" consumes the next argument by advancing i; "--data-dir=DIR" is a prefix
        // test (rfind at 0), and 11 is the length of "--data-dir=", so "--data-dir=/x" gives "/x".
        if (a == "--data-dir" && i + 1 < args.size())
            o.dataDir = args[++i];
        else if (a.rfind("--data-dir=", 0) == 0)
            o.dataDir = a.substr(11);
        else if (a == "--quit-after-startup")
            o.quitAfterStartup = true;
        else if (a == "--help" || a == "-h")
            o.showHelp = true;
        else if (a == "--version")
            o.showVersion = true;
        else if (o.fileArgument.empty())
            o.fileArgument = a;
    }
    return o;
}

} // namespace quillon
