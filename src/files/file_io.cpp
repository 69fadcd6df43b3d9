// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_io.h"

#include <cstdio>
#include <random>
#include <string>

#if __has_include(<unistd.h>)
#include <unistd.h>
// Marks that fsync is available; without unistd.h written data is flushed but not forced to disk.
#define QUILLON_HAVE_FSYNC 1
#endif

namespace quillon {

namespace fs = std::filesystem;

std::optional<Bytes> readWholeFile(const fs::path& path, std::uintmax_t maxSize) {
    std::error_code ec;
    // The error_code forms keep filesystem calls from throwing; a directory or missing path gives
    // nothing.
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return std::nullopt;
    Bytes bytes;
    const auto size = fs::file_size(path, ec);
    // The size is only a reservation hint; the limit is checked while reading, so with maxSize
    // 65536 a 70000-byte file fails on its second read.
    if (!ec && size <= maxSize)
        bytes.reserve(static_cast<std::size_t>(size));
    Byte buffer[1 << 16];
    std::size_t n = 0;
    bool ok = true;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        if (bytes.size() + n > maxSize) {
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    if (std::ferror(f))
        ok = false;
    std::fclose(f);
    if (!ok)
        return std::nullopt;
    return bytes;
}

bool writeFileAtomically(const fs::path& path, ByteView bytes) {
    std::error_code ec;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    static thread_local std::mt19937_64 random{std::random_device{}()};
    // The temporary sits in the target folder so the rename stays on one file system; the random
    // suffix makes clashes between concurrent writers unlikely.
    const fs::path temp =
        folder / ("." + path.filename().string() + ".tmp" + std::to_string(random() % 1000000));
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Each call sits before && ok so it still runs after an earlier failure and the file is always
    // closed; fsync puts the data on disk before the rename shows it.
    ok = std::fflush(f) == 0 && ok;
#ifdef QUILLON_HAVE_FSYNC
    ok = ::fsync(::fileno(f)) == 0 && ok;
#endif
    ok = std::fclose(f) == 0 && ok;
    if (ok) {
        fs::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok)
        fs::remove(temp, ec);
    return ok;
}

} // namespace quillon
