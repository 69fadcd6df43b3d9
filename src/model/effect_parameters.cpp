// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/effect_parameters.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace quillon {

namespace {

using F = SlotFormat;

// What one byte of a parameter area holds.
struct AreaByte {
    // Zero writes 0 and is skipped on reading. Constant writes `value` and is skipped on reading.
    // Slot is one byte, signed through kThreshold. Low and High are the two bytes of a 16-bit slot
    // value. Plus2 stores the slot value plus 2.
    enum Kind { Zero, Constant, Slot, Low, High, Plus2 } kind = Zero;
    int value = 0; // the constant, or the slot number
};

// `slots` describes each slot by its index. `area` says which slot, and in what form, each of the
// 8 raw area bytes carries.
struct TypeDef {
    std::array<EffectSlot, 8> slots;
    std::array<AreaByte, 8> area;
};

// "S0 Z L1 H1 P3 C4": slot 0, zero, slot 1 low and high, slot 3 plus 2, the constant 4.
std::array<AreaByte, 8> layout(const char* text) {
    std::array<AreaByte, 8> area{};
    std::istringstream in(text);
    std::string item;
    // At most 8 whitespace-separated items are read. Positions with no item keep the default Zero.
    for (std::size_t i = 0; i < 8 && in >> item; ++i) {
        // The number follows the letter; a bare letter such as "Z" gives 0.
        const int n = item.size() > 1 ? std::stoi(item.substr(1)) : 0;
        switch (item[0]) {
        case 'S':
            area[i] = {AreaByte::Slot, n};
            break;
        case 'L':
            area[i] = {AreaByte::Low, n};
            break;
        case 'H':
            area[i] = {AreaByte::High, n};
            break;
        case 'P':
            area[i] = {AreaByte::Plus2, n};
            break;
        case 'C':
            area[i] = {AreaByte::Constant, n};
            break;
        // Any letter other than S, L, H, P and C, including Z, makes a zero byte.
        default:
            area[i] = {AreaByte::Zero, 0};
        }
    }
    return area;
}

// One row of the type table: the slot index it fills, its label, its value range and how
// formatSlot shows it.
struct SlotText {
    int slot;
    const char* name;
    int minimum, maximum;
    F format;
};

// Each listed slot is marked used at its own index, which must lie within 0 to 7. Unlisted slots
// keep their default EffectSlot.
TypeDef type(std::initializer_list<SlotText> slots, const char* area) {
    TypeDef t;
    for (const SlotText& s : slots)
        t.slots[static_cast<std::size_t>(s.slot)] = {true, s.name, s.minimum, s.maximum, s.format};
    t.area = layout(area);
    return t;
}

// The balance, EQ low and EQ high slots shared by most types, always at slots 7, 5 and 6.
constexpr SlotText kBalance{7, " FX Balance", 0, 100, F::Balance};
constexpr SlotText kEqLow{5, " Equal Low (db)", -12, 12, F::Db};
constexpr SlotText kEqHigh{6, " Equal High (db)", -12, 12, F::Db};

// Index 0 is never assigned, so type 0 has default slots and an all-Zero area. Slot 7 (kBalance)
// is absent from most area strings because readEffectsBlock and writeEffectsBlock carry it in
// header bytes 3 and 4. The distortion delays are the exception: they keep slot 7 in the area.
std::array<TypeDef, kEffectTypeCount> buildTypes() {
    std::array<TypeDef, kEffectTypeCount>
        t; // every member has its default: no braces (clang 14 crashes on them here)
    // Types 1 to 3 allow a reverb time up to 97, and types 4 to 6 up to 47. The area puts slot 3
    // at byte 2 and slot 1 at byte 3.
    for (int k = 1; k <= 6; ++k)
        t[k] = type({{0, " Reverb Time (s)", 0, k <= 3 ? 97 : 47, F::ReverbTime},
                     {1, " Pre Delay (ms)", 0, 200, F::Ms},
                     {2, " E.R. Level", 0, 99, F::Number},
                     {3, " High Damp", 0, 99, F::Percent},
                     kEqLow,
                     kEqHigh,
                     kBalance},
                    "S0 Z S3 S1 S2 Z S6 S5");
    // Pre delay (slot 1) spans bytes 0 and 1 as a 16-bit value. The E.R. level here ranges 1 to
    // 10.
    for (int k = 7; k <= 9; ++k)
        t[k] = type({{0, " Reverb Time (s)", 0, 99, F::Number},
                     {1, " Pre Delay (ms)", 0, 200, F::Ms},
                     {2, " E.R. Level", 1, 10, F::Number},
                     {3, " High Damp", 0, 99, F::Percent},
                     kEqLow,
                     kEqHigh,
                     kBalance},
                    "L1 H1 S2 S0 S3 Z S5 S6");
    // Only slots 0 and 2 and the EQ sit in the area; bytes 2 to 5 are always written as 0.
    for (int k = 10; k <= 12; ++k)
        t[k] = type({{0, " E.R Time (ms)", 0, 70, F::EarlyReflection},
                     {2, " Pre Delay (ms)", 0, 200, F::Number},
                     kEqLow,
                     kEqHigh,
                     kBalance},
                    "S0 S2 Z Z Z Z S6 S5");
    // Delay times up to 500 need two bytes. 500 = 1 * 256 + 244, so the low byte is 244 and the
    // high byte is 1.
    for (int k = 13; k <= 14; ++k)
        t[k] = type({{0, " Time Left (ms)", 0, 500, F::Ms},
                     {1, " Time Right (ms)", 0, 500, F::Ms},
                     {2, " Feedback (%)", -99, 99, F::Percent},
                     {3, " High Damp (%)", 0, 99, F::Percent},
                     kEqLow,
                     kEqHigh,
                     kBalance},
                    "L0 H0 S2 S3 L1 H1 S6 S5");
    // Slot 3 (Dry/FX Balance) is not in the area. Type 15 is one whose slot 3 travels in a header
    // byte (secondBalanceInHeader).
    t[15] = type({{0, " Time Left (ms)", 0, 500, F::Ms},
                  {1, " Feedback L (%)", -99, 99, F::Percent},
                  {2, " High Damp L", 0, 99, F::Percent},
                  {3, " Dry/FX Balance", 0, 100, F::Balance},
                  {4, " Time Right (ms)", 0, 500, F::Ms},
                  {5, " Feedback R (%)", -99, 99, F::Percent},
                  {6, " High Damp R", 0, 99, F::Percent},
                  kBalance},
                 "L0 H0 S1 S2 L4 H4 S5 S6");
    for (int k = 16; k <= 18; ++k)
        t[k] = type({{0, " Delay Time 1", 0, 500, F::Ms},
                     {2, " Delay Time 2", 0, 500, F::Ms},
                     {3, " Feedback (%)", -99, 99, F::Percent},
                     kEqLow,
                     kEqHigh,
                     kBalance},
                    "L0 H0 L2 H2 S3 Z S5 S6");
    // Type 19 stores its wave form at byte 2 as value + 2, so TRI (1) becomes 3. Type 20 stores it
    // unchanged.
    for (int k = 19; k <= 20; ++k)
        t[k] = type({{0, " Time (ms)", 0, 200, F::Ms},
                     {1, " Mod Speed (Hz)", 0, 216, F::Rate},
                     {2, " Mod Depth", 0, 99, F::Number},
                     {3, " Wave Form", 0, 1, F::Wave},
                     kEqLow,
                     kEqHigh,
                     kBalance},
                    k == 19 ? "S2 S1 P3 Z S0 Z S6 S5" : "S2 S1 S3 Z S0 Z S6 S5");
    // The LFO shape at byte 4 may be negative. Position 4's threshold is 127, so byte 235 reads
    // back as -21.
    for (int k = 21; k <= 22; ++k)
        t[k] = type({{0, " Delay Time L", 0, 250, F::Ms},
                     {1, " Delay Time R", 0, 250, F::Ms},
                     {2, " Mod Speed", 0, 99, F::Number},
                     {3, " Mod Depth", 0, 99, F::Number},
                     {4, " LFO Shape", -21, 20, F::Shape},
                     kEqLow,
                     kEqHigh,
                     kBalance},
                    "S0 S1 S2 S3 S4 Z S5 S6");
    // No EQ slots, and byte 7 is always 0.
    t[23] = type({{0, " Delay Time L", 0, 500, F::Ms},
                  {1, " Delay Time R", 0, 500, F::Ms},
                  {3, " Mod Speed", 1, 99, F::Number},
                  {4, " Mod Depth", 0, 99, F::Number},
                  {5, " Filter Sp Pnt", 0, 18, F::Number},
                  kBalance},
                 "L0 H0 L1 H1 S3 S4 S5 Z");
    t[24] = type({{0, " Mod Depth", 0, 99, F::Number}, kEqLow, kEqHigh, kBalance}, "S0 Z Z Z Z Z S6 S5");
    // Resonance (slot 4) sits at byte 3, where the threshold is 99, so byte 157 reads as -99.
    for (int k = 25; k <= 27; ++k)
        t[k] = type({{0, " Delay Time", 0, 200, F::Ms},
                     {1, " Mod Depth", 0, 99, F::Number},
                     {2, " Mod Speed", 1, 99, F::Number},
                     {4, " Resonance", -99, 99, F::Number},
                     kEqLow,
                     kEqHigh,
                     kBalance},
                    "S0 S1 S2 S4 Z Z S5 S6");
    // Blend at byte 0 can be negative: byte 200 reads as -56.
    t[28] = type({{0, " Blend", -99, 99, F::Number},
                  {2, " Emphatic Point", 1, 10, F::Number},
                  kEqLow,
                  kEqHigh,
                  kBalance},
                 "S0 S2 Z Z Z Z S6 S5");
    t[29] = type({{0, " Harmonic Dens", 1, 99, F::Number},
                  {1, " Hot Spot", 1, 20, F::Number},
                  {2, " Stereo Width", 0, 99, F::Number},
                  {3, " Delay", 1, 99, F::Number},
                  kEqLow,
                  kEqHigh,
                  kBalance},
                 "S0 S1 S2 S3 Z Z S5 S6");
    // These types keep their EQ in slots 3 and 4 at bytes 6 and 7, and their output level (slot 5)
    // at byte 3. Drive can reach 111, above position 0's threshold of 99. Its minimum is 1,
    // though, so byte 111 stays 111.
    for (int k = 30; k <= 31; ++k)
        t[k] = type({{0, " Drive (Edge)", 1, 111, F::Number},
                     {1, " Hot Spot", 0, 99, F::Number},
                     {2, " Resonance", 0, 99, F::Number},
                     {3, " Equal Low (db)", -12, 12, F::Db},
                     {4, " Equal High (db)", -12, 12, F::Db},
                     {5, " Output Level", 0, 99, F::Number},
                     kBalance},
                    "S0 S1 S2 S5 Z Z S3 S4");
    // Type 32 stores the wave form at byte 2 as value + 2; type 33 stores it plain. Bytes 5 to 7
    // are always 0.
    for (int k = 32; k <= 33; ++k)
        t[k] = type({{0, " Manual", 0, 99, F::Number},
                     {1, " Mod Speed (Hz)", 0, 216, F::Rate},
                     {2, " Mod Depth", 0, 99, F::Number},
                     {3, " Feedback (%)", -99, 99, F::Percent},
                     {4, " Wave Form", 0, 1, F::Wave},
                     kBalance},
                    k == 32 ? "S2 S1 P4 S3 S0 Z Z Z" : "S2 S1 S4 S3 S0 Z Z Z");
    // Only the even slots are used, each at its own area byte.
    t[34] = type({{0, " Vibrato Depth", 0, 15, F::Number},
                  {2, " Acceleration", 1, 15, F::Number},
                  {4, " Speed Slow", 1, 99, F::Number},
                  {6, " Speed Fast", 1, 99, F::Number},
                  kBalance},
                 "S0 S2 S4 S6 Z Z Z Z");
    // Type 35 keeps slot 0 at byte 2 as value + 2. Shape (slot 1) at byte 3 is signed with
    // threshold 99.
    for (int k = 35; k <= 36; ++k)
        t[k] = type({{0, " Wave Form", k == 36 ? 1 : 0, k == 36 ? 0 : 1, F::Wave},
                     {1, " Shape", -99, 99, F::Number},
                     {2, " Mod Speed (Hz)", 0, 216, F::Rate},
                     {3, " Mod Depth", 0, 99, F::Number},
                     kEqLow,
                     kEqHigh,
                     kBalance},
                    k == 35 ? "S3 S2 P0 S1 Z Z S6 S5" : "S3 S2 S0 S1 Z Z S6 S5");
    // The gains sit at bytes 1, 3 and 6 with thresholds 127, 99 and 99. In every case -12 is byte
    // 244.
    t[37] = type({{0, " Frequency Low", 0, 29, F::Number},
                  {1, " Gain Low (db)", -12, 12, F::Db},
                  {2, " Frequency Mid", 0, 99, F::Number},
                  {3, " Gain Mid (db)", -12, 12, F::Db},
                  {4, " Width Middle", 0, 99, F::Number},
                  {5, " Frequency High", 0, 29, F::Number},
                  {6, " Gain High (db)", -12, 12, F::Db},
                  kBalance},
                 "S0 S1 S2 S3 S4 S5 S6 Z");
    // For type 38, slot 4 is shown through TwoMs, so 225 reads "450 ms"; type 39 shows the plain
    // value.
    for (int k = 38; k <= 39; ++k)
        t[k] = type({{0, " Delay Time", 0, 50, F::Ms},
                     {1, " Feedback", -99, 99, F::Percent},
                     {2, " Mod Speed (Hz)", 0, 99, F::Number},
                     {3, " Mod Depth", 0, 99, F::Number},
                     {4, " Delay Time", 0, 225, k == 38 ? F::TwoMs : F::Ms},
                     {5, " Feedback", -99, 99, F::Percent},
                     kBalance},
                    "S0 S2 S3 S1 S4 S5 Z Z");
    // Slot 3 (the delay's balance) is absent from the area because it travels in a header byte for
    // types 40 to 47.
    for (int k = 40; k <= 41; ++k)
        t[k] = type({{0, " Delay Time", 0, 500, F::Ms},
                     {1, " Feedback", -99, 99, F::Percent},
                     {2, " High Damp (%)", 0, 99, F::Percent},
                     {3, k == 40 ? " FX Balance" : " FX Balance Dly", 0, 100, F::Balance},
                     {4, " Reverb Time (s)", 0, k == 40 ? 97 : 47, F::ReverbTime},
                     {5, " Pre Delay", 0, 150, F::Ms},
                     {6, " High Damp (%)", 0, 99, F::Percent},
                     kBalance},
                    "L0 H0 S1 S2 S4 Z S6 S5");
    // Slot 3 comes from header byte 2 and slot 7 from header byte 3 when this is FX 1.
    t[42] = type({{0, " Delay Time", 0, 500, F::Ms},
                  {1, " Feedback", -99, 99, F::Percent},
                  {2, " High Damp (%)", 0, 99, F::Percent},
                  {3, " FX Balance Dly", 0, 100, F::Balance},
                  {4, " Mod Speed (Hz)", 0, 216, F::Rate},
                  {5, " Mod Depth", 0, 99, F::Number},
                  {6, " Wave Form", 0, 1, F::Wave},
                  {7, " FX Balance Chr", 0, 100, F::Balance}},
                 "L0 H0 S1 S2 S5 S4 S6 Z");
    // Type 43 always writes the constant 4 at byte 6, and reading skips that byte. Its slot 6 is
    // at byte 7, where the threshold is 150, so byte 157 still reads as -99.
    for (int k : {43, 46})
        t[k] = type({{0, " Delay Time", 0, 500, F::Ms},
                     {1, " Feedback", -99, 99, F::Percent},
                     {2, " High Damp (%)", 0, 99, F::Percent},
                     {3, " FX Balance", 0, 100, F::Balance},
                     {4, " Mod Speed (Hz)", 0, 216, F::Rate},
                     {5, " Mod Depth", 0, 99, F::Number},
                     {6, " Feedback", -99, 99, F::Percent},
                     kBalance},
                    k == 43 ? "L0 H0 S1 S2 S5 S4 C4 S6" : "L0 H0 S1 S2 S5 S4 S6 Z");
    // The distortion delays keep slot 7 (Distortion) in the area at byte 6, while their balance
    // slot 3 is carried in a header byte.
    for (int k = 44; k <= 45; ++k)
        t[k] = type({{0, " Delay Time", 0, 500, F::Ms},
                     {1, " Feedback", -99, 99, F::Percent},
                     {3, " FX Balance", 0, 100, F::Balance},
                     {4, " Drive", 0, 111, F::Number},
                     {5, " Hot Spot", 1, 99, F::Number},
                     {6, " Resonance", 0, 99, F::Number},
                     {7, " Distortion", 1, 99, F::Number}},
                    "L0 H0 S1 S4 S5 S6 S7 Z");
    t[47] = type({{0, " Delay Time", 0, 500, F::Ms},
                  {1, " Feedback", -99, 99, F::Percent},
                  {3, " FX Balance", 0, 100, F::Balance},
                  {4, " Acceleration", 1, 15, F::Number},
                  {5, " Speed Slow", 1, 99, F::Number},
                  {6, " Speed Fast", 1, 99, F::Number},
                  kBalance},
                 "L0 H0 S1 S4 S5 S6 Z Z");
    return t;
}

// Built once, on the first call, and shared by every later call.
const std::array<TypeDef, kEffectTypeCount>& types() {
    static const auto table = buildTypes();
    return table;
}

// Raw default area bytes per type, in the same form readArea takes. Each row follows that type's
// layout. Row 0 is all zero.
constexpr std::array<std::array<Byte, 8>, kEffectTypeCount> kDefaults{{
    {0, 0, 0, 0, 0, 0, 0, 0},        {30, 0, 30, 60, 62, 0, 0, 252},   {26, 0, 32, 40, 46, 0, 254, 255},
    {36, 0, 40, 120, 46, 0, 254, 0}, {9, 0, 20, 10, 75, 0, 254, 3},    {21, 0, 25, 45, 60, 0, 4, 2},
    {18, 0, 20, 20, 60, 0, 0, 3},    {50, 0, 1, 60, 30, 0, 255, 255},  {60, 0, 10, 40, 20, 0, 2, 6},
    {0, 0, 5, 50, 30, 0, 3, 4},      {12, 15, 0, 0, 0, 0, 251, 3},     {10, 20, 0, 0, 0, 0, 0, 0},
    {9, 10, 0, 0, 0, 0, 0, 0},       {250, 0, 216, 30, 4, 1, 0, 0},    {180, 0, 80, 10, 104, 1, 0, 0},
    {250, 0, 50, 10, 4, 1, 50, 10},  {44, 1, 144, 1, 50, 0, 0, 0},     {11, 1, 144, 1, 50, 0, 0, 0},
    {44, 1, 144, 1, 50, 0, 0, 0},    {60, 9, 3, 0, 10, 0, 0, 0},       {40, 36, 0, 0, 5, 0, 0, 0},
    {11, 23, 33, 50, 245, 0, 0, 0},  {11, 23, 33, 50, 245, 0, 0, 0},   {22, 0, 46, 0, 35, 99, 1, 0},
    {80, 0, 0, 0, 0, 0, 0, 0},       {5, 99, 20, 171, 0, 0, 0, 0},     {10, 99, 20, 85, 0, 0, 0, 0},
    {50, 99, 50, 85, 0, 0, 3, 3},    {50, 5, 0, 0, 0, 0, 0, 4},        {80, 1, 50, 25, 0, 0, 1, 1},
    {111, 5, 80, 10, 0, 0, 2, 244},  {50, 45, 0, 20, 0, 0, 3, 253},    {60, 22, 2, 181, 99, 0, 0, 0},
    {69, 18, 1, 87, 99, 0, 0, 0},    {9, 4, 25, 70, 0, 0, 0, 0},       {80, 52, 2, 99, 0, 0, 0, 0},
    {63, 109, 1, 0, 0, 0, 0, 0},     {12, 12, 8, 12, 50, 20, 12, 0},   {11, 30, 50, 10, 55, 246, 0, 0},
    {0, 10, 50, 166, 200, 60, 0, 0}, {250, 0, 50, 10, 33, 0, 40, 55},  {250, 0, 50, 10, 13, 0, 30, 30},
    {250, 0, 50, 10, 60, 9, 1, 0},   {250, 0, 50, 10, 70, 5, 4, 181},  {250, 0, 40, 111, 50, 75, 5, 0},
    {250, 0, 40, 50, 90, 0, 15, 0},  {250, 0, 50, 10, 60, 22, 181, 0}, {250, 0, 40, 4, 25, 70, 0, 0},
}};

// Bytes above this, at each area position, are negative values of slots that can be negative.
constexpr int kThreshold[8] = {99, 127, 127, 99, 127, 99, 99, 150};

// Only indexes into the type tables count as valid.
bool valid(int type) {
    return type >= 0 && type < kEffectTypeCount;
}
// Types whose slot 3 is carried in a header byte instead of the area.
bool secondBalanceInHeader(int type) {
    return type == 15 || (type >= 40 && type <= 47);
}
// Types 44 and 45, for which the other header byte of the effect is written as 100.
bool distortionDelay(int type) {
    return type == 44 || type == 45;
}

// An unknown type leaves `fx` untouched. Slots the layout does not name keep whatever values `fx`
// already held.
void readArea(EffectValues& fx, const Byte* area) {
    if (!valid(fx.type))
        return;
    const TypeDef& t = types()[static_cast<std::size_t>(fx.type)];
    for (std::size_t i = 0; i < 8; ++i) {
        const AreaByte& a = t.area[i];
        const auto k = static_cast<std::size_t>(a.value);
        const int b = area[i];
        switch (a.kind) {
        case AreaByte::Slot:
            // A byte is read as negative only for a slot whose minimum is below 0 and only above
            // that position's threshold. For example, byte 244 becomes -12.
            fx.slotValues[k] = t.slots[k].minimum < 0 && b > kThreshold[i] ? b - 256 : b;
            break;
        case AreaByte::Low:
            // Low replaces the bottom 8 bits and High the bits above them, so the order of the two
            // bytes in the layout does not matter. Bytes 244 and 1 give 500.
            fx.slotValues[k] = (fx.slotValues[k] & ~0xFF) | b;
            break;
        case AreaByte::High:
            fx.slotValues[k] = (fx.slotValues[k] & 0xFF) | (b << 8);
            break;
        case AreaByte::Plus2:
            // Plus2 bytes hold value + 2, so byte 3 reads as 1.
            fx.slotValues[k] = b - 2;
            break;
        default:
            break;
        }
    }
}

void writeArea(const EffectValues& fx, Byte* area) {
    // All 8 bytes are cleared first, so an unknown type writes zeros, and Zero positions need no
    // case of their own.
    std::fill(area, area + 8, Byte{0});
    if (!valid(fx.type))
        return;
    const TypeDef& t = types()[static_cast<std::size_t>(fx.type)];
    for (std::size_t i = 0; i < 8; ++i) {
        const AreaByte& a = t.area[i];
        // A slot value is read only for slot-based kinds; Constant writes its own `value`.
        const int v = a.kind == AreaByte::Zero || a.kind == AreaByte::Constant
                          ? 0
                          : fx.slotValues[static_cast<std::size_t>(a.value)];
        switch (a.kind) {
        case AreaByte::Slot:
            // Negative values go out as two's complement bytes: -12 becomes 244.
            area[i] = static_cast<Byte>(v < 0 ? v + 256 : v);
            break;
        case AreaByte::Low:
            area[i] = static_cast<Byte>(v & 0xFF);
            break;
        case AreaByte::High:
            // For 500 the high byte is 500 >> 8 = 1.
            area[i] = static_cast<Byte>((v >> 8) & 0xFF);
            break;
        case AreaByte::Plus2:
            area[i] = static_cast<Byte>(v + 2);
            break;
        case AreaByte::Constant:
            area[i] = static_cast<Byte>(a.value);
            break;
        case AreaByte::Zero:
            break;
        }
    }
}

// Byte 0 means OFF (-1); any other byte b gives the position 101 - b. So byte 101 is 0 (LEFT),
// byte 1 is 100 (RIGHT) and byte 51 is 50. routingByte reverses this.
int routingFrom(Byte b) {
    return b == 0 ? -1 : 101 - b;
}
Byte routingByte(int position) {
    return static_cast<Byte>(position < 0 ? 0 : 101 - position);
}

} // namespace

