// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/song_setup_record.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace quillon {

namespace {

// Upper bound for the volume and pan lines. Program lines use kSongProgramCount - 1 instead.
constexpr int kDataMax = 127;

// A whole decimal number with nothing but blanks around it.
bool parseLine(std::string_view line, int& value) {
    // The carriage return counts as a blank, so the "\r\n" lines that songSetupText writes parse
    // as well as bare "\n" lines. A line of nothing but blanks is rejected.
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return false;
    const auto last = line.find_last_not_of(" \t\r");
    line = line.substr(first, last - first + 1);
    // The whole trimmed text must be consumed, so "12a" or "1 2" fails. A leading minus sign
    // parses, and the caller's range check then rejects it.
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    return error == std::errc() && end == line.data() + line.size();
}

} // namespace

std::string songSetupText(const SongSetup& setup) {
    std::string text;
    for (const auto* values : {&setup.programs, &setup.volumes, &setup.pans})
        for (int v : *values)
            text += std::to_string(v) + "\r\n";
    return text;
}

int readSongSetupText(const std::string& text, SongSetup& setup) {
    std::array<std::array<int, kSongChannels>*, 3> tables{&setup.programs, &setup.volumes, &setup.pans};
    const int limits[3] = {kSongProgramCount - 1, kDataMax, kDataMax};
    int taken = 0;
    std::size_t start = 0;
    // Reads at most 48 lines. The empty line after a final newline is read too, but it fails to
    // parse and changes nothing.
    for (int line = 0; line < 3 * kSongChannels && start <= text.size(); ++line) {
        // With no further newline, find gives npos. The min turns that into the end of the text,
        // so the last line is read even without a line break.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view content(text.data() + start, end - start);
        start = end + 1;
        int value = 0;
        const int table = line / kSongChannels;
        if (parseLine(content, value) && value >= 0 && value <= limits[table]) {
            (*tables[static_cast<std::size_t>(table)])[static_cast<std::size_t>(line % kSongChannels)] =
                value;
            ++taken;
        }
    }
    return taken;
}

} // namespace quillon
