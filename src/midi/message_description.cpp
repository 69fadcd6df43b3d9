// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/message_description.h"

#include <array>

#include "midi/device_inquiry.h"
#include "model/combi_parameters.h"
#include "model/drum_kit.h"
#include "model/dump_codec.h"
#include "model/initial_records.h"
#include "model/program_parameters.h"
#include "model/text_format.h"

namespace quillon {

namespace {

// Two uppercase hex digits with no suffix: 0x7E gives "7E".
std::string hexByte(Byte b) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[b >> 4], kDigits[b & 0x0F]};
}

std::string bytesText(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

// Status 93h has low nibble 3 and gives "channel 4".
std::string channelText(Byte status) {
    return "channel " + std::to_string((status & 0x0F) + 1);
}

// A name as it may be shown anywhere: bytes outside printable ASCII become '?'.
std::string printable(const std::string& name) {
    std::string s;
    for (const char c : name)
        s.push_back(c >= 0x20 && c < 0x7F ? c : '?');
    return trimmed(s);
}

// Names only these IDs; for any other it returns nullptr, and manufacturerText then shows the hex
// alone.
const char* manufacturerName(Byte id) {
    switch (id) {
    case 0x01:
        return "Sequential";
    case 0x04:
        return "Moog";
    case 0x06:
        return "Lexicon";
    case 0x07:
        return "Kurzweil";
    case 0x0F:
        return "Ensoniq";
    case 0x10:
        return "Oberheim";
    case 0x18:
        return "E-mu";
    case 0x40:
        return "Kawai";
    case 0x41:
        return "Roland";
    case 0x42:
        return "Korg";
    case 0x43:
        return "Yamaha";
    case 0x44:
        return "Casio";
    case 0x47:
        return "Akai";
    default:
        return nullptr;
    }
}

// "Roland (41h)", "00 20 29h" for the three-byte identities.
std::string manufacturerText(ByteView m) {
    // Reads the ID from m[1], so callers pass a view that starts one byte before it: the whole
    // message, or an identity reply from byte 4. An ID of 00h with fewer than three bytes after
    // the start falls through and shows as "00h".
    if (m.size() < 2)
        return "unknown";
    if (m[1] == 0x00 && m.size() >= 4)
        return hexByte(m[1]) + " " + hexByte(m[2]) + " " + hexByte(m[3]) + "h";
    const char* name = manufacturerName(m[1]);
    return name ? std::string(name) + " (" + hexByte(m[1]) + "h)" : hexByte(m[1]) + "h";
}

// Only these controller numbers are named; the others show by number alone.
const char* controllerName(Byte number) {
    switch (number) {
    case 0:
        return "Bank select";
    case 1:
        return "Modulation";
    case 2:
        return "Breath";
    case 4:
        return "Foot";
    case 5:
        return "Portamento time";
    case 6:
        return "Data entry";
    case 7:
        return "Volume";
    case 10:
        return "Pan";
    case 11:
        return "Expression";
    case 32:
        return "Bank select LSB";
    case 64:
        return "Damper";
    case 65:
        return "Portamento";
    case 66:
        return "Sostenuto";
    case 67:
        return "Soft pedal";
    case 120:
        return "All sound off";
    case 121:
        return "Reset all controllers";
    case 122:
        return "Local control";
    case 123:
        return "All notes off";
    case 124:
        return "Omni off";
    case 125:
        return "Omni on";
    case 126:
        return "Mono on";
    case 127:
        return "Poly on";
    default:
        return nullptr;
    }
}

// Any int is cast to the enum; one outside the named modes gives nullptr, and the caller then
// shows the number.
const char* modeName(int mode) {
    switch (static_cast<InstrumentMode>(mode)) {
    case InstrumentMode::CombiPlay:
        return "Combination play";
    case InstrumentMode::CombiEdit:
        return "Combination edit";
    case InstrumentMode::ProgramPlay:
        return "Program play";
    case InstrumentMode::ProgramEdit:
        return "Program edit";
    case InstrumentMode::DrumKit:
        return "Drum kit";
    case InstrumentMode::Sequencer:
        return "Sequencer";
    default:
        return nullptr;
    }
}

// The value bytes of a parameter change: a negative value travels as the value + 128 with 7Fh above it.
int signedValue(Byte low, Byte high) {
    // Example: -3 travels as low 125 with high 7Fh, giving 125-128 = -3; 200 travels as low 72
    // with high 1, giving 72 | 128 = 200.
    return high == 0x7F ? low - 128 : low | (high << 7);
}

// The instrument's messages by function code: what they are and the length each must have (0: any).
struct Function {
    Byte code;
    const char* name;
    std::size_t length;
};
// describe01W keeps the last entry whose code matches, and for a nonzero length it rejects a
// message of any other size before it reads fixed bytes.
constexpr Function kFunctions[] = {
    {req::kDrumKits, "Drum kit data request", 7},
    {req::kGlobal, "Global data request", 7},
    {req::kAllData, "All data request", 7},
    {req::kCurrentProgram, "Current program request", 6},
    {req::kWriteProgram, "Program write request", 8},
    {req::kCardMultisoundNames, "Card multisound names request", 7},
    {req::kSequencer, "Sequencer data request", 7},
    {req::kCurrentCombi, "Current combination request", 6},
    {req::kWriteCombi, "Combination write request", 8},
    {req::kAllPrograms, "Program banks request", 7},
    {req::kAllCombis, "Combination banks request", 7},
    {req::kCardDrumNames, "Card drum names request", 7},
    {ack::kWriteCompleted, "Write completed", 6},
    {ack::kDataReceived, "Data received OK", 6},
    {fn::kProgram, "Program dump", kProgramDump.messageSize()},
    {fn::kParameterChange, "Parameter change", 11},
    {fn::kCardMultisoundNames, "Card multisound names", 0},
    {fn::kCardDrumNames, "Card drum names", 0},
    {fn::kSequencer, "Sequencer data dump", 0},
    {fn::kCombi, "Combination dump", kCombiDump.messageSize()},
    {fn::kProgramBanks, "Program banks A and B dump", kProgramBanksDump.messageSize()},
    {fn::kCombiBanks, "Combination banks A and B dump", kCombiBanksDump.messageSize()},
    {kModeChange, "Mode change", 8},
    {fn::kAllData, "All data dump", 0},
    {fn::kGlobal, "Global data dump", kGlobalDump.messageSize()},
    {fn::kDrumKits, "Drum kit data dump", kDrumKitsDump.messageSize()},
    {kDrumParameterChange, "Drum parameter change", 12},
};

const char* drumParameterName(int parameter) {
    switch (parameter) {
    case 1:
        return "Sound";
    case 3:
        return "Tune";
    case 4:
        return "Level";
    case 5:
        return "Decay";
    case 6:
        return "Pan";
    case 7:
        return "Exclusive Group";
    default:
        return nullptr;
    }
}

// The editor's names of an oscillator's parameters with the oscillator in them: "VDF 1 Cutoff", "OSC 2 Pan".
std::string programParameterName(const ProgramParameterRef& ref) {
    // A negative group names no oscillator, and its name is shown as it is. Example: a name "VDA
    // X" in group 2 becomes "VDA 3 X", and "Pan" in group 1 becomes "OSC 2 Pan"; an unknown
    // parameter shows as "?".
    const auto info = programParameter(ref.group, ref.index);
    const std::string name = info ? info->name : "?";
    if (ref.group < 0)
        return name;
    const std::string number = std::to_string(ref.group + 1);
    if (name.starts_with("VDF ") || name.starts_with("VDA "))
        return name.substr(0, 4) + number + " " + name.substr(4);
    return "OSC " + number + " " + name;
}

} // namespace

