// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/combi_parameters.h"

#include <algorithm>

namespace quillon {

namespace {

// The two bytes that pick a parameter in a change message: s goes in the first address byte and p
// in the second.
struct Address {
    Byte s, p;
};

// s and p of each field's message; the timbre number is the third address byte.
constexpr Address kMode{0x00, 0x02};
constexpr Address kChannel{0x00, 0x03};
constexpr Address kProgram{0x00, 0x04};
constexpr Address kVolume{0x00, 0x05};
constexpr Address kTranspose{0x01, 0x03};
constexpr Address kDetune{0x01, 0x04};
constexpr Address kPan{0x01, 0x05};
constexpr Address kVelocityTop{0x02, 0x02};
constexpr Address kVelocityBottom{0x02, 0x03};
constexpr Address kKeyTop{0x02, 0x04};
constexpr Address kKeyBottom{0x02, 0x05};
// The switches by bit (P, D, A, C) and their addresses (P 02, C 03, D 04, A 05).
constexpr Byte kSwitchAddress[] = {0x02, 0x04, 0x05, 0x03};

// Byte offset of a field in a combi record. Timbres follow kTimbreOffset at kTimbreSize bytes
// each, and the field's enum value is its offset inside one timbre. Timbres outside 0 to 7 are
// clamped, so timbre 9 reads timbre 7.
std::size_t at(int timbre, TimbreField field) {
    return kTimbreOffset + kTimbreSize * static_cast<std::size_t>(std::clamp(timbre, 0, 7)) +
           static_cast<std::size_t>(field);
}

// Both data bytes are cut to 7 bits, as MIDI data bytes must be. high is 0 unless given.
ParameterChange message(Address a, int timbre, int low, int high = 0) {
    return {a.s, a.p, static_cast<Byte>(timbre), static_cast<Byte>(low & 0x7F),
            static_cast<Byte>(high & 0x7F)};
}

ParameterChange programMessage(const CombiRecord& c, int timbre) {
    const int v = c[at(timbre, TimbreField::Program)];
    // Programs 0 to 127 go as low alone. Programs of 128 and above go as low v - 128 with high 1,
    // so 130 gives low 2, high 1.
    return v < 128 ? message(kProgram, timbre, v) : message(kProgram, timbre, v - 128, 1);
}

// Signed bytes (transpose, detune) travel as byte, 0 up to 50 and as byte - 128, 127 above.
ParameterChange signedMessage(Address a, int timbre, Byte b) {
    // For example, byte 254 (-2) goes as low 126 with high 127. applyCombiParameterChange adds the
    // 128 back when high is 127.
    return b <= 50 ? message(a, timbre, b) : message(a, timbre, b - 128, 127);
}

int modeValue(TimbreMode m) {
    // Off 0, On 1, Ext 2 are the values the mode message carries; applyCombiParameterChange maps
    // them back to a mode nibble.
    return m == TimbreMode::Off ? 0 : m == TimbreMode::On ? 1 : 2;
}

} // namespace

Byte timbreByte(const CombiRecord& c, int timbre, TimbreField field) {
    return c[at(timbre, field)];
}

// The high nibble chooses the mode: 0 to 15 is On, 32 to 47 is Ext, and 16 to 31 or 48 and above
// is Off. The low nibble is the channel.
TimbreMode timbreMode(Byte b) {
    if (b < 16)
        return TimbreMode::On;
    if (b < 32 || b >= 48)
        return TimbreMode::Off;
    return TimbreMode::Ext;
}

int timbreChannel(Byte b) {
    return b & 0x0F;
}

// Writes the field into the record and returns the messages that tell the instrument about it. A
// negative stored value is taken as 256 + v, so -3 becomes 253.
std::vector<ParameterChange> setTimbreField(CombiRecord& c, int timbre, TimbreField field, int stored) {
    timbre = std::clamp(timbre, 0, 7);
    Byte& byte = c[at(timbre, field)];
    const Byte old = byte;
    const auto value = static_cast<Byte>(stored < 0 ? stored + 256 : stored);
    switch (field) {
    case TimbreField::KeyTop:
    case TimbreField::KeyBottom:
    case TimbreField::VelocityTop:
    case TimbreField::VelocityBottom: {
        // Key and velocity limits send nothing when the byte is unchanged. The other single-byte
        // fields send their message even for an unchanged value.
        if (old == value)
            return {};
        byte = value;
        const Address a = field == TimbreField::KeyTop        ? kKeyTop
                          : field == TimbreField::KeyBottom   ? kKeyBottom
                          : field == TimbreField::VelocityTop ? kVelocityTop
                                                              : kVelocityBottom;
        return {message(a, timbre, value)};
    }
    case TimbreField::Volume:
        byte = value;
        return {message(kVolume, timbre, value)};
    case TimbreField::Pan:
        byte = value;
        // Pan is stored as given but sent as at most 15.
        return {message(kPan, timbre, std::min<int>(value, 15))};
    case TimbreField::Transpose:
        byte = value;
        return {signedMessage(kTranspose, timbre, value)};
    case TimbreField::Detune:
        byte = value;
        return {signedMessage(kDetune, timbre, value)};
    case TimbreField::Program:
        byte = value;
        return {programMessage(c, timbre)};
    case TimbreField::Switches: {
        // Only the four low bits are kept, and one message goes out per bit that flipped. For
        // example, old 0101 and new 0110 send bits 0 and 1, at addresses 02 and 04.
        byte = static_cast<Byte>(value & 0x0F);
        std::vector<ParameterChange> changes;
        for (int bit = 0; bit < 4; ++bit)
            if (((old >> bit) & 1) != ((byte >> bit) & 1))
                changes.push_back({0x03, kSwitchAddress[bit], static_cast<Byte>(timbre),
                                   static_cast<Byte>((byte >> bit) & 1), 0});
        return changes;
    }
    case TimbreField::ModeChannel: {
        byte = value;
        std::vector<ParameterChange> changes;
        if (timbreChannel(value) != timbreChannel(old))
            changes.push_back(message(kChannel, timbre, timbreChannel(value)));
        // A mode change sends the mode message and then the timbre's program message again.
        if (timbreMode(value) != timbreMode(old)) {
            changes.push_back(message(kMode, timbre, modeValue(timbreMode(value))));
            changes.push_back(programMessage(c, timbre));
        }
        return changes;
    }
    }
    // Reached only with a field value outside the enum.
    return {};
}

// Gives a copy with the name set, byte 10 set to 4, only the low four switch bits kept, and any
// program of 128 or more lowered to 127 on timbres in Ext mode.
CombiRecord composeCombi(const CombiRecord& combi, const std::string& name) {
    CombiRecord c = combi;
    setRecordName(c, name);
    c[10] = 4;
    for (int t = 0; t < 8; ++t) {
        c[at(t, TimbreField::Switches)] &= 0x0F;
        if (timbreMode(c[at(t, TimbreField::ModeChannel)]) == TimbreMode::Ext &&
            c[at(t, TimbreField::Program)] >= 128)
            c[at(t, TimbreField::Program)] = 127;
    }
    return c;
}

// Does the reverse of setTimbreField: writes one incoming change into the record and returns true
// when the address was known. Timbre numbers above 7 are refused and leave the record untouched.
bool applyCombiParameterChange(CombiRecord& c, const ParameterChange& m) {
    if (m.a3 > 7)
        return false;
    const int t = m.a3;
    // low and high join as a 14-bit value, so a program message with low 2 and high 1 is stored as
    // 130.
    const int v = m.low | (m.high << 7);
    // high 127 marks a negative byte, so low 126 is stored as 254.
    const Byte signedByte = static_cast<Byte>(m.high == 127 ? m.low + 128 : m.low);
    auto is = [&](Address a) { return m.a1 == a.s && m.a2 == a.p; };
    Byte& modeChannel = c[at(t, TimbreField::ModeChannel)];
    if (is(kMode)) {
        // The channel nibble is kept, and the high part becomes 16 for Off, 0 for On or 32 for
        // Ext. Any low value other than 0 or 1 counts as Ext.
        const int base = m.low == 0 ? 16 : m.low == 1 ? 0 : 32;
        modeChannel = static_cast<Byte>(base + timbreChannel(modeChannel));
    } else if (is(kChannel)) {
        modeChannel = static_cast<Byte>((modeChannel & 0xF0) | (m.low & 0x0F));
    } else if (is(kProgram)) {
        c[at(t, TimbreField::Program)] = static_cast<Byte>(v);
    } else if (is(kVolume)) {
        c[at(t, TimbreField::Volume)] = m.low;
    } else if (is(kTranspose)) {
        c[at(t, TimbreField::Transpose)] = signedByte;
    } else if (is(kDetune)) {
        c[at(t, TimbreField::Detune)] = signedByte;
    } else if (is(kPan)) {
        c[at(t, TimbreField::Pan)] = m.low;
    } else if (is(kVelocityTop)) {
        c[at(t, TimbreField::VelocityTop)] = m.low;
    } else if (is(kVelocityBottom)) {
        c[at(t, TimbreField::VelocityBottom)] = m.low;
    } else if (is(kKeyTop)) {
        c[at(t, TimbreField::KeyTop)] = m.low;
    } else if (is(kKeyBottom)) {
        c[at(t, TimbreField::KeyBottom)] = m.low;
    } else if (m.a1 == 0x03) {
        for (int bit = 0; bit < 4; ++bit)
            if (m.a2 == kSwitchAddress[bit]) {
                Byte& switches = c[at(t, TimbreField::Switches)];
                switches = static_cast<Byte>(m.low ? switches | (1 << bit) : switches & ~(1 << bit));
                return true;
            }
        return false;
    } else {
        return false;
    }
    return true;
}

// Names the parameter a change message addresses, with the timbre and the kind of value it
// carries. Timbres above 7 and unknown addresses give nothing.
std::optional<CombiParameterRef> combiParameterAddressed(const ParameterChange& m) {
    if (m.a3 > 7)
        return std::nullopt;
    struct Named {
        Address address;
        const char* name;
        TimbreValue value;
    };
    static constexpr Named kNamed[] = {
        {kMode, "Mode", TimbreValue::Mode},
        {kChannel, "MIDI Channel", TimbreValue::Channel},
        {kProgram, "Program", TimbreValue::Number},
        {kVolume, "Volume", TimbreValue::Number},
        {kTranspose, "Transpose", TimbreValue::Signed},
        {kDetune, "Detune", TimbreValue::Signed},
        {kPan, "Pan", TimbreValue::Number},
        {kVelocityTop, "Velocity Top", TimbreValue::Number},
        {kVelocityBottom, "Velocity Bottom", TimbreValue::Number},
        {kKeyTop, "Key Top", TimbreValue::Note},
        {kKeyBottom, "Key Bottom", TimbreValue::Note},
    };
    for (const Named& n : kNamed)
        if (m.a1 == n.address.s && m.a2 == n.address.p)
            return CombiParameterRef{m.a3, n.name, n.value};
    // Indexed by bit like kSwitchAddress, so bit 0, at address 02, is the program change filter.
    static constexpr const char* kSwitchNames[] = {"Program Change Filter", "Damper Filter",
                                                   "After Touch Filter", "Control Change Filter"};
    if (m.a1 == 0x03)
        for (int bit = 0; bit < 4; ++bit)
            if (m.a2 == kSwitchAddress[bit])
                return CombiParameterRef{m.a3, kSwitchNames[bit], TimbreValue::Switch};
    return std::nullopt;
}

} // namespace quillon
