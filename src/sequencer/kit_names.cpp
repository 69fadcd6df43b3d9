// SPDX-License-Identifier: GPL-3.0-or-later
#include "sequencer/kit_names.h"

#include <cassert>

namespace quillon {

// The table holds four kits back to back, and kit k starts k times kDrumKitSize entries in. A kit
// outside 0-3 fails the assertion when assertions are on.
DrumKit drumKit(const DrumKitTable& drums, int kit) {
    assert(kit >= 0 && kit < 4);
    return DrumKit(drums.data() + static_cast<std::size_t>(kit) * kDrumKitSize, kDrumKitSize);
}

// There are two kits per bank: kit k is in bank k / 2 and has number k % 2 + 1, so kit 3 is the
// second kit of bank 1.
std::string drumKitLabel(int kit) {
    return std::string(1, bankLetter(static_cast<std::size_t>(kit / 2))) + std::to_string(kit % 2 + 1);
}

// Bytes below 0x20 and 0x7F become spaces, and the length is kept.
std::string sequencerSafe(std::string_view name) {
    std::string safe(name);
    for (char& c : safe) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F)
            c = ' ';
    }
    return safe;
}

std::string numberedDrumLine(int position, const DrumKitEntry& entry, const NameTable& drumSounds) {
    // The position is padded to two digits and followed by two blanks. A sound past the table is
    // named "C" plus its offset, so with 100 table sounds, sound 120 gives "C20".
    std::string line = (position < 10 ? "0" : "") + std::to_string(position) + "  ";
    const std::size_t sound = entry[0];
    if (sound < drumSounds.size())
        line += drumSounds[sound];
    else
        line += "C" + std::to_string(sound - drumSounds.size());
    return line;
}

std::string bareDrumName(const std::string& numberedLine) {
    // A named card sound carries a number one character longer (" C120  ") than the table's own sounds
    // (" 012  "): its name starts a blank later.
    const std::size_t first = numberedLine.find_first_not_of(' ', 10);
    return first == std::string::npos ? std::string() : numberedLine.substr(first);
}

std::array<std::optional<int>, 128> drumsByNote(DrumKit kit) {
    std::array<std::optional<int>, 128> drums{};
    for (std::size_t d = 0; d < kit.size(); ++d) {
        // Byte 1 of each entry is its note. A note past 127 is skipped, and a note already taken
        // keeps the earlier drum.
        const std::size_t key = kit[d][1];
        if (key < drums.size() && !drums[key])
            drums[key] = static_cast<int>(d);
    }
    return drums;
}

} // namespace quillon