// An unknown type gets a shared array of default slots, so callers can index it without a check.
const std::array<EffectSlot, 8>& effectSlots(int type) {
    static const std::array<EffectSlot, 8> none{};
    return valid(type) ? types()[static_cast<std::size_t>(type)].slots : none;
}

// An unknown type gets a shared all-zero area.
const std::array<Byte, 8>& effectDefaultArea(int type) {
    static const std::array<Byte, 8> zero{};
    return valid(type) ? kDefaults[static_cast<std::size_t>(type)] : zero;
}

// Each used slot starts at its minimum and each unused slot at 0. The type's default area then
// overwrites the slots it names. A slot outside the area, such as balance slot 7 of most types,
// keeps its minimum. For an unknown type, `type` is still stored but readArea changes nothing.
void setupEffectType(EffectValues& fx, int type) {
    fx.type = type;
    const auto& slots = effectSlots(type);
    for (std::size_t k = 0; k < 8; ++k)
        fx.slotValues[k] = slots[k].used ? slots[k].minimum : 0;
    readArea(fx, effectDefaultArea(type).data());
}

EffectsEdit readEffectsBlock(const EffectsBlock& b) {
    EffectsEdit e;
    // Byte 8 holds FX 1's switch in bit 0, FX 2's in bit 2 and the placement in bits 4 and 5. For
    // example, 0x2F turns both on with placement 2. A placement of 3 is read as 0.
    e.fx[0].on = b[8] & 1;
    e.fx[1].on = (b[8] >> 2) & 1;
    e.placement = (b[8] >> 4) & 3;
    if (e.placement > 2)
        e.placement = 0;
    for (std::size_t f = 0; f < 2; ++f) {
        EffectValues& fx = e.fx[f];
        fx.type = b[f];
        // The two areas start at bytes 9 and 19. Modulation source and intensity follow each area
        // at 17/18 and 27/28.
        readArea(fx, b.data() + (f == 0 ? 9 : 19));
        fx.modSource = b[f == 0 ? 17 : 27];
        const int intensity = b[f == 0 ? 18 : 28];
        // Intensity bytes above 99 are negative, so 200 becomes -56.
        fx.modIntensity = intensity > 99 ? intensity - 256 : intensity;
        // Routing for FX 1 is byte 6 and for FX 2 byte 7.
        fx.routing = routingFrom(b[6 + f]);
    }
    EffectValues& fx1 = e.fx[0];
    EffectValues& fx2 = e.fx[1];
    // The header bytes are applied after the areas, so they overwrite slots 3 and 7. For a
    // distortion delay as FX 1, slot 3 comes from byte 2, slot 7 keeps its area value and byte 3
    // is ignored. Header bytes get no sign conversion.
    if (secondBalanceInHeader(fx1.type))
        fx1.slotValues[3] = b[2];
    if (!distortionDelay(fx1.type))
        fx1.slotValues[7] = b[3];
    // For FX 2 a distortion delay takes slot 3 from byte 4 and ignores byte 5. The other
    // header-balance types take slot 3 from byte 5 and balance from byte 4.
    if (distortionDelay(fx2.type))
        fx2.slotValues[3] = b[4];
    else
        fx2.slotValues[7] = b[4];
    if (secondBalanceInHeader(fx2.type) && !distortionDelay(fx2.type))
        fx2.slotValues[3] = b[5];
    return e;
}

