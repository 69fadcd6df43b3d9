// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quillon {

// Where settings and working files live: the --data-dir option, else $QUILLON_HOME, else the per-user
// data location ($XDG_DATA_HOME/Quillon or ~/.local/share/Quillon). The folder is not created here.
std::filesystem::path resolveDataFolder(const std::optional<std::string>& dataDirOption);

} // namespace quillon
