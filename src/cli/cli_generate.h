// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/cli_options.h"
#include "model/records.h"

namespace quillon {

// `diff A B`: the parameters two programs (or two combinations) differ in, one line each.
int diffItems(const CliOptions& o, std::ostream& out, std::ostream& err);
// `breed METHOD MOTHER FATHER OUT.1pl`: 100 offspring written as a program library.
int breed(const CliOptions& o, std::ostream& out, std::ostream& err);

// One record named as diff and breed name them (FILE, FILE:A07, FILE:12): a combination when `combis` is
// set or the file holds no programs. Nothing, after a message on `err`, when it names none.
struct NamedRecord {
    bool isCombi = false;
    ProgramRecord program{};
    CombiRecord combi{};
};
std::optional<NamedRecord> readNamedRecord(const std::string& text, bool combis, std::ostream& err);

} // namespace quillon
