#pragma once

#include <ostream>

#include "cli/cli_options.h"

namespace quillon {

// quillon-cli library merge|dupes|find|sort: the library operations for many files at once, each file any
// kind `info` reads, taken as a list of programs or of combinations.
int libraryCommand(const CliOptions& options, std::ostream& out, std::ostream& err);

} // namespace quillon
