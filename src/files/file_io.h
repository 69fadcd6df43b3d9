// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>

#include "model/records.h"

namespace quillon {

// Reads a whole file; nothing when it cannot be opened or read, or when it is larger than `maxSize`.
std::optional<Bytes> readWholeFile(const std::filesystem::path& path, std::uintmax_t maxSize = UINTMAX_MAX);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so the old file survives
// any failure. Returns false (and leaves any existing file untouched) when something went wrong.
bool writeFileAtomically(const std::filesystem::path& path, ByteView bytes);

} // namespace quillon
