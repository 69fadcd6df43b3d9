// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "model/name_tables.h"
#include "model/records.h"

namespace quillon {

inline constexpr const char* kMultisoundCardFile = "multicrd.nam";
inline constexpr const char* kDrumCardFile = "drumcrd.nam";

// Card names as read from "multicrd.nam" / "drumcrd.nam": one name per line; nothing when the file is
// missing or 9 bytes or shorter.
NameTable readCardNameFile(const std::filesystem::path& path);

// Every table, the multisound and drum tables with the card files in `dataFolder`.
NameTables loadNameTables(bool proOption, const std::filesystem::path& dataFolder);

// A card name dump (45h multisounds, 47h drum sounds) arrived: its names replace "multicrd.nam" or
// "drumcrd.nam" in the data folder, one per line, and the matching table is rebuilt from the files.
// False when the message is no card name dump or the file could not be written (tables then unchanged).
bool storeCardNames(ByteView message, const std::filesystem::path& dataFolder, NameTables& tables,
                    bool proOption);

} // namespace quillon
