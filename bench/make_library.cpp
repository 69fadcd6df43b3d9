// SPDX-License-Identifier: GPL-3.0-or-later
// make_library N OUT.1pl: a program library of N distinct records, for timing large-file handling.
#include <cstdlib>
#include <iostream>
#include <string>

#include "files/file_io.h"
#include "model/records.h"

int main(int argc, char** argv) {
    using namespace quillon;
    if (argc != 3) {
        std::cerr << "usage: make_library N OUT.1pl\n";
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    if (count <= 0) {
        std::cerr << "make_library: N must be a positive number\n";
        return 2;
    }
    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(count) * kProgramSize);
    for (long i = 0; i < count; ++i) {
        ProgramRecord p{};
        for (std::size_t k = 0; k < p.size(); ++k)
            p[k] = static_cast<Byte>(i * 31 + static_cast<long>(k) * 7);
        setRecordName(p, "Lib " + std::to_string(i));
        bytes.insert(bytes.end(), p.begin(), p.end());
    }
    return writeFileAtomically(argv[2], bytes) ? 0 : 1;
}
