// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "library/library_records.h"

namespace quillon {

// The patch view's text: the caption, an empty line, then one line per entry, its number as two digits (or
// more), two blanks and its text; lines end in CR LF and every 00 byte reads as a blank.
std::string patchViewText(const std::string& caption, const std::vector<std::string>& entries);

// The entries' texts as the patch view lists them: the names of programs and combinations, the labels of
// effect entries.
template <typename Record> std::vector<std::string> patchViewEntries(const std::vector<Record>& records) {
    std::vector<std::string> texts;
    texts.reserve(records.size());
    for (const Record& r : records)
        texts.emplace_back(r.begin(), r.begin() + LibraryRecord<Record>::kNameSize);
    return texts;
}

// The lines of a drum kit: the entry number as two digits, two blanks and the drum sound's name as the
// table has it (its number included); a card drum sound (past the table's internal sounds) reads "C" and
// its number on the card, without the entry number.
std::vector<std::string> drumKitPatchLines(const std::vector<DrumKitEntry>& entries,
                                           const std::vector<std::string>& drumSounds,
                                           std::size_t internalSounds);
// The patch view's text of lines made already.
std::string patchViewLines(const std::string& caption, const std::vector<std::string>& lines);

// The file list: a recent file is loaded only when it exists with at least this many bytes; otherwise it
// is taken off the list with "Can't Find", CR LF and its path.
inline constexpr std::uintmax_t kMinListedFileSize = 80;
bool listedFileUsable(const std::string& path);
std::string cantFindMessage(const std::string& path);

} // namespace quillon
