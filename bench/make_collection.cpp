// SPDX-License-Identifier: GPL-3.0-or-later
// make_collection N OUT.1pl: a program library of N varied programs, every tenth a renamed copy of an
// earlier one, for timing the library commands on large files.
#include <cstdlib>
#include <iostream>

#include "library/library_file.h"
#include "library_fixture.h"

int main(int argc, char** argv) {
    using namespace quillon;
    if (argc != 3) {
        std::cerr << "usage: make_collection N OUT.1pl\n";
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    if (count <= 0) {
        std::cerr << "make_collection: N must be a positive number\n";
        return 2;
    }
    return writeLibraryFile(argv[2], bench::collectorsLibrary(static_cast<std::size_t>(count))) ? 0 : 1;
}
