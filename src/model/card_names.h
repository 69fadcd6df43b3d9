#pragma once

#include <filesystem>

#include "model/name_tables.h"
#include "model/records.h"

namespace quillon {

// A card name dump (45h multisounds, 47h drum sounds) arrived: its names replace "multicrd.nam" or
// "drumcrd.nam" in the data folder, one per line, and the matching table is rebuilt from the files.
// False when the message is no card name dump or the file could not be written (tables then unchanged).
bool storeCardNames(ByteView message, const std::filesystem::path& dataFolder, NameTables& tables,
                    bool proOption);

} // namespace quillon
