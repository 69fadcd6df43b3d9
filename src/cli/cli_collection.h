// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "cli/cli_options.h"

namespace quillon {

// quillon-cli collection add|find|similar|stats|tag|export: the sound collection from the command line,
// on the same database the collection window uses.
int collectionCommand(const CliOptions& options, std::ostream& out, std::ostream& err);

} // namespace quillon
