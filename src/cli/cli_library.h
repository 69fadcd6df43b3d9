// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "library/library_records.h"
#include "model/records.h"

namespace quillon {

// quillon-cli library merge|dupes|find|sort: the library operations for many files at once, each file any
// kind `info` reads, taken as a list of programs or of combinations.
int libraryCommand(const CliOptions& options, std::ostream& out, std::ostream& err);

// The entries of an effect (.kfx) or drum sound (.drl) library, read as the library windows read them.
struct EntryLibrary {
    bool effects = false; // else drum sounds
    std::vector<EffectEntry> effectEntries;
    std::vector<DrumKitEntry> drumEntries;
};
// Nothing, after a message on `err`, when the file cannot be read or is no library of its kind.
std::optional<EntryLibrary> readEntryLibraryFile(const std::string& path, bool effects, std::ostream& err);

} // namespace quillon
