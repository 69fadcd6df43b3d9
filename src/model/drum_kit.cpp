// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/drum_kit.h"

#include <algorithm>

#include "model/dump_format.h"

namespace quillon {

namespace {

// Reads a stored byte as two's complement: 200 gives -56.
int signedByte(Byte b) {
    return b >= 128 ? b - 256 : b;
}

// The inverse of signedByte: -5 is stored as 251.
Byte storedSigned(int v) {
    return static_cast<Byte>(v < 0 ? v + 256 : v);
}

// Listed in parameter-number order (1, 3, 4, 5, 6, 7). Every entry has a parameter number, which
// drumEntryMessages relies on when it dereferences without a check.
constexpr DrumField kSentFields[] = {DrumField::Sound, DrumField::Tune, DrumField::Level,
                                     DrumField::Decay, DrumField::Pan,  DrumField::Group};

} // namespace

FieldRange drumFieldRange(DrumField field) {
    switch (field) {
    case DrumField::Sound:
        return {0, 255};
    case DrumField::Key:
        return {0, 127};
    case DrumField::Group:
        return {0, 9};
    case DrumField::Pan:
        return {0, 15};
    case DrumField::Tune:
        return {-120, 120};
    case DrumField::Level:
    case DrumField::Decay:
        return {-99, 99};
    case DrumField::SendC:
    case DrumField::SendD:
        return {0, 9};
    }
    // Reached only for a value outside the enumeration.
    return {0, 0};
}

// Group and pan share byte 2, and the two sends share byte 6. Tune, level and decay come back
// signed, so a tune byte of F6h reads -10.
int drumField(const DrumKitEntry& e, DrumField field) {
    switch (field) {
    case DrumField::Sound:
        return e[0];
    case DrumField::Key:
        return e[1];
    case DrumField::Group:
        return e[2] >> 4;
    case DrumField::Pan:
        return e[2] & 0x0F;
    case DrumField::Tune:
        return signedByte(e[3]);
    case DrumField::Level:
        return signedByte(e[4]);
    case DrumField::Decay:
        return signedByte(e[5]);
    case DrumField::SendC:
        return e[6] & 0x0F;
    case DrumField::SendD:
        return e[6] >> 4;
    }
    return 0;
}

void setDrumField(DrumKitEntry& e, DrumField field, int value) {
    const FieldRange r = drumFieldRange(field);
    // The value is clamped before it is shifted, so a group of 12 is stored as 9 and cannot spill
    // out of the high four bits. For example, byte 2 = 35h with Group 2 becomes 25h.
    const int v = std::clamp(value, r.minimum, r.maximum);
    switch (field) {
    case DrumField::Sound:
        e[0] = static_cast<Byte>(v);
        break;
    case DrumField::Key:
        e[1] = static_cast<Byte>(v);
        break;
    case DrumField::Group:
        e[2] = static_cast<Byte>((v << 4) | (e[2] & 0x0F));
        break;
    case DrumField::Pan:
        e[2] = static_cast<Byte>((e[2] & 0xF0) | v);
        break;
    case DrumField::Tune:
        e[3] = storedSigned(v);
        break;
    case DrumField::Level:
        e[4] = storedSigned(v);
        break;
    case DrumField::Decay:
        e[5] = storedSigned(v);
        break;
    case DrumField::SendC:
        e[6] = static_cast<Byte>((e[6] & 0xF0) | v);
        break;
    case DrumField::SendD:
        e[6] = static_cast<Byte>((v << 4) | (e[6] & 0x0F));
        break;
    }
}

std::optional<int> drumParameterNumber(DrumField field) {
    switch (field) {
    case DrumField::Sound:
        return 1;
    case DrumField::Tune:
        return 3;
    case DrumField::Level:
        return 4;
    case DrumField::Decay:
        return 5;
    case DrumField::Pan:
        return 6;
    case DrumField::Group:
        return 7;
    default:
        return std::nullopt;
    }
}

Bytes drumParameterMessage(int kitInPair, int drum, int parameter, int value, int channel) {
    // Masking to 14 bits carries negative values: level -99 becomes 3F9Dh, sent as low 1Dh and
    // high 7Fh. Kit and parameter are masked and the drum is clamped to 0-59, so every data byte
    // stays below 80h.
    const int v14 = value & 0x3FFF;
    return Bytes{kSysexStart,
                 kKorgId,
                 channelByte(channel),
                 k01WModel,
                 kDrumParameterChange,
                 0x00,
                 static_cast<Byte>(kitInPair & 0x01),
                 static_cast<Byte>(std::clamp(drum, 0, kDrumsPerKit - 1)),
                 static_cast<Byte>(parameter & 0x7F),
                 static_cast<Byte>(v14 & 0x7F),
                 static_cast<Byte>(v14 >> 7),
                 kSysexEnd};
}

std::optional<Bytes> drumFieldMessage(int kitInPair, int drum, DrumField field, const DrumKitEntry& entry,
                                      int channel) {
    const auto parameter = drumParameterNumber(field);
    if (!parameter)
        return std::nullopt;
    // Sends the stored value through drumField, so a signed field goes out as -128..127 even where
    // it lies beyond the control's range.
    return drumParameterMessage(kitInPair, drum, *parameter, drumField(entry, field), channel);
}

std::vector<Bytes> drumEntryMessages(int kitInPair, int drum, const DrumKitEntry& entry, int channel) {
    std::vector<Bytes> messages;
    // Six messages, one for each field in kSentFields.
    for (const DrumField f : kSentFields)
        messages.push_back(*drumFieldMessage(kitInPair, drum, f, entry, channel));
    return messages;
}

bool applyDrumParameterChange(DrumKitTable& drums, int pair, ByteView m) {
    // Checks the length, the framing bytes, the model and the function; the channel byte is not
    // compared.
    if (m.size() != 12 || m[0] != kSysexStart || m[1] != kKorgId || m[3] != k01WModel ||
        m[kFunctionIndex] != kDrumParameterChange || m[11] != kSysexEnd)
        return false;
    const int kit = m[6], drum = m[7], parameter = m[8];
    if (kit > 1 || drum >= kDrumsPerKit)
        return false;
    // Rebuilds the 14-bit value from its low and high seven bits.
    int value = m[9] | (m[10] << 7);
    DrumField field{};
    switch (parameter) {
    case 1:
        field = DrumField::Sound;
        break;
    case 3:
        field = DrumField::Tune;
        break;
    case 4:
        field = DrumField::Level;
        break;
    case 5:
        field = DrumField::Decay;
        break;
    case 6:
        field = DrumField::Pan;
        break;
    case 7:
        field = DrumField::Group;
        break;
    default:
        return false;
    }
    if (field == DrumField::Tune || field == DrumField::Level || field == DrumField::Decay)
        value = value >= 0x2000 ? value - 0x4000 : value;
    // The pair picks A or B and the kit picks 1 or 2: pair 1, kit 0 gives kit 2 (B1), which starts
    // at entry 120. setDrumField then clamps, so a sound above 255 is stored as 255.
    DrumKitEntry& e = drums[kitStart(2 * (pair & 1) + kit) + static_cast<std::size_t>(drum)];
    setDrumField(e, field, value);
    return true;
}

std::string kitName(int kit) {
    // (kit & 3) / 2 is the bank index and kit % 2 + 1 the kit's number within it: kit 3 gives bank
    // index 1 and "2".
    return std::string(1, bankLetter(static_cast<std::size_t>((kit & 3) / 2))) + std::to_string(kit % 2 + 1);
}

std::string drumSoundText(const NameTable& drumSounds, int sound) {
    if (sound >= 0 && static_cast<std::size_t>(sound) < drumSounds.size())
        return drumSounds[static_cast<std::size_t>(sound)];
    // Sounds past the table count on from zero: with a table of N entries, sound N + 2 reads "C2".
    return "C" + std::to_string(sound - static_cast<int>(drumSounds.size()));
}

std::string drumKeyText(int key) {
    const std::string& name = noteName(key);
    // An empty name from noteName means the key has no name, so the number is shown after "?".
    return name.empty() ? "?" + std::to_string(key) : name;
}

std::string drumGroupText(int group) {
    if (group == 0)
        return "---";
    // The trailing space keeps "EX n " the same width as "---" plus one.
    if (group >= 1 && group <= 9)
        return "EX " + std::to_string(group) + " ";
    return "?" + std::to_string(group);
}

std::string drumPanText(const NameTables& tables, int pan) {
    // An empty result from lookup means the table has no text for that pan.
    const std::string& name = lookup(tables.pan, pan);
    return name.empty() ? "?" + std::to_string(pan) : name;
}

std::string drumSendText(int send) {
    // Stored sends 0-8 show as 1-9.
    return send >= 9 ? "P" : std::to_string(send + 1);
}

std::string drumSignedText(int value) {
    return std::to_string(value);
}

std::string drumFieldText(const NameTables& tables, DrumField field, int value) {
    switch (field) {
    case DrumField::Sound:
        return drumSoundText(tables.drumSounds, value);
    case DrumField::Key:
        return drumKeyText(value);
    case DrumField::Group:
        return drumGroupText(value);
    case DrumField::Pan:
        return drumPanText(tables, value);
    case DrumField::SendC:
    case DrumField::SendD:
        return drumSendText(value);
    // Tune, Level and Decay fall through to the plain signed number.
    default:
        return drumSignedText(value);
    }
}

std::string drumListLine(const NameTable& drumSounds, int position, const DrumKitEntry& entry) {
    std::string text = drumSoundText(drumSounds, entry[0]);
    // Table entries carry their number in front (" 012  Snare 1"): the list shows the name alone.
    if (text.size() > 6 && text[0] == ' ' && text.compare(4, 2, "  ") == 0)
        text = text.substr(6);
    const std::string number = (position < 10 ? "0" : "") + std::to_string(position);
    return number + "  " + text;
}

void initializeKit(DrumKitTable& drums, int kit) {
    for (std::size_t i = 0; i < kDrumKitSize; ++i) {
        DrumKitEntry e{};
        // Positions 0-59 give keys 35-94; every other byte stays zero.
        e[1] = static_cast<Byte>(35 + i);
        drums[kitStart(kit) + i] = e;
    }
}

void pasteDrumSound(DrumKitEntry& target, const DrumKitEntry& source) {
    // Saves the key before the whole entry is copied, then restores it.
    const Byte key = target[1];
    target = source;
    target[1] = key;
}

void exchangeDrums(DrumKitTable& drums, std::size_t a, std::size_t b) {
    if (a >= drums.size() || b >= drums.size() || a == b)
        return;
    // A copy is needed because drums[a] is overwritten before it serves as the source for
    // drums[b].
    const DrumKitEntry first = drums[a];
    pasteDrumSound(drums[a], drums[b]);
    pasteDrumSound(drums[b], first);
}

std::optional<int> auditionNote(int key, int octaves) {
    if (key < 0 || key > 127)
        return std::nullopt;
    // Drops one octave at a time until the note fits: key 110 with 2 octaves gives 134, too high,
    // so one octave is used and the result is 122.
    int o = std::clamp(octaves, 0, 2);
    while (o > 0 && key + 12 * o > 127)
        --o;
    return key + 12 * o;
}

int gangFirstDrum(int clicked) {
    // The first drum can be at most 60 - 16 = 44: clicking drum 50 gives drums 44-59.
    return std::clamp(clicked, 0, kDrumsPerKit - kGangSize);
}

DrumField gangField(GangParameter parameter) {
    switch (parameter) {
    case GangParameter::Level:
        return DrumField::Level;
    case GangParameter::Pan:
        return DrumField::Pan;
    case GangParameter::Tune:
        return DrumField::Tune;
    case GangParameter::Decay:
        return DrumField::Decay;
    }
    // Reached only for a value outside the enumeration.
    return DrumField::Level;
}

FieldRange gangRange(GangParameter parameter) {
    // The same range as the single field the gang edits.
    return drumFieldRange(gangField(parameter));
}

const char* gangParameterName(GangParameter parameter) {
    switch (parameter) {
    case GangParameter::Level:
        return "Level";
    case GangParameter::Pan:
        return "Pan";
    case GangParameter::Tune:
        return "Tune";
    case GangParameter::Decay:
        return "Decay";
    }
    return "";
}

} // namespace quillon
