// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "cli/cli.h"
#include "cli/cli_options.h"

namespace quillon {

// `find`: the ports of every 01W that answers the device inquiry, one line each on `out`.
int findInstrument(const CliOptions& o, std::ostream& out, std::ostream& err, const CliContext& context);

} // namespace quillon