EffectsBlock writeEffectsBlock(const EffectsEdit& e) {
    // Starts from all zeros, so any byte not set below goes out as 0.
    EffectsBlock b{};
    const EffectValues& fx1 = e.fx[0];
    const EffectValues& fx2 = e.fx[1];
    b[0] = static_cast<Byte>(fx1.type);
    b[1] = static_cast<Byte>(fx2.type);
    writeArea(fx1, b.data() + 9);
    writeArea(fx2, b.data() + 19);
    // An effect of type 0 has no balance.
    const int balance1 = fx1.type == 0 ? 0 : fx1.slotValues[7];
    const int balance2 = fx2.type == 0 ? 0 : fx2.slotValues[7];
    // Mirrors readEffectsBlock. Byte 2 carries FX 1's slot 3 for the header-balance types and its
    // balance otherwise. Byte 3 is the balance, or 100 for a distortion delay.
    b[2] = static_cast<Byte>(secondBalanceInHeader(fx1.type) ? fx1.slotValues[3] : balance1);
    b[3] = static_cast<Byte>(distortionDelay(fx1.type) ? 100 : balance1);
    // Byte 4 carries FX 2's slot 3 for a distortion delay and its balance otherwise. Byte 5 is 100
    // for a distortion delay, slot 3 for the other header-balance types, and the balance for the
    // rest.
    b[4] = static_cast<Byte>(distortionDelay(fx2.type) ? fx2.slotValues[3] : balance2);
    b[5] = static_cast<Byte>(distortionDelay(fx2.type)         ? 100
                             : secondBalanceInHeader(fx2.type) ? fx2.slotValues[3]
                                                               : balance2);
    b[6] = routingByte(fx1.routing);
    b[7] = routingByte(fx2.routing);
    // Each switch is written into both bits of its pair (3 or 12), and the placement into bits 4
    // and 5. For example, placement 1 with only FX 1 on gives 16 + 3 = 19.
    b[8] = static_cast<Byte>(e.placement * 16 + 3 * (fx1.on & 1) + 12 * (fx2.on & 1));
    b[17] = static_cast<Byte>(fx1.modSource);
    // -56 goes out as 200, which readEffectsBlock reads back as -56 because it is above 99.
    b[18] = static_cast<Byte>(fx1.modIntensity < 0 ? fx1.modIntensity + 256 : fx1.modIntensity);
    b[27] = static_cast<Byte>(fx2.modSource);
    b[28] = static_cast<Byte>(fx2.modIntensity < 0 ? fx2.modIntensity + 256 : fx2.modIntensity);
    return b;
}

