#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace quillon::test {

// One run of the command-line tool in-process, with what it printed.
struct CliRun {
    int status;
    std::string out, err;
};

inline CliRun cli(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = runCli(args, out, err);
    return {status, out.str(), err.str()};
}

} // namespace quillon::test
