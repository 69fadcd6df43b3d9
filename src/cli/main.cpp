#include <iostream>
#include <unistd.h>

#include "cli/cli.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    quillon::CliContext context;
    context.terminal = ::isatty(STDERR_FILENO) != 0;
    return quillon::runCli(args, std::cout, std::cerr, context);
}
