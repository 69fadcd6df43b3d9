// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "library/library_records.h"
#include "model/name_tables.h"

namespace quillon {

// True when `text` occurs in `bytes`, letters without regard to case. An empty text occurs everywhere.
bool containsFolded(ByteView bytes, std::string_view text);

// The search box over a library: typing filters the entries shown by name. For programs the text may also
// name a multisound: "Piano" finds every program one of whose sounding oscillators plays a multisound
// whose name holds "Piano" (oscillator 2 sounds only in DOUBLE mode; a DRUMS program plays a drum kit).
class ProgramFilter {
public:
    // `multisounds` is the name table the editors show (" 000  A.Piano", card names at the end).
    ProgramFilter(std::string_view text, const NameTable& multisounds);
    bool matches(const ProgramRecord& program) const;

private:
    std::string m_text;
    std::vector<bool> m_multisoundMatches; // by shown multisound number
};

// The positions of the entries the filter lets through, in library order; every position for an empty
// text.
std::vector<std::size_t> filterPrograms(std::span<const ProgramRecord> records, std::string_view text,
                                        const NameTable& multisounds);

template <typename Record>
std::vector<std::size_t> filterByName(std::span<const Record> records, std::string_view text) {
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (containsFolded(ByteView(records[i].data(), LibraryRecord<Record>::kNameSize), text))
            shown.push_back(i);
    return shown;
}

// The positions of the drum entries whose drum sound's name (as the grid shows it, "C" + number for a
// card sound) holds `text`, letters without regard to case; a drum entry has no name of its own.
std::vector<std::size_t> filterDrumSounds(std::span<const DrumKitEntry> records, std::string_view text,
                                          const NameTable& drumSounds);

// The multisound name without its number (" 000  A.Piano" gives "A.Piano").
std::string_view multisoundNamePart(std::string_view entry);

} // namespace quillon