// -1 gives OFF, 0 LEFT, 100 or more RIGHT, and 30 gives "30/70".
std::string routingText(int p) {
    if (p < 0)
        return "OFF";
    if (p == 0)
        return "LEFT";
    if (p >= 100)
        return "RIGHT";
    return std::to_string(p) + "/" + std::to_string(100 - p);
}

// Empty for a slot outside 0 to 7 or one the type does not use. Otherwise the slot's format
// decides the text.
std::string formatSlot(const NameTables& tables, int type, int slot, int v) {
    const auto& slots = effectSlots(type);
    if (slot < 0 || slot > 7 || !slots[static_cast<std::size_t>(slot)].used)
        return {};
    char text[32];
    switch (slots[static_cast<std::size_t>(slot)].format) {
    case F::Ms:
        return std::to_string(v) + " ms";
    case F::TwoMs:
        return std::to_string(2 * v) + " ms";
    case F::Percent:
        return std::to_string(v) + " %";
    case F::Db:
        return std::to_string(v) + " dB";
    case F::Balance:
        // 0 or less shows DRY and 100 WET, and 30 shows "30/70".
        return v <= 0 ? "DRY" : v == 100 ? "WET" : std::to_string(v) + "/" + std::to_string(100 - v);
    case F::Wave:
        return v != 0 ? "TRI" : "SIN";
    case F::ReverbTime:
        // The value is offset by 2 and shown in tenths: 18 gives "2.0" and 25 gives "2.7".
        std::snprintf(text, sizeof text, "%d.%d", (v + 2) / 10, (v + 2) % 10);
        return text;
    case F::EarlyReflection:
        // 7 gives 170 ms.
        return std::to_string(v * 10 + 100) + " ms";
    case F::Rate:
        return lookup(tables.effectModRates, v);
    case F::Shape:
        return effectModWaveformName(tables, v);
    case F::Number:
        break;
    }
    return std::to_string(v);
}

