// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "cli/cli_options.h"

namespace quillon {

// `diff A B`: the parameters two programs (or two combinations) differ in, one line each.
int diffItems(const CliOptions& o, std::ostream& out, std::ostream& err);
// `breed METHOD MOTHER FATHER OUT.1pl`: 100 offspring written as a program library.
int breed(const CliOptions& o, std::ostream& out, std::ostream& err);

} // namespace quillon