// An empty message, or one starting with a data byte as a continuation piece does, counts as
// SysEx. Program change (C0h) and every system status other than F0h fall to Other.
MessageKind messageKind(ByteView m) {
    if (m.empty() || m[0] == kSysexStart || m[0] < 0x80)
        return MessageKind::Sysex;
    switch (m[0] & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xA0:
        return MessageKind::Note;
    case 0xB0:
    case 0xD0:
    case 0xE0:
        return MessageKind::Controller;
    default:
        return MessageKind::Other;
    }
}

// The name tables are built once per describer and handed to shownText for every program parameter
// change.
MessageDescriber::MessageDescriber() : m_tables(buildNameTables(false, {}, {})) {}

// The describer keeps state from what it has described: the 01W's channel and mode from its SysEx,
// and the bank and program from channel messages. Messages must therefore be fed in the order they
// passed.
std::string MessageDescriber::describe(ByteView m) {
    if (m.empty())
        return "Nothing";
    if (m[0] == kSysexStart)
        return describeSysex(m);
    if (m[0] < 0x80)
        return "Data without a status byte, " + bytesText(m.size());
    if (m[0] < 0xF0)
        return describeChannelMessage(m);
    switch (m[0]) {
    case 0xF1:
        return "MTC quarter frame";
    case 0xF2:
        // Two 7-bit bytes, low first: 00h 01h gives 128.
        return m.size() >= 3 ? "Song position " + std::to_string(m[1] | (m[2] << 7)) : "Song position";
    case 0xF3:
        return m.size() >= 2 ? "Song select " + std::to_string(m[1]) : "Song select";
    case 0xF6:
        return "Tune request";
    case kSysexEnd:
        return "End of SysEx";
    case 0xF8:
        return "Clock";
    case 0xFA:
        return "Start";
    case 0xFB:
        return "Continue";
    case 0xFC:
        return "Stop";
    case 0xFE:
        return "Active sensing";
    case 0xFF:
        return "Reset";
    default:
        return "Undefined status " + hexByte(m[0]) + "h";
    }
}

