// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/bank_files.h"

#include <algorithm>

#include "files/dump_file.h"
#include "model/dump_codec.h"

namespace quillon {

namespace {
// Case-insensitive suffix test: "BANK.1PB" lowers to "bank.1pb" and matches ".1pb"; `extension`
// itself must be given in lower case.
bool endsWith(const std::string& name, const char* extension) {
    const std::string lower = lowercase(name);
    const std::string ext(extension);
    return lower.size() >= ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0;
}

// Clamps the starting bank into 0..2 (-1 gives 0, 5 gives 2); callers also read bank k + 1.
std::size_t pairStart(int first) {
    return static_cast<std::size_t>(std::clamp(first, 0, 2));
}

// 05R/W drum sound ranges and the 01W sounds they map to (a to b onto c upwards; -1: no sound).
struct SoundRange {
    int from, to, target;
};
// drumSoundFrom05W takes the first range that holds the sound.
constexpr SoundRange k05WSounds[] = {
    {0, 12, 0},      {13, 14, -1},    {15, 16, 13},    {17, 18, -1},   {19, 20, 15},    {21, 21, -1},
    {22, 32, 17},    {33, 36, -1},    {37, 38, 28},    {39, 40, -1},   {41, 41, 30},    {42, 48, -1},
    {49, 49, 31},    {50, 53, 33},    {54, 54, -1},    {55, 56, 37},   {57, 57, 38},    {58, 59, 38},
    {60, 62, 39},    {63, 64, 41},    {65, 65, -1},    {66, 75, 43},   {76, 80, -1},    {81, 81, 52},
    {82, 82, 56},    {83, 83, -1},    {84, 87, 57},    {88, 88, -1},   {89, 95, 61},    {96, 96, -1},
    {97, 98, 68},    {99, 101, 71},   {102, 102, 101}, {103, 107, -1}, {108, 109, 74},  {110, 110, -1},
    {111, 111, 78},  {112, 115, 78},  {116, 116, 81},  {117, 119, -1}, {120, 121, 82},  {122, 122, 83},
    {123, 123, 83},  {124, 124, 83},  {125, 125, -1},  {126, 127, 85}, {128, 129, 88},  {130, 135, -1},
    {136, 138, 90},  {139, 139, 95},  {140, 142, -1},  {143, 144, 96}, {145, 145, 100}, {146, 147, -1},
    {148, 149, 102}, {150, 152, -1},  {153, 153, 106}, {154, 155, -1}, {156, 157, 108}, {158, 161, 111},
    {162, 162, 116}, {163, 164, 118},
};

// The pan step of the 05R/W's low five bits.
int panStep(int low) {
    // 31 and 15 are fixed cases; below 15 the result rises every three values (9 gives 3), and 16
    // to 30 continue from 6 (22 gives 8).
    if (low == 31)
        return 15;
    if (low == 15)
        return 5;
    return low < 15 ? low / 3 : 6 + (low - 16) / 3;
}

int halved(Byte b) {
    // Bytes of 100 and above count as negative: 250 becomes -6 and halves to -3, while 7 halves to
    // 3.
    const int v = b >= 100 ? b - 256 : b;
    return v / 2; // towards zero
}
} // namespace

Bytes programBanksFile(const DataModel& m, int first, const std::string& fileName) {
    // The file name alone picks between one raw bank k and a banks message built from banks k and
    // k + 1.
    const std::size_t k = pairStart(first);
    if (endsWith(fileName, ".1pb"))
        return concatRecords(m.programs[k]);
    return buildProgramBanksDump(m.programs[k], m.programs[k + 1], m.globalChannel);
}

Bytes combiBanksFile(const DataModel& m, int first, const std::string& fileName) {
    const std::size_t k = pairStart(first);
    if (endsWith(fileName, ".1cb"))
        return concatRecords(m.combis[k]);
    return buildCombiBanksDump(m.combis[k], m.combis[k + 1], m.globalChannel);
}

Bytes drumKitFile(const DrumKitTable& drums, int kit) {
    // kit & 3 keeps the kit in 0..3 (kit 5 reads kit 1); its entries start at kit times
    // kDrumKitSize in the flat table.
    const auto first =
        drums.begin() + static_cast<std::ptrdiff_t>(kDrumKitSize * static_cast<std::size_t>(kit & 3));
    return concatRecords(std::vector<DrumKitEntry>(first, first + static_cast<std::ptrdiff_t>(kDrumKitSize)));
}

bool loadDrumKitFile(DrumKitTable& drums, int kit, ByteView bytes) {
    // The length is checked before anything is written, so cutRecords yields exactly one kit and a
    // wrong-length file changes nothing.
    if (bytes.size() != kDrumKitSize * kDrumEntrySize)
        return false;
    const auto entries = cutRecords<DrumKitEntry>(bytes);
    std::copy(entries.begin(), entries.end(),
              drums.begin() + static_cast<std::ptrdiff_t>(kDrumKitSize * static_cast<std::size_t>(kit & 3)));
    return true;
}

int drumSoundFrom05W(int sound) {
    // A sound offsets into its range's target: 25 lies in 22..32, which starts at 17, so it gives
    // 20; a -1 range or a sound in no range gives 0.
    for (const SoundRange& r : k05WSounds)
        if (sound >= r.from && sound <= r.to)
            return r.target < 0 ? 0 : r.target + (sound - r.from);
    return 0;
}

DrumKitEntry convert05WDrumEntry(const DrumKitEntry& e) {
    DrumKitEntry out = e;
    // Byte 6 is cleared; byte 2 becomes panStep of its low five bits plus 16 times its upper part
    // capped at 6, so 73 gives 3 + 32 = 35.
    out[6] = 0;
    const int h = std::min(e[2] / 32, 6);
    out[2] = static_cast<Byte>(panStep(e[2] % 32) + 16 * h);
    // Bytes 4 and 5 are halved towards zero and stored back as two's complement, so -3 becomes
    // 253.
    for (std::size_t i : {std::size_t{4}, std::size_t{5}}) {
        const int v = halved(e[i]);
        out[i] = static_cast<Byte>(v < 0 ? 256 + v : v);
    }
    out[0] = static_cast<Byte>(drumSoundFrom05W(e[0]));
    return out;
}

bool import05WKit(DrumKitTable& drums, int kit, ByteView bytes) {
    if (bytes.size() != kDrumKitSize * kDrumEntrySize)
        return false;
    const auto entries = cutRecords<DrumKitEntry>(bytes);
    for (std::size_t i = 0; i < kDrumKitSize; ++i)
        drums[kDrumKitSize * static_cast<std::size_t>(kit & 3) + i] = convert05WDrumEntry(entries[i]);
    return true;
}

} // namespace quillon
