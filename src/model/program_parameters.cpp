// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/program_parameters.h"

#include <algorithm>
#include <array>

namespace quillon {

namespace {

using Enc = ParameterEncoding;

// An address byte as base + perOscillator x o (o = 0 for OSC 1, 1 for OSC 2).
struct AddressByte {
    // Used as is for OSC 1 (o = 0). For OSC 2, perOscillator is added once, so addr(2, 1) gives 2
    // for OSC 1 and 3 for OSC 2, and addr(2, 2) gives 2 and 4.
    Byte base;
    Byte perOscillator;
};

// Where a parameter lives and how it travels.
struct Field {
    // The editor's parameter number. findField returns the first entry with it, so each number
    // appears once per table; 60 and 61 differ only in how byte 42 is read.
    int index;
    const char* name;
    int offset;    // common: from the record's start; oscillator: from the oscillator block
    // Ignored when bits is 8: fieldRaw and withField then take or replace the whole byte.
    int shift;     // first bit of the field
    int bits;      // width; 8 for a whole byte
    // Read by signedFrom as a two's complement byte: with 100, stored 157 shows 157 - 256 = -99;
    // with 51, stored 206 shows -50.
    int threshold; // signed fields: bytes from here on are negative; 0 for unsigned
    // Chooses how encodeUnmasked turns the stored byte into the message's low and high bytes.
    Enc encoding;
    // The three address bytes of the parameter-change message, resolved for one oscillator by
    // addressOf. programParameterAddressed maps a message back to its parameter by matching all
    // three.
    AddressByte a1, a2, a3;
    // Reported through ParameterInfo. setProgramParameter does not clamp to them, except the
    // wave-shaping table, which it clamps to 0-63.
    int minimum, maximum;
};

// Narrows both numbers to Byte at compile time, so the tables can be written with plain ints.
constexpr AddressByte addr(int base, int perOscillator = 0) {
    return {static_cast<Byte>(base), static_cast<Byte>(perOscillator)};
}

// Common parameters (program bytes 10-39).
constexpr Field kCommon[] = {
    {0, "Oscillator Mode", 10, 0, 8, 0, Enc::Value, addr(0), addr(0), addr(0), 0, 2},
    {1, "Assign", 11, 0, 1, 0, Enc::Value, addr(0), addr(1), addr(0), 0, 1},
    {2, "Hold", 11, 1, 7, 0, Enc::Value, addr(0), addr(1), addr(4), 0, 1},
    {7, "Interval", 18, 0, 8, 13, Enc::Signed, addr(0), addr(4), addr(0), -12, 12},
    {8, "Detune", 19, 0, 8, 51, Enc::Signed, addr(0), addr(4), addr(3), -50, 50},
    {9, "Delay", 20, 0, 8, 0, Enc::Value, addr(0), addr(4), addr(5), 0, 99},
    {10, "Pitch EG Start Level", 21, 0, 8, 100, Enc::Signed, addr(0), addr(5), addr(0), -99, 99},
    {11, "Pitch EG Attack Time", 22, 0, 8, 0, Enc::Value, addr(0), addr(5), addr(1), 0, 99},
    {12, "Pitch EG Attack Level", 23, 0, 8, 100, Enc::Signed, addr(0), addr(5), addr(2), -99, 99},
    {13, "Pitch EG Decay Time", 24, 0, 8, 0, Enc::Value, addr(0), addr(5), addr(3), 0, 99},
    {14, "Pitch EG Release Time", 25, 0, 8, 0, Enc::Value, addr(0), addr(5), addr(4), 0, 99},
    {15, "Pitch EG Release Level", 26, 0, 8, 100, Enc::Signed, addr(0), addr(5), addr(5), -99, 99},
    {16, "Pitch EG Time Velocity", 27, 0, 8, 100, Enc::Signed, addr(0), addr(5), addr(7), -99, 99},
    {17, "Pitch EG Level Velocity", 28, 0, 8, 100, Enc::Signed, addr(0), addr(5), addr(6), -99, 99},
    {18, "VDF MG Waveform", 29, 0, 3, 0, Enc::Value, addr(7), addr(3), addr(0), 0, 4},
    {19, "VDF MG Oscillator", 29, 5, 2, 0, Enc::Value, addr(7), addr(4), addr(0), 0, 3},
    {20, "VDF MG Key Sync", 29, 7, 1, 0, Enc::Value, addr(7), addr(4), addr(7), 0, 1},
    {21, "VDF MG Frequency", 30, 0, 8, 0, Enc::Value, addr(7), addr(3), addr(3), 0, 99},
    {22, "VDF MG Delay", 31, 0, 8, 0, Enc::Value, addr(7), addr(3), addr(6), 0, 99},
    {23, "VDF MG Intensity", 32, 0, 8, 0, Enc::Value, addr(7), addr(3), addr(5), 0, 99},
    {24, "After Touch Pitch Bend", 33, 0, 8, 13, Enc::Signed, addr(6), addr(0), addr(4), -12, 12},
    {25, "After Touch VDF Cutoff", 34, 0, 8, 100, Enc::Signed, addr(7), addr(0), addr(4), -99, 99},
    {26, "After Touch VDF MG", 35, 0, 8, 0, Enc::Value, addr(7), addr(4), addr(5), 0, 99},
    {27, "After Touch VDA Amplitude", 36, 0, 8, 100, Enc::Signed, addr(7), addr(1), addr(0), -99, 99},
    {28, "Joystick Pitch Bend", 37, 0, 8, 13, Enc::Signed, addr(6), addr(0), addr(0), -12, 12},
    {29, "Joystick VDF Sweep", 38, 0, 8, 100, Enc::Signed, addr(7), addr(0), addr(0), -99, 99},
    {30, "Joystick VDF MG", 39, 0, 8, 0, Enc::Value, addr(7), addr(4), addr(6), 0, 99},
};

// Oscillator parameters: offsets from the oscillator block (40 for OSC 1, 91 for OSC 2); the stage
// switches, multisound and octave are handled by their own rules below.
constexpr Field kOscillator[] = {
    {0, "Pitch EG Intensity", 0, 0, 8, 100, Enc::Signed, addr(0), addr(2, 1), addr(5), -99, 99},
    {1, "Pitch MG Waveform", 1, 0, 3, 0, Enc::Value, addr(6), addr(2, 2), addr(0), 0, 5},
    {2, "Pitch MG Key Sync", 1, 7, 1, 0, Enc::Value, addr(6), addr(3, 2), addr(7), 0, 1},
    {3, "Pitch MG Frequency", 2, 0, 8, 0, Enc::Value, addr(6), addr(2, 2), addr(3), 0, 99},
    {4, "Pitch MG Delay", 3, 0, 8, 0, Enc::Value, addr(6), addr(2, 2), addr(6), 0, 99},
    {5, "Pitch MG Fade In", 4, 0, 8, 0, Enc::Value, addr(6), addr(2, 2), addr(7), 0, 99},
    {6, "Pitch MG Intensity", 5, 0, 8, 0, Enc::Value, addr(6), addr(2, 2), addr(5), 0, 99},
    {7, "Pitch MG Keyboard Track", 6, 0, 8, 100, Enc::Signed, addr(6), addr(3, 2), addr(1), -99, 99},
    {8, "Pitch MG After Touch", 7, 0, 8, 0, Enc::Value, addr(6), addr(3, 2), addr(5), 0, 99},
    {9, "Pitch MG Joystick", 8, 0, 8, 0, Enc::Value, addr(6), addr(3, 2), addr(6), 0, 99},
    {10, "Pitch MG Frequency Mod", 9, 0, 8, 0, Enc::Value, addr(6), addr(3, 2), addr(3), 0, 9},
    {11, "VDF Cutoff", 10, 0, 8, 0, Enc::Value, addr(2, 1), addr(0), addr(0), 0, 99},
    {12, "VDF Keyboard Track Key", 11, 0, 8, 0, Enc::Wide, addr(2, 1), addr(1), addr(4), 0, 127},
    {13, "VDF Keyboard Track Cutoff", 12, 0, 8, 100, Enc::Signed, addr(2, 1), addr(1), addr(0), -99, 99},
    {14, "VDF EG Intensity", 13, 0, 8, 0, Enc::Value, addr(2, 1), addr(2), addr(0), 0, 99},
    {15, "VDF Keyboard EG", 14, 0, 8, 0, Enc::Value, addr(2, 1), addr(4), addr(0), 0, 99},
    {16, "VDF Velocity EG", 15, 0, 8, 0, Enc::Value, addr(2, 1), addr(3), addr(0), 0, 99},
    {17, "VDF Velocity Intensity", 16, 0, 8, 100, Enc::Signed, addr(2, 1), addr(2), addr(4), -99, 99},
    {18, "VDF EG Attack Time", 17, 0, 8, 0, Enc::Value, addr(2, 1), addr(5), addr(0), 0, 99},
    {19, "VDF EG Attack Level", 18, 0, 8, 100, Enc::Signed, addr(2, 1), addr(5), addr(1), -99, 99},
    {20, "VDF EG Decay Time", 19, 0, 8, 0, Enc::Value, addr(2, 1), addr(5), addr(2), 0, 99},
    {21, "VDF EG Break Point", 20, 0, 8, 100, Enc::Signed, addr(2, 1), addr(5), addr(3), -99, 99},
    {22, "VDF EG Slope Time", 21, 0, 8, 0, Enc::Value, addr(2, 1), addr(5), addr(4), 0, 99},
    {23, "VDF EG Sustain Level", 22, 0, 8, 100, Enc::Signed, addr(2, 1), addr(5), addr(5), -99, 99},
    {24, "VDF EG Release Time", 23, 0, 8, 0, Enc::Value, addr(2, 1), addr(5), addr(6), 0, 99},
    {25, "VDF EG Release Level", 24, 0, 8, 100, Enc::Signed, addr(2, 1), addr(5), addr(7), -99, 99},
    {26, "Oscillator Level", 25, 0, 8, 0, Enc::Value, addr(0), addr(2, 1), addr(3), 0, 99},
    {27, "VDA Keyboard Track Key", 26, 0, 8, 0, Enc::Wide, addr(4, 1), addr(2), addr(4), 0, 127},
    {28, "VDA Keyboard Amplitude", 27, 0, 8, 100, Enc::Signed, addr(4, 1), addr(2), addr(0), -99, 99},
    {29, "VDA Velocity Amplitude", 28, 0, 8, 100, Enc::Signed, addr(4, 1), addr(1), addr(0), -99, 99},
    {30, "VDA Keyboard EG", 29, 0, 8, 0, Enc::Value, addr(4, 1), addr(4), addr(0), 0, 99},
    {31, "VDA Velocity EG", 30, 0, 8, 0, Enc::Value, addr(4, 1), addr(3), addr(0), 0, 99},
    {32, "VDA EG Attack Time", 31, 0, 8, 0, Enc::Value, addr(4, 1), addr(5), addr(0), 0, 99},
    {33, "VDA EG Attack Level", 32, 0, 8, 0, Enc::Value, addr(4, 1), addr(5), addr(1), 0, 99},
    {34, "VDA EG Decay Time", 33, 0, 8, 0, Enc::Value, addr(4, 1), addr(5), addr(2), 0, 99},
    {35, "VDA EG Break Point", 34, 0, 8, 0, Enc::Value, addr(4, 1), addr(5), addr(3), 0, 99},
    {36, "VDA EG Slope Time", 35, 0, 8, 0, Enc::Value, addr(4, 1), addr(5), addr(4), 0, 99},
    {37, "VDA EG Sustain Level", 36, 0, 8, 0, Enc::Value, addr(4, 1), addr(5), addr(5), 0, 99},
    {38, "VDA EG Release Time", 37, 0, 8, 0, Enc::Value, addr(4, 1), addr(5), addr(6), 0, 99},
    {55, "Emphasis Intensity", 47, 0, 8, 0, Enc::Value, addr(1), addr(1, 1), addr(0), 0, 99},
    {56, "Emphasis Velocity", 48, 0, 8, 100, Enc::Signed, addr(1), addr(1, 1), addr(5), -99, 99},
    {57, "VDF Keyboard Track Mode", 49, 0, 2, 0, Enc::Value, addr(2, 1), addr(1), addr(6), 0, 3},
    {58, "VDA Keyboard Track Mode", 49, 4, 2, 0, Enc::Value, addr(4, 1), addr(2), addr(6), 0, 3},
    {59, "Pan", 50, 0, 8, 0, Enc::Pan, addr(0), addr(2, 1), addr(7), 0, 14},
    {60, "Wave Shaping", 42, 0, 8, 0, Enc::Shape, addr(1), addr(4, 1), addr(0), 0, 1},
    {61, "Wave Shaping Table", 42, 0, 8, 0, Enc::Shape, addr(1), addr(4, 1), addr(0), 0, 59},
    {62, "Wave Shaping Start Time", 43, 0, 8, 0, Enc::Value, addr(1), addr(4, 1), addr(5), 0, 99},
    {63, "Wave Shaping Decay Time", 44, 0, 8, 0, Enc::Value, addr(1), addr(4, 1), addr(6), 0, 99},
    {64, "Wave Shaping Sustain Level", 45, 0, 8, 0, Enc::Value, addr(1), addr(4, 1), addr(7), 0, 99},
    {65, "Wave Shaping Velocity", 46, 0, 8, 100, Enc::Signed, addr(1), addr(4, 1), addr(4), -99, 99},
};

// The four stage-switch rows (A, D, S, R in bits 0-3, their signs in bits 4-7): oscillator indexes 39-54.
struct StageRow {
    // Indexes firstIndex to firstIndex + 3 are stages A, D, S, R, which are bits k = 0-3 of the
    // row byte. The third address byte of their messages is 4 + k.
    int firstIndex;
    const char* name;
    // From the oscillator block, like the oscillator table's offsets: 38 gives byte 78 for OSC 1
    // and 129 for OSC 2.
    int offset;
    AddressByte a1, a2;
};
constexpr StageRow kStageRows[] = {
    {39, "VDF Keyboard EG Stage", 38, addr(2, 1), addr(4)},
    {43, "VDF Velocity EG Stage", 39, addr(2, 1), addr(3)},
    {47, "VDA Keyboard EG Stage", 40, addr(4, 1), addr(4)},
    {51, "VDA Velocity EG Stage", 41, addr(4, 1), addr(3)},
};

// Indexed by group, so callers reach it only with group 0 or 1. The blocks are 51 bytes apart.
constexpr std::size_t kOscillatorBlock[] = {40, 91};
// The byte after each number (13 or 16) is its source: 16 or more means the card, and it is stored
// capped at 16.
constexpr std::size_t kMultisoundNumber[] = {12, 15};
// Read signed with threshold 2: stored 254 shows -2, 255 shows -1, and 0 and 1 show as they are.
constexpr std::size_t kOctave[] = {14, 17};
// OSC 1 resolves to 0 2 0 and OSC 2 to 0 3 0. The octave address below differs only in its third
// byte, 4.
constexpr AddressByte kMultisoundAddress[] = {addr(0), addr(2, 1), addr(0)};
constexpr AddressByte kOctaveAddress[] = {addr(0), addr(2, 1), addr(4)};

// addr(4, 1) with o = 1 gives 5. Wraps modulo 256 like any Byte cast.
Byte addressOf(AddressByte a, int o) {
    return static_cast<Byte>(a.base + a.perOscillator * o);
}

// A negative group takes the offset as a place in the record. Otherwise the block is added: VDF
// Cutoff (offset 10) for OSC 2 is byte 101.
std::size_t absoluteOffset(const Field& f, int group) {
    return group < 0 ? static_cast<std::size_t>(f.offset)
                     : kOscillatorBlock[group] + static_cast<std::size_t>(f.offset);
}

// Any negative group searches the common table. Stage switches, multisound (100) and octave (101)
// are in neither table, so nullptr sends callers on to their own rules.
const Field* findField(int group, int index) {
    const auto find = [index](const auto& table) -> const Field* {
        for (const Field& f : table)
            if (f.index == index)
                return &f;
        return nullptr;
    };
    return group < 0 ? find(kCommon) : find(kOscillator);
}

// VDF MG Oscillator (shift 5, bits 2) on byte 0xE5 gives (0xE5 >> 5) & 3 = 7 & 3 = 3.
int fieldRaw(const Field& f, Byte b) {
    return f.bits == 8 ? b : (b >> f.shift) & ((1 << f.bits) - 1);
}

// A threshold of 0 leaves the value unsigned. With threshold 13, raw 244 gives 244 - 256 = -12,
// and raw 12 stays 12.
int signedFrom(int raw, int threshold) {
    return threshold && raw >= threshold ? raw - 256 : raw;
}

int fieldShown(const Field& f, Byte b) {
    int v = signedFrom(fieldRaw(f, b), f.threshold);
    if (f.encoding == Enc::Value && f.bits == 3)
        v = std::min(v, 4); // a waveform above 4 reads as 4
    // Both wave-shaping indexes read the same byte, where 255 is special: index 60 shows 1 for 255
    // and 0 for anything else; index 61 shows the byte modulo 64, or 0 for 255.
    if (f.encoding == Enc::Shape)
        v = f.index == 60 ? (b == 255 ? 1 : 0) : (b == 255 ? 0 : b % 64);
    return v;
}

// A stored byte outside its parameter's range (foreign or damaged data) still gives two 7-bit value bytes:
// a byte of 80h or more inside a SysEx message would end it on the wire.
ParameterChange sevenBit(ParameterChange c) {
    c.low &= 0x7F;
    c.high &= 0x7F;
    return c;
}

// Declared first so encode can be defined above it.
ParameterChange encodeUnmasked(const Field& f, int o, Byte stored);

// The only path that field messages take out of setProgramByte, so each one is masked to 7-bit
// bytes.
ParameterChange encode(const Field& f, int o, Byte stored) {
    return sevenBit(encodeUnmasked(f, o, stored));
}

ParameterChange encodeUnmasked(const Field& f, int o, Byte stored) {
    const Byte a1 = addressOf(f.a1, o), a2 = addressOf(f.a2, o), a3 = addressOf(f.a3, o);
    const int v = fieldShown(f, stored);
    switch (f.encoding) {
    case Enc::Signed:
        // Negative values go out as v + 128 with high 7F: -12 sends low 116, high 7F.
        // applyProgramParameterChange reverses this with low - 128.
        return v < 0 ? ParameterChange{a1, a2, a3, static_cast<Byte>(v + 128), 0x7F}
                     : ParameterChange{a1, a2, a3, static_cast<Byte>(v), 0};
    case Enc::Wide:
        // Split into 7-bit halves. The key range 0-127 fits in low, so high is 0 for valid data.
        return {a1, a2, a3, static_cast<Byte>(v % 128), static_cast<Byte>(v / 128)};
    case Enc::Pan:
        // Uses the stored byte, not the shown value. A byte above 99 sends 7F 7F, which
        // applyProgramParameterChange stores back as 100.
        return stored > 99 ? ParameterChange{a1, a2, a3, 0x7F, 0x7F} : ParameterChange{a1, a2, a3, stored, 0};
    case Enc::Shape:
        // 255 sends 7F 7F. Any other byte sends its low six bits. Indexes 60 and 61 share the
        // address and the byte, so either one gives the same message.
        return stored == 255 ? ParameterChange{a1, a2, a3, 0x7F, 0x7F}
                             : ParameterChange{a1, a2, a3, static_cast<Byte>(stored % 64), 0};
    default:
        // Value fields: the shown value masked to seven bits, high 0.
        return {a1, a2, a3, static_cast<Byte>(v & 0x7F), 0};
    }
}

// Bits outside the field keep their value. Hold (shift 1, bits 7) with raw 1 on byte 0x01: mask
// 0xFE, so (0x01 & ~0xFE) | 0x02 = 0x03. Raw bits that fall outside the mask are dropped.
Byte withField(const Field& f, Byte b, int raw) {
    if (f.bits == 8)
        return static_cast<Byte>(raw & 0xFF);
    const int mask = ((1 << f.bits) - 1) << f.shift;
    return static_cast<Byte>((b & ~mask) | ((raw << f.shift) & mask));
}

// Stage shown values: 0 off, 1 plus, 2 minus.
int stageShown(Byte row, int k) {
    // The sign bit k + 4 is read only when the stage is on. Row 0x21 shows stage 0 as plus (1),
    // and stage 1 as off (0) even though bit 5 is set.
    if (!((row >> k) & 1))
        return 0;
    return (row >> (k + 4)) & 1 ? 2 : 1;
}

Byte withStage(Byte row, int k, int shown) {
    // Both bits are cleared first, so any shown value other than 1 or 2 leaves the stage off with
    // its sign bit cleared.
    row = static_cast<Byte>(row & ~((1 << k) | (1 << (k + 4))));
    if (shown == 1)
        row = static_cast<Byte>(row | (1 << k));
    else if (shown == 2)
        row = static_cast<Byte>(row | (1 << k) | (1 << (k + 4)));
    return row;
}

int multisoundShown(const ProgramRecord& p, int o) {
    const std::size_t at = kMultisoundNumber[o];
    // A card multisound shows as its number + 255: card number 5 shows 260, and internal number 5
    // shows 5.
    return p[at + 1] < 16 ? p[at] : p[at] + 255;
}

ParameterChange multisoundMessage(int o, int v) {
    // Split into 7-bit halves: 260 sends low 4, high 2.
    return {addressOf(kMultisoundAddress[0], o), addressOf(kMultisoundAddress[1], o),
            addressOf(kMultisoundAddress[2], o), static_cast<Byte>(v % 128), static_cast<Byte>(v / 128)};
}

// All the fields that live in one byte of the record, in field order, with their oscillator.
struct FieldAt {
    const Field* field;
    int group;
};
// Scans both tables on each call. Common bytes (10-39) and the two oscillator blocks do not
// overlap, so one byte's fields come from one group. Index 61 is skipped so that byte 42 sends one
// wave-shaping message, not two.
std::vector<FieldAt> fieldsAt(std::size_t offset) {
    std::vector<FieldAt> found;
    for (const Field& f : kCommon)
        if (static_cast<std::size_t>(f.offset) == offset)
            found.push_back({&f, -1});
    for (int o = 0; o < 2; ++o)
        for (const Field& f : kOscillator)
            if (kOscillatorBlock[o] + static_cast<std::size_t>(f.offset) == offset && f.index != 61)
                found.push_back({&f, o});
    return found;
}

} // namespace

// Checked in this order: table field, stage row, multisound, octave. Stage switches share the
// range 0-2 of stageShown and nextStage.
std::optional<ParameterInfo> programParameter(int group, int index) {
    if (group < -1 || group > 1)
        return std::nullopt;
    if (const Field* f = findField(group, index))
        return ParameterInfo{group, index, f->name, f->minimum, f->maximum, f->encoding};
    if (group < 0)
        return std::nullopt;
    for (const StageRow& row : kStageRows)
        if (index >= row.firstIndex && index < row.firstIndex + 4)
            return ParameterInfo{group, index, row.name, 0, 2, Enc::Switch};
    if (index == 100)
        return ParameterInfo{group, index, "Multisound", 0, 256, Enc::Multisound};
    if (index == 101)
        return ParameterInfo{group, index, "Octave", -2, 1, Enc::Signed};
    return std::nullopt;
}

std::string programParameterTitle(int group, int index) {
    const auto info = programParameter(group, index);
    if (!info)
        return {};
    // Copied into a std::string so starts_with and substr work on it.
    const std::string name = info->name;
    if (group < 0)
        return name;
    // Oscillators are numbered from 1 in titles: group 0 gives "1".
    const std::string number = std::to_string(group + 1);
    // The sections that come once per oscillator carry its number after their own name.
    for (const std::string section : {"VDF", "VDA", "Pitch MG", "Wave Shaping"})
        if (name.starts_with(section + " ") || name == section)
            return section + " " + number + name.substr(section.size());
    // Reached when no section prefix matches. "Pan" becomes "OSC 1 Pan", and "Pitch EG Intensity"
    // becomes "OSC 1 Pitch EG Intensity", since only "Pitch MG" is a section. "Wave Shaping" alone
    // matches by equality and becomes "Wave Shaping 1".
    return "OSC " + number + " " + name;
}

// Follows the same order as programParameter. Any index no rule knows gives 0.
int shownValue(const ProgramRecord& p, int group, int index) {
    if (const Field* f = findField(group, index))
        return fieldShown(*f, p[absoluteOffset(*f, group)]);
    if (group < 0 || group > 1)
        return 0;
    for (const StageRow& row : kStageRows)
        if (index >= row.firstIndex && index < row.firstIndex + 4)
            return stageShown(p[kOscillatorBlock[group] + static_cast<std::size_t>(row.offset)],
                              index - row.firstIndex);
    if (index == 100)
        return multisoundShown(p, group);
    if (index == 101)
        return signedFrom(p[kOctave[group]], 2);
    return 0;
}

// The byte is stored before anything is compared. The first rule that owns the offset (a stage
// row, a multisound byte or an octave byte) returns. Other offsets fall through to the table
// fields that live there.
std::vector<ParameterChange> setProgramByte(ProgramRecord& p, std::size_t offset, Byte value) {
    std::vector<ParameterChange> changes;
    // Out of range: nothing is stored and nothing is sent.
    if (offset >= kProgramSize)
        return changes;
    const Byte old = p[offset];
    // Stored before the rules run, so multisoundShown below reads the new source byte.
    p[offset] = value;
    for (int o = 0; o < 2; ++o) {
        for (const StageRow& row : kStageRows) {
            if (kOscillatorBlock[o] + static_cast<std::size_t>(row.offset) != offset)
                continue;
            for (int k = 0; k < 4; ++k) {
                // Only switches whose shown state changed send. Going from 0x01 to 0x11 turns
                // stage A from plus to minus and sends a3 = 4 with low 0.
                const int before = stageShown(old, k), after = stageShown(value, k);
                if (before == after)
                    continue;
                // Sent as 00 minus, 01 off, 02 plus.
                const Byte sent = after == 2 ? 0 : after == 0 ? 1 : 2;
                changes.push_back(
                    {addressOf(row.a1, o), addressOf(row.a2, o), static_cast<Byte>(4 + k), sent, 0});
            }
            // A stage row byte holds no table field, so nothing else can change.
            return changes;
        }
        const std::size_t number = kMultisoundNumber[o];
        if (offset == number)
            return changes; // the number alone is stored; the source sends the multisound
        if (offset == number + 1) {
            // Any source of 16 or more is stored as 16. The multisound message is sent even when
            // the shown value did not change.
            p[offset] = std::min<Byte>(value, 16);
            changes.push_back(multisoundMessage(o, multisoundShown(p, o)));
            return changes;
        }
        if (offset == kOctave[o]) {
            // Compared as shown values. -1 goes out as low 127, high 7F.
            const int v = signedFrom(value, 2);
            if (v != signedFrom(old, 2))
                changes.push_back(
                    sevenBit({addressOf(kOctaveAddress[0], o), addressOf(kOctaveAddress[1], o),
                              addressOf(kOctaveAddress[2], o), static_cast<Byte>(v < 0 ? v + 128 : v),
                              static_cast<Byte>(v < 0 ? 0x7F : 0)}));
            return changes;
        }
    }
    for (const FieldAt& at : fieldsAt(offset)) {
        const Field& f = *at.field;
        // Shape fields compare the whole byte, because the byte modulo 64 can stay the same while
        // the byte changes (255 versus 63). Byte 11 going from 0x01 to 0x03 keeps Assign at 1 and
        // sends one message, for Hold.
        if (f.encoding == Enc::Shape ? old != value : fieldShown(f, old) != fieldShown(f, value))
            changes.push_back(encode(f, at.group < 0 ? 0 : at.group, value));
    }
    return changes;
}

std::vector<ParameterChange> setProgramParameter(ProgramRecord& p, int group, int index, int shown) {
    if (group < -1 || group > 1)
        return {};
    if (const Field* f = findField(group, index)) {
        const std::size_t offset = absoluteOffset(*f, group);
        Byte b = p[offset];
        if (f->encoding == Enc::Shape) {
            if (index == 60)
                b = shown ? Byte{255} : Byte{static_cast<Byte>(b == 255 ? 0 : b % 64)};
            else
                b = static_cast<Byte>(std::clamp(shown, 0, 63));
        } else {
            // Negative values are stored as two's complement bytes: -12 becomes 244, which
            // signedFrom with threshold 13 reads back as -12.
            b = withField(*f, b, shown < 0 ? shown + 256 : shown);
        }
        // Routed through setProgramByte, so a message goes out only when the field's shown value
        // changed.
        return setProgramByte(p, offset, b);
    }
    if (group < 0)
        return {};
    for (const StageRow& row : kStageRows)
        if (index >= row.firstIndex && index < row.firstIndex + 4) {
            const std::size_t offset = kOscillatorBlock[group] + static_cast<std::size_t>(row.offset);
            return setProgramByte(p, offset, withStage(p[offset], index - row.firstIndex, shown));
        }
    if (index == 100) {
        const std::size_t at = kMultisoundNumber[group];
        // Shown values above 255 are card multisounds (number + 255).
        const bool card = shown > 255;
        // The number byte is written directly and sends nothing. The source write that follows
        // sends the one multisound message. Shown 260 stores number 5 with source 16, and negative
        // values store 0.
        p[at] = static_cast<Byte>(card ? shown - 255 : std::max(shown, 0));
        return setProgramByte(p, at + 1, card ? 16 : 0);
    }
    if (index == 101)
        return setProgramByte(p, kOctave[group], static_cast<Byte>(shown < 0 ? shown + 256 : shown));
    return {};
}

ProgramRecord composeProgram(const ProgramRecord& program, const std::string& name) {
    ProgramRecord p = program;
    setRecordName(p, name);
    // Byte 10 is the oscillator mode (common index 0). In mode 2, OSC 1's number is capped at 1,
    // the two values shownText names as drum kits.
    if (p[10] == 2 && p[kMultisoundNumber[0]] > 1)
        p[kMultisoundNumber[0]] = 1;
    for (const std::size_t number : kMultisoundNumber)
        p[number + 1] = std::min<Byte>(p[number + 1], 16);
    p[142] = 0;
    Byte& placement = p[kProgramEffectsOffset + 8];
    // Bits 4-5 of the placement byte. Value 3 is cleared to 0 and the other bits are kept: 0x35
    // becomes 0x05.
    if (((placement >> 4) & 3) > 2)
        placement = static_cast<Byte>(placement & ~0x30);
    return p;
}

// Multisound, octave and stage rows are tried before the tables, which are scanned common first,
// then OSC 1, then OSC 2. The first match wins.
std::optional<ProgramParameterRef> programParameterAddressed(const ParameterChange& c) {
    for (int o = 0; o < 2; ++o) {
        if (c.a1 == addressOf(kMultisoundAddress[0], o) && c.a2 == addressOf(kMultisoundAddress[1], o) &&
            c.a3 == addressOf(kMultisoundAddress[2], o))
            return ProgramParameterRef{o, 100};
        if (c.a1 == addressOf(kOctaveAddress[0], o) && c.a2 == addressOf(kOctaveAddress[1], o) &&
            c.a3 == addressOf(kOctaveAddress[2], o))
            return ProgramParameterRef{o, 101};
        for (const StageRow& row : kStageRows)
            if (c.a1 == addressOf(row.a1, o) && c.a2 == addressOf(row.a2, o) && c.a3 >= 4 && c.a3 < 8)
                return ProgramParameterRef{o, row.firstIndex + c.a3 - 4};
    }
    auto matches = [&](const Field& f, int o) {
        return c.a1 == addressOf(f.a1, o) && c.a2 == addressOf(f.a2, o) && c.a3 == addressOf(f.a3, o);
    };
    for (const Field& f : kCommon)
        if (matches(f, 0))
            return ProgramParameterRef{-1, f.index};
    for (int o = 0; o < 2; ++o)
        for (const Field& f : kOscillator)
            if (matches(f, o))
                return ProgramParameterRef{o, f.index};
    return std::nullopt;
}

bool applyProgramParameterChange(ProgramRecord& p, const ParameterChange& c) {
    const auto target = programParameterAddressed(c);
    if (!target)
        return false;
    // Joins the 7-bit halves: low 4, high 2 gives 260. 7F 7F gives 0x3FFF, the marker Pan and
    // Shape test for.
    const int v14 = c.low | (c.high << 7);
    // High 7F marks a negative value: low 116 gives -12.
    const int signedValue = c.high == 0x7F ? c.low - 128 : v14;
    const int group = target->group, index = target->index;
    const Field* f = findField(group, index);
    if (!f) {
        if (index == 100)
            setProgramParameter(p, group, index, v14);
        else if (index == 101)
            setProgramParameter(p, group, index, signedValue);
        else // a stage switch, sent as 00 minus, 01 off, 02 plus
            setProgramParameter(p, group, index, c.low == 0 ? 2 : c.low == 1 ? 0 : 1);
        // The messages setProgramParameter returns are dropped, so a received change is not sent
        // back.
        return true;
    }
    switch (f->encoding) {
    case Enc::Signed:
        setProgramParameter(p, group, index, signedValue);
        break;
    case Enc::Pan:
        // Written straight to the byte, not through setProgramParameter: 7F 7F stores 100, any
        // other value its joined number.
        p[absoluteOffset(*f, group)] = v14 == 0x3FFF ? Byte{100} : static_cast<Byte>(v14);
        break;
    case Enc::Shape:
        // 7F 7F stores 255. Otherwise the low byte modulo 64 replaces the whole byte.
        p[absoluteOffset(*f, group)] = v14 == 0x3FFF ? Byte{255} : static_cast<Byte>(c.low % 64);
        break;
    default:
        // Goes through setProgramParameter, so a packed field changes only its own bits.
        setProgramParameter(p, group, index, v14);
        break;
    }
    return true;
}

MultisoundChoice multisoundOf(const ProgramRecord& p, int oscillator) {
    const std::size_t at = kMultisoundNumber[oscillator == 0 ? 0 : 1];
    // Any oscillator other than 0 reads OSC 2. The card flag is the source byte being 16 or more.
    return {p[at], p[at + 1] >= 16};
}

std::string shownText(const ProgramRecord& p, int group, int index, const NameTables& t) {
    const int v = shownValue(p, group, index);
    // Common menu parameters take their text from the name tables. Other common parameters show
    // their number.
    if (group < 0) {
        switch (index) {
        case 0:
            return lookup(t.oscillatorMode, v);
        case 1:
            return lookup(t.assign, v);
        case 18:
            return lookup(t.modWaveform, v);
        case 19:
            return lookup(t.filterModOscillator, v);
        default:
            return std::to_string(v);
        }
    }
    if (index == 1)
        return lookup(t.modWaveform, v);
    if (index == 12 || index == 27)
        return noteName(v);
    if (index >= 39 && index <= 54)
        return lookup(t.stageSwitch, v);
    if (index == 57 || index == 58)
        return lookup(t.keyTrackMode, v);
    if (index == 59)
        return lookup(t.pan, v);
    // Wave-shape names get a leading space.
    if (index == 61)
        return " " + lookup(t.waveShapes, v);
    // The octave table starts at -2, so a shown -2 reads entry 0.
    if (index == 101)
        return lookup(t.octave, v + 2);
    if (index == 100) {
        if (group == 0 && p[10] == 2)
            return v == 0 ? "Drum Kit 1" : "Drum Kit 2";
        // Named from the stored number and card flag rather than the shown value, so a card number
        // 5 is looked up as 5 on the card.
        const MultisoundChoice m = multisoundOf(p, group);
        return multisoundName(t, m.number, m.card);
    }
    return std::to_string(v);
}

} // namespace quillon