std::string MessageDescriber::describeChannelMessage(ByteView m) {
    const Byte status = m[0];
    // A data byte that is missing reads as 0.
    const Byte d1 = m.size() > 1 ? m[1] : 0;
    const Byte d2 = m.size() > 2 ? m[2] : 0;
    const std::string channel = channelText(status);
    // Until a 01W SysEx has set m_channel, bank and program changes on any channel are tracked;
    // after that, only those on its channel.
    const bool instrumentChannel = !m_channel || (status & 0x0F) == *m_channel;
    switch (status & 0xF0) {
    case 0x80:
        return "Note off " + noteName(d1) + ", velocity " + std::to_string(d2) + ", " + channel;
    case 0x90:
        if (d2 == 0)
            return "Note off " + noteName(d1) + " (note on, velocity 0), " + channel;
        return "Note on " + noteName(d1) + ", velocity " + std::to_string(d2) + ", " + channel;
    case 0xA0:
        return "Key pressure " + noteName(d1) + " = " + std::to_string(d2) + ", " + channel;
    case 0xB0: {
        // The instrument picks its banks by controller 32 (and 0 on some senders).
        if ((d1 == 0 || d1 == 32) && instrumentChannel)
            m_bank = d2;
        const char* name = controllerName(d1);
        return "Control change " + std::to_string(d1) + (name ? std::string(" (") + name + ")" : "") + " = " +
               std::to_string(d2) + ", " + channel;
    }
    case 0xC0:
        if (instrumentChannel)
            m_number = d1;
        return "Program change " + std::to_string(d1) + ", " + channel;
    case 0xD0:
        return "Channel pressure " + std::to_string(d1) + ", " + channel;
    default: {
        // d1 is the low 7 bits and 8192 is the centre: 00h 40h gives 0, 7Fh 7Fh gives +8191, and
        // 00h 00h gives -8192. Only positive values get a sign.
        const int bend = (d1 | (d2 << 7)) - 8192;
        return "Pitch bend " + std::string(bend > 0 ? "+" : "") + std::to_string(bend) + ", " + channel;
    }
    }
}

