// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/song_setup_file.h"

#include "files/file_io.h"

namespace quillon {

namespace {
// A setup is 48 short lines; anything far larger is not one.
constexpr std::uintmax_t kMaxSetupFileSize = 64 * 1024;
} // namespace

bool saveSongSetupFile(const std::filesystem::path& path, const SongSetup& setup) {
    const std::string text = songSetupText(setup);
    return writeFileAtomically(path, ByteView(reinterpret_cast<const Byte*>(text.data()), text.size()));
}

std::optional<int> loadSongSetupFile(const std::filesystem::path& path, SongSetup& setup) {
    const auto bytes = readWholeFile(path, kMaxSetupFileSize);
    if (!bytes || bytes->size() > kMaxSetupFileSize)
        return std::nullopt;
    return readSongSetupText(std::string(bytes->begin(), bytes->end()), setup);
}

} // namespace quillon
