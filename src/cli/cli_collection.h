// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "cli/cli.h"
#include "cli/cli_options.h"

namespace quillon {

// quillon-cli collection add|find|similar|stats|tag|export: the sound collection from the command line,
// on the same database the collection window uses. A scan shows its progress on a terminal and stops, keeping
// what it read, on a stop signal.
int collectionCommand(const CliOptions& options, std::ostream& out, std::ostream& err,
                      const CliContext& context);

} // namespace quillon