std::string MessageDescriber::describeSysex(ByteView m) {
    // describe calls this only for a non-empty message starting with F0h, so back() has a byte to
    // read; without F7h at the end, the message is reported unfinished before any header is looked
    // at.
    if (m.back() != kSysexEnd)
        return "SysEx, " + bytesText(m.size()) + ", unfinished";
    if (has01WHeader(m))
        return describe01W(m);
    // Universal non-real-time, general information (06h): sub-ID 01h asks and 02h replies.
    if (m.size() >= 6 && m[1] == 0x7E && m[3] == 0x06 && m[4] == 0x01)
        return "Device inquiry";
    if (m.size() >= 6 && m[1] == 0x7E && m[3] == 0x06 && m[4] == 0x02) {
        // The view from byte 4 makes manufacturerText read byte 5, the manufacturer ID.
        std::string who = m.size() > 5 ? manufacturerText(m.subspan(4)) : "unknown";
        if (m.size() > 6 && m[5] == kKorgId)
            who = m[6] == k01WModel ? "Korg 01W" : "Korg, family " + hexByte(m[6]) + "h";
        // Byte 2 is the device ID. Below 16 it is shown as a channel; higher values, 7Fh among
        // them, add nothing.
        return "Device inquiry reply: " + who + (m[2] < 16 ? ", " + channelText(m[2]) : "");
    }
    if (m.size() >= 6 && m[1] == 0x7E && m[3] == 0x09)
        return m[4] == 0x01 ? "General MIDI on" : m[4] == 0x02 ? "General MIDI off" : "General MIDI message";
    // Universal real-time 04h 01h; the volume is two 7-bit bytes, low first.
    if (m.size() >= 8 && m[1] == 0x7F && m[3] == 0x04 && m[4] == 0x01)
        return "Master volume " + std::to_string(m[5] | (m[6] << 7));
    if (m.size() >= 2 && m[1] == 0x7E)
        return "Universal non-real-time message, " + bytesText(m.size());
    if (m.size() >= 2 && m[1] == 0x7F)
        return "Universal real-time message, " + bytesText(m.size());
    return "SysEx, " + bytesText(m.size()) + ", manufacturer " + manufacturerText(m);
}

// Empty unless a program change has been seen with bank 0 to 3 and number 0 to 99; otherwise a
// space, the bank letter and two digits.
std::string MessageDescriber::slotText() const {
    if (!m_number || m_bank > 3 || *m_number > 99)
        return {};
    return std::string(" ") + bankLetter(static_cast<std::size_t>(m_bank)) + twoDigits(*m_number);
}

std::string MessageDescriber::describe01W(ByteView m) {
    // From here on, only channel messages on this channel update the bank and program.
    m_channel = m[2] & 0x0F;
    const Byte code = m[kFunctionIndex];
    const Function* f = nullptr;
    // Scans the whole table, so a later entry with the same code wins.
    for (const Function& candidate : kFunctions)
        if (candidate.code == code)
            f = &candidate;
    if (!f)
        return "01W message " + hexByte(code) + "h, " + bytesText(m.size());
    const std::string name = f->name;
    // The size check comes first, so every fixed index read below (up to m[10] for a drum change)
    // lies within the length the table requires.
    if (f->length != 0 && m.size() != f->length)
        return name + " of " + bytesText(m.size()) + ", not the " + std::to_string(f->length) + " it takes";
    switch (code) {
    case req::kWriteProgram:
    case req::kWriteCombi:
        // A bank above 3 or a number above 99 has no letter and digits, so the raw values are
        // shown.
        if (m[5] > 3 || m[6] > 99)
            return name + ", bank " + std::to_string(m[5]) + ", number " + std::to_string(m[6]);
        return name + " " + bankLetter(m[5]) + twoDigits(static_cast<int>(m[6]));
    case fn::kProgram: {
        ProgramRecord p{};
        // Decodes into a zeroed record only to read the name; the slot comes from the last program
        // change, not from the dump.
        decodeSingle(m, p);
        return name + slotText() + " '" + printable(recordName(p)) + "', " + bytesText(m.size());
    }
    case fn::kCombi: {
        CombiRecord c{};
        decodeSingle(m, c);
        return name + slotText() + " '" + printable(recordName(c)) + "', " + bytesText(m.size());
    }
    case fn::kParameterChange:
        return describeParameterChange(m);
    case kDrumParameterChange:
        return describeDrumParameterChange(m);
    case fn::kCardMultisoundNames:
    case fn::kCardDrumNames: {
        // The count is the last header byte, read only when the message is longer than the header;
        // otherwise it is 0.
        const std::size_t count = m.size() > kCardNamesHeaderSize ? m[kCardNamesHeaderSize - 1] : 0;
        return name + ", " + std::to_string(count) + (count == 1 ? " name, " : " names, ") +
               bytesText(m.size());
    }
    case kModeChange: {
        // Stored even for an unknown mode byte; it decides how later parameter changes are read.
        m_mode = static_cast<InstrumentMode>(m[5]);
        const char* mode = modeName(m[5]);
        return name + ": " + (mode ? mode : "mode " + std::to_string(m[5]));
    }
    default:
        // Short fixed-length messages, such as requests and acknowledgements, are named alone;
        // longer or variable ones also show their size.
        if (f->length == 0 || f->length > 8)
            return name + ", " + bytesText(m.size());
        return name;
    }
}