std::string effectTypeText(int type) {
    static constexpr const char* kNames[kEffectTypeCount] = {"No Effect",
                                                             "Hall",
                                                             "Ensemble Hall",
                                                             "Concert Hall",
                                                             "Room",
                                                             "Large Room",
                                                             "Live Stage",
                                                             "Wet Plate",
                                                             "Dry Plate",
                                                             "Spring Rev",
                                                             "Early Reflect 1",
                                                             "Early Reflect 2",
                                                             "Early Reflect 3",
                                                             "Stereo Delay",
                                                             "Cross Delay",
                                                             "Dual Delay",
                                                             "Multi-Tap 1",
                                                             "Multi-Tap 2",
                                                             "Multi-Tap 3",
                                                             "Chorus 1",
                                                             "Chorus 2",
                                                             "Quad Chorus",
                                                             "Xover Chorus",
                                                             "Harmonic Chorus",
                                                             "Symphonic Ens",
                                                             "Flanger 1",
                                                             "Flanger 2",
                                                             "Xover Flanger",
                                                             "Exciter",
                                                             "Enhancer",
                                                             "Distortion",
                                                             "Over Drive",
                                                             "Phaser 1",
                                                             "Phaser 2",
                                                             "Rotary Spkr",
                                                             "Auto Pan",
                                                             "Tremolo",
                                                             "Parametric EQ",
                                                             "Chorus/Delay",
                                                             "Flanger/Delay",
                                                             "Delay/Hall",
                                                             "Delay/Room",
                                                             "Delay/Chorus",
                                                             "Delay/Flanger",
                                                             "Delay/Distor",
                                                             "Delay/OverDr",
                                                             "Delay/Phaser",
                                                             "Delay/RotSpkr"};
    // The number comes first, so 13 gives "13 Stereo Delay"; an unknown type gives an empty
    // string.
    return valid(type) ? std::to_string(type) + " " + kNames[type] : std::string();
}

