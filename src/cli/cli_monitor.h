// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "cli/cli.h"
#include "cli/cli_options.h"

namespace quillon {

// `monitor`: every message that arrives on the chosen input, one line each as the monitor window shows
// it, until a stop signal (or the context) ends it.
int monitorInput(const CliOptions& o, std::ostream& out, std::ostream& err, const CliContext& context);

} // namespace quillon
