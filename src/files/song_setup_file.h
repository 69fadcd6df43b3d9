#pragma once

#include <filesystem>

#include "perform/song_setup.h"

namespace quillon {

// ".1sn" files. Saving replaces the file whole or leaves the old one; loading takes each line that is
// valid and keeps the rest of `setup` as it was. False when the file could not be written or read.
bool saveSongSetupFile(const std::filesystem::path& path, const SongSetup& setup);
bool loadSongSetupFile(const std::filesystem::path& path, SongSetup& setup);

} // namespace quillon