// The rule works both ways: a pair is refused only when one side is 24 and the other is
// modulating. Since 24 lies within 19 to 27, 24 with 24 is refused, while 24 with 28 is allowed.
bool forbiddenEffectPair(int type, int other) {
    auto modulating = [](int t) {
        return (t >= 19 && t <= 27) || (t >= 32 && t <= 36) || t == 38 || t == 39 || t == 42 || t == 43 ||
               t == 46 || t == 47;
    };
    return (type == 24 && modulating(other)) || (other == 24 && modulating(type));
}

// The trailing spaces are part of each label. Every type not named here, 24 and 29 among them,
// gets the FX Balance label.
std::string dynamicModulationLabel(int type) {
    if (type == 0 || type == 34)
        return "Dynamic Modulation      ";
    if ((type >= 21 && type <= 23) || (type >= 25 && type <= 27) || type == 32 || type == 33)
        return "Dynamic Modulation - Modul Speed      ";
    if (type == 30 || type == 31)
        return "Dynamic Modulation - Hot Spot      ";
    if (type == 37)
        return "Dynamic Modulation - Freq Middle      ";
    return "Dynamic Modulation - FX Balance      ";
}

// The description is padded or cut to exactly 80 characters and followed by the raw block bytes.
// That makes 109 characters, the size parseEffectClipboardText expects, with the block starting at
// offset 80, where effectClipboardBlock reads it.
std::string effectClipboard(const EffectsEdit& edit, const NameTables& tables) {
    std::string description = lookup(tables.effectPlacement, edit.placement) +
                              "   FX1:" + effectTypeText(edit.fx[0].type) +
                              "  -  FX2:" + effectTypeText(edit.fx[1].type);
    description.resize(80, ' ');
    const EffectsBlock block = writeEffectsBlock(edit);
    return description + std::string(block.begin(), block.end());
}

