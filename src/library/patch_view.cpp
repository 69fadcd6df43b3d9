// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/patch_view.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "model/text_format.h"

namespace quillon {

std::string patchViewLines(const std::string& caption, const std::vector<std::string>& lines) {
    // The caption is followed by an empty line. The blanking of 00 bytes below covers the caption
    // as well as the entries.
    std::string text = caption + "\r\n\r\n";
    for (const std::string& line : lines)
        text += line + "\r\n";
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

std::string patchViewText(const std::string& caption, const std::vector<std::string>& entries) {
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        lines.push_back(twoDigits(i) + "  " + entries[i]);
    return patchViewLines(caption, lines);
}

std::vector<std::string> drumKitPatchLines(const std::vector<DrumKitEntry>& entries,
                                           const std::vector<std::string>& drumSounds,
                                           std::size_t internalSounds) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The entry's first byte is its drum sound number. With 128 internal sounds, 130 reads
        // "C2". An internal number past the end of the table gets the entry number and blanks
        // only.
        const std::size_t sound = entries[i][0];
        if (sound >= internalSounds)
            lines.push_back("C" + std::to_string(sound - internalSounds));
        else
            lines.push_back(twoDigits(i) + "  " +
                            (sound < drumSounds.size() ? drumSounds[sound] : std::string()));
    }
    return lines;
}

bool listedFileUsable(const std::string& path) {
    std::error_code ec;
    // ec is shared between the two looks. A failed file_size returns the largest value, which
    // passes the size test, so only !ec keeps that file off the usable list.
    return std::filesystem::is_regular_file(path, ec) &&
           std::filesystem::file_size(path, ec) >= kMinListedFileSize && !ec;
}

std::string cantFindMessage(const std::string& path) {
    return "Can't Find\r\n" + path;
}

} // namespace quillon
