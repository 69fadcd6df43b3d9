// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/global_parameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/dump_codec.h"

namespace quillon {

namespace {

// Maps the instrument's 21-byte global block to shown values and text, and back again. Every
// function takes a parameter's range and signedness from this table by byte offset, so each row's
// offset must equal its position. globalValue and globalValueText read bytes; setGlobalValue
// writes them in the 256 + v form; toInstrumentForm rewrites older v + 128 bytes in place.
// globalFromFile accepts only a single global dump and decodes it.
constexpr std::array<GlobalParameter, kGlobalSize> kParameters{{
    {0, "Master Tune", -50, 50, true},      {1, "Transpose", -12, 12, true},
    {2, "Damper Polarity", 0, 1, false},    {3, "Assign Pedal 1", 0, 10, false},
    {4, "Assign Pedal 2", 0, 10, false},    {5, "Scale Type", 0, 4, false},
    {6, "Scale Key", 0, 11, false},         {7, "User Scale C", -50, 50, true},
    {8, "User Scale C#", -50, 50, true},    {9, "User Scale D", -50, 50, true},
    {10, "User Scale D#", -50, 50, true},   {11, "User Scale E", -50, 50, true},
    {12, "User Scale F", -50, 50, true},    {13, "User Scale F#", -50, 50, true},
    {14, "User Scale G", -50, 50, true},    {15, "User Scale G#", -50, 50, true},
    {16, "User Scale A", -50, 50, true},    {17, "User Scale A#", -50, 50, true},
    {18, "User Scale B", -50, 50, true},    {19, "Velocity Curve", 0, 7, false},
    {20, "After Touch Curve", 0, 7, false},
}};

} // namespace

const std::array<GlobalParameter, kGlobalSize>& globalParameters() {
    return kParameters;
}

// The checks run in order, for example with limit 50: byte 30 reads 30, 100 (v + 128 form) reads
// -28, CEh (206) reads -50. Byte 60 matches no form and reads 50; byte 200 also matches none and
// reads -50.
int readGlobalSigned(Byte b, int limit) {
    if (b <= limit)
        return b;
    if (b >= 128 - limit && b <= 127)
        return b - 128;
    if (b >= 256 - limit)
        return b - 256;
    // Neither form: shown at the nearer end of the range.
    return b < 128 ? limit : -limit;
}

int globalValue(const GlobalBlock& block, std::size_t offset) {
    if (offset >= kGlobalSize)
        return 0;
    const GlobalParameter& p = kParameters[offset];
    const Byte b = block[offset];
    if (p.isSigned)
        return readGlobalSigned(b, p.maximum);
    // Any nonzero byte reads as UP.
    if (offset == global_offset::kDamperPolarity)
        return b > 0 ? 1 : 0;
    // Unsigned bytes above the maximum are shown at the maximum, so the name lookups in
    // globalValueText stay inside their lists.
    return std::min<int>(b, p.maximum);
}

void setGlobalValue(GlobalBlock& block, std::size_t offset, int value) {
    if (offset >= kGlobalSize)
        return;
    const GlobalParameter& p = kParameters[offset];
    const int v = std::clamp(value, p.minimum, p.maximum);
    // The value is clamped before storing, so -50 is stored as 206 (CEh) and +12 as 12. An
    // out-of-range offset changes nothing.
    block[offset] = static_cast<Byte>(v < 0 ? v + 256 : v);
}

void toInstrumentForm(GlobalBlock& block) {
    for (const GlobalParameter& p : kParameters) {
        Byte& b = block[p.offset];
        // Only bytes in 128 - limit..127 move up by 128. For example, transpose byte 116 becomes
        // 244, and both read as -12.
        if (p.isSigned && b >= 128 - p.maximum && b <= 127)
            b = static_cast<Byte>(b + 128);
    }
}

const std::vector<std::string>& pedalAssignNames() {
    static const std::vector<std::string> names{"OFF",
                                                "Program Up",
                                                "Program dn",
                                                "Seq Start/Stop",
                                                "Seq Punch In/Out",
                                                "Effect 1 On/Off",
                                                "Effect 2 On/Off",
                                                "Volume",
                                                "VDF Cutoff",
                                                "Effect Control",
                                                "Data Entry"};
    return names;
}

const std::vector<std::string>& scaleTypeNames() {
    static const std::vector<std::string> names{"Equal Temp 1", "Equal Temp 2", "Pure Major", "Pure Minor",
                                                "User Scale"};
    return names;
}

const std::vector<std::string>& scaleKeyNames() {
    static const std::vector<std::string> names{"C",  "C#", "D",  "D#", "E",  "F",
                                                "F#", "G",  "G#", "A",  "A#", "B"};
    return names;
}

const std::vector<std::string>& damperPolarityNames() {
    static const std::vector<std::string> names{"DOWN", "UP"};
    return names;
}

std::string globalValueText(const GlobalBlock& block, std::size_t offset) {
    const int v = globalValue(block, offset);
    using namespace global_offset;
    switch (offset) {
    case kDamperPolarity:
        // Indexing stays in bounds because globalValue holds v to 0..maximum, and each list has
        // maximum + 1 entries: 2, 11, 5 and 12.
        return damperPolarityNames()[static_cast<std::size_t>(v)];
    case kAssignPedal1:
    case kAssignPedal2:
        return pedalAssignNames()[static_cast<std::size_t>(v)];
    case kScaleType:
        return scaleTypeNames()[static_cast<std::size_t>(v)];
    case kScaleKey:
        return scaleKeyNames()[static_cast<std::size_t>(v)];
    case kVelocityCurve:
    case kAfterTouchCurve:
        // Curves are stored as 0-7 and shown as 1-8.
        return std::to_string(v + 1);
    default:
        // Every other parameter is shown as a number, with "+" when positive and no sign for 0. An
        // offset past the block gives an empty string.
        return offset < kGlobalSize ? (v > 0 ? "+" : "") + std::to_string(v) : std::string();
    }
}

std::string masterTuneFrequency(int cents) {
    const int c = std::clamp(cents, -50, 50);
    char text[16];
    // For -1 cent, 440 x 2^(-1/1200) is about 439.75. The clamp keeps the text within
    // "427.47".."452.89", well inside 16 characters.
    std::snprintf(text, sizeof text, "%.2f", 440.0 * std::pow(2.0, c / 1200.0));
    return text;
}

bool isBlankGlobal(const GlobalBlock& block) {
    // All 21 bytes must be spaces; a block holding any other byte counts as received or loaded.
    return std::all_of(block.begin(), block.end(), [](Byte b) { return b == ' '; });
}

std::optional<GlobalBlock> globalFromFile(ByteView bytes) {
    // is01WMessage checks the function code and exact message size; byte 5 must also be 00.
    if (!is01WMessage(bytes, fn::kGlobal, kGlobalDump.messageSize()) || bytes[5] != 0x00)
        return std::nullopt;
    return decodeGlobal(bytes);
}

} // namespace quillon