// Each character becomes its unsigned byte value, left-aligned in three columns. 'A' gives "65 "
// and 200 gives "200", so a 109-character clipboard becomes 330 characters after "EFX".
std::string effectClipboardText(const std::string& clipboard) {
    std::string text = "EFX";
    char field[8];
    for (const char c : clipboard) {
        std::snprintf(field, sizeof field, "%-3u", static_cast<unsigned>(static_cast<unsigned char>(c)));
        text += field;
    }
    return text;
}

std::optional<std::string> parseEffectClipboardText(const std::string& text) {
    // Exactly 3 + 3 * 109 characters starting with EFX are required. Each three-character field is
    // read by atoi, which stops at the padding spaces, so "65 " gives 65. The result is then
    // masked to a byte.
    if (text.size() != 3 + 3 * 109 || text.compare(0, 3, "EFX") != 0)
        return std::nullopt;
    std::string clipboard;
    for (std::size_t i = 0; i < 109; ++i)
        clipboard.push_back(static_cast<char>(std::atoi(text.substr(3 + 3 * i, 3).c_str()) & 0xFF));
    return clipboard;
}

std::optional<EffectsBlock> effectClipboardBlock(const std::string& clipboard) {
    // At least 109 characters are required. The block is copied from offset 80.
    if (clipboard.size() < 109)
        return std::nullopt;
    EffectsBlock block;
    for (std::size_t i = 0; i < kEffectsSize; ++i)
        block[i] = static_cast<Byte>(clipboard[80 + i]);
    return block;
}