std::string MessageDescriber::describeParameterChange(ByteView m) const {
    // Bytes 5 to 9 are the three address bytes and the value's low and high bytes; the 11-byte
    // length check keeps them in range.
    const ParameterChange change{m[5], m[6], m[7], m[8], m[9]};
    const int value = signedValue(change.low, change.high);
    const std::string prefix = "Parameter change ";
    // Examples: g 8 with p 0 is Effect Placement, with p 3 Effect 1 Routing, and with any other p
    // Effect 2 Routing. g 4 with p 2 is Effect 2 Parameter 3. g 0 with p 5 is Effect 1 Modulation
    // Source. g 3 with p 1 has no field name and shows Effect 2 Address 1.
    if (change.a1 == 0x08) {
        // The effects: 08 g p, g = 3 x effect (+ 1 for its eight slots), 8 for the placement and routing.
        const int g = change.a2, p = change.a3;
        std::string what;
        if (g == 8)
            what = p == 0 ? "Effect Placement" : "Effect " + std::to_string(p == 3 ? 1 : 2) + " Routing";
        else if (g % 3 == 1)
            what = "Effect " + std::to_string(g / 3 + 1) + " Parameter " + std::to_string(p + 1);
        else {
            static constexpr std::array<const char*, 8> kEffectFields{
                "Type", "", "", "", "On", "Modulation Source", "", "Modulation Intensity"};
            // An empty field name, or a p of 8 or more, falls back to the address number.
            const char* field = p < 8 ? kEffectFields[static_cast<std::size_t>(p)] : "";
            what = "Effect " + std::to_string(g / 3 + 1) + " " +
                   (*field ? std::string(field) : "Address " + std::to_string(p));
        }
        return prefix + what + " = " + std::to_string(value);
    }
    // The table used follows the last mode change described. In combination modes, an address the
    // combi table does not know is never tried as a program parameter.
    const bool combi = m_mode == InstrumentMode::CombiPlay || m_mode == InstrumentMode::CombiEdit;
    if (combi) {
        if (const auto ref = combiParameterAddressed(change)) {
            std::string text;
            switch (ref->value) {
            case TimbreValue::Mode:
                // A mode value of 0 is OFF, 1 is ON, and anything else is EXT.
                text = change.low == 0 ? "OFF" : change.low == 1 ? "ON" : "EXT";
                break;
            case TimbreValue::Channel:
                // Only the low nibble counts, shown counting from 1.
                text = std::to_string((change.low & 0x0F) + 1);
                break;
            case TimbreValue::Note:
                text = noteName(change.low);
                break;
            case TimbreValue::Switch:
                text = change.low ? "on" : "off";
                break;
            default:
                text = std::to_string(value);
                break;
            }
            return prefix + "Timbre " + std::to_string(ref->timbre + 1) + " " + ref->name + " = " + text;
        }
    } else if (const auto ref = programParameterAddressed(change)) {
        // The shown text comes from the editor's own rules, read back from a record that took the change.
        ProgramRecord p = initialProgram();
        applyProgramParameterChange(p, change);
        return prefix + programParameterName(*ref) + " = " +
               trimmed(shownText(p, ref->group, ref->index, m_tables));
    }
    // An unknown address shows its three bytes in hex, followed by the signed value.
    return prefix + hexByte(change.a1) + " " + hexByte(change.a2) + " " + hexByte(change.a3) + " = " +
           std::to_string(value);
}

std::string MessageDescriber::describeDrumParameterChange(ByteView m) const {
    const int kit = m[6], drum = m[7], parameter = m[8];
    const int raw = m[9] | (m[10] << 7);
    // A 14-bit two's complement value: low 7Eh with high 7Fh gives 16382, and 16382 - 16384 = -2.
    const int value = raw >= 0x2000 ? raw - 0x4000 : raw;
    const char* name = drumParameterName(parameter);
    // The message names a kit of the pair the program bank plays.
    const std::string kitText = kit < 2 ? "kit " + kitName(2 * pairForBank(m_bank) + kit) : "kit ?";
    return std::string("Drum parameter change ") + kitText + " drum " + twoDigits(drum) + " " +
           (name ? name : "parameter " + std::to_string(parameter)) + " = " + std::to_string(value);
}

} // namespace quillon
