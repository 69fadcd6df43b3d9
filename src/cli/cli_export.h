// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "cli/cli_options.h"

namespace quillon {

// `export KIND SOURCE OUT`: the sequencer files the windows write, from the banks or drum kits of a file.
int exportSequencerFile(const CliOptions& options, std::ostream& out, std::ostream& err);

} // namespace quillon