// Only fields that differ produce a change, FX 1's before FX 2's, so equal edits give an empty
// list. Effect i uses group 3i for its type, switch (4), source (5) and intensity (7), and group
// 3i + 1 for slot k. A change of FX 2's slot 2 is therefore effectParameterChange(4, 2, v).
// Routing and placement use group 8.
std::vector<ParameterChange> effectChangesBetween(const EffectsEdit& from, const EffectsEdit& to) {
    std::vector<ParameterChange> changes;
    for (int i = 0; i < 2; ++i) {
        const EffectValues& a = from.fx[static_cast<std::size_t>(i)];
        const EffectValues& b = to.fx[static_cast<std::size_t>(i)];
        if (a.type != b.type)
            changes.push_back(effectParameterChange(3 * i, 0, b.type));
        for (std::size_t k = 0; k < 8; ++k)
            if (a.slotValues[k] != b.slotValues[k])
                changes.push_back(effectParameterChange(1 + 3 * i, static_cast<int>(k), b.slotValues[k]));
        if (a.on != b.on)
            changes.push_back(effectParameterChange(3 * i, 4, b.on));
        if (a.modSource != b.modSource)
            changes.push_back(effectParameterChange(3 * i, 5, b.modSource));
        if (a.modIntensity != b.modIntensity)
            changes.push_back(effectParameterChange(3 * i, 7, b.modIntensity));
        if (a.routing != b.routing)
            changes.push_back(effectParameterChange(8, i == 0 ? 3 : 5, b.routing));
    }
    if (from.placement != to.placement)
        changes.push_back(effectParameterChange(8, 0, to.placement));
    return changes;
}

// A value of 0 or more is split into its low 7 bits and the next 7, so 500 gives 116 and 3. A
// negative value gives v + 128 and then 127, so -12 gives 116 and 127.
ParameterChange effectParameterChange(int group, int parameter, int v) {
    const auto group7 = static_cast<Byte>(group & 0x7F), parameter7 = static_cast<Byte>(parameter & 0x7F);
    if (v < 0)
        return {0x08, group7, parameter7, static_cast<Byte>((v + 128) & 0x7F), 127};
    return {0x08, group7, parameter7, static_cast<Byte>(v % 128), static_cast<Byte>((v / 128) & 0x7F)};
}

EffectsBlock keepUnknownEffects(const EffectsBlock& stored, EffectsBlock edited) {
    for (std::size_t f = 0; f < 2; ++f) {
        // An effect is restored only when both the stored and the edited type are unknown. If
        // either is known, the edit stands unchanged.
        if (valid(stored[f]) || valid(edited[f]))
            continue;
        // Neither the stored type nor the edit names a known type: the type byte, the parameter area and
        // the effect's two header bytes stay exactly as they came, for whatever wrote them.
        edited[f] = stored[f];
        // Effect 0 uses area bytes 9 to 16 and header bytes 2 and 3; effect 1 uses area bytes 19
        // to 26 and header bytes 4 and 5. Routing, modulation and switch bytes still come from the
        // edit.
        const std::size_t area = f == 0 ? 9 : 19, header = f == 0 ? 2 : 4;
        std::copy_n(stored.begin() + static_cast<std::ptrdiff_t>(area), 8,
                    edited.begin() + static_cast<std::ptrdiff_t>(area));
        std::copy_n(stored.begin() + static_cast<std::ptrdiff_t>(header), 2,
                    edited.begin() + static_cast<std::ptrdiff_t>(header));
    }
    return edited;
}

} // namespace quillon
