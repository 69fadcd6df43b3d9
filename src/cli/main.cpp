// SPDX-License-Identifier: GPL-3.0-or-later
#include <csignal>
#include <iostream>
#include <unistd.h>

#include "cli/cli.h"
#include "platform/stop_signals.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    quillon::CliContext context;
    context.terminal = ::isatty(STDERR_FILENO) != 0;
    quillon::catchStopSignals();
    const int status = quillon::runCli(args, std::cout, std::cerr, context);
    // A stopped run ends the way the signal would have ended it, so a calling shell or script sees why.
    if (const int signal = quillon::stopSignal()) {
        std::cout.flush();
        std::cerr.flush();
        std::raise(signal);
    }
    return status;
}
