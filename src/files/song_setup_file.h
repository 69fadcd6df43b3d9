// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>

#include "model/song_setup_record.h"

namespace quillon {

// ".1sn" files. Saving replaces the file whole or leaves the old one (false when it could not be written).
// Loading takes each line that is valid and keeps the rest of `setup` as it was: the number of values
// taken, or nothing when the file could not be read.
bool saveSongSetupFile(const std::filesystem::path& path, const SongSetup& setup);
std::optional<int> loadSongSetupFile(const std::filesystem::path& path, SongSetup& setup);

} // namespace quillon
