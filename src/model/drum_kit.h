// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/name_tables.h"
#include "model/records.h"

namespace quillon {

// One drum of a kit, byte by byte: 0 drum sound, 1 key, 2 exclusive group (high four bits) and pan (low
// four bits), 3 tune, 4 level, 5 decay (signed bytes), 6 effect sends (send D high, send C low).
enum class DrumField { Sound, Key, Group, Pan, Tune, Level, Decay, SendC, SendD };

inline constexpr int kKitCount = 4;
inline constexpr int kDrumsPerKit = static_cast<int>(kDrumKitSize); // 60

struct FieldRange {
    int minimum;
    int maximum;
};
// The range a control offers for a field. Stored bytes outside it are shown at its ends and kept.
FieldRange drumFieldRange(DrumField field);

// The value of a field as stored (signed fields from -128 to 127).
int drumField(const DrumKitEntry& entry, DrumField field);
// Stores a value held to the field's range; the other field sharing the byte keeps its bits.
void setDrumField(DrumKitEntry& entry, DrumField field, int value);

// The number a single change of the field travels under (1 sound, 3 tune, 4 level, 5 decay, 6 pan,
// 7 group); the key and the effect sends are never sent singly.
std::optional<int> drumParameterNumber(DrumField field);

// F0 42 3n 2B 53 00 k d p l h F7: kit k (0 the first of the pair, 1 the second), drum d (0-59),
// parameter p, and the value as two 7-bit bytes (14-bit two's complement: -5 is 7B 7F, sound 130 is
// 02 01), so no data byte ever has its top bit set.
Bytes drumParameterMessage(int kitInPair, int drum, int parameter, int value, int channel);
// The message telling the instrument one field of a drum; nothing for the key and the sends.
std::optional<Bytes> drumFieldMessage(int kitInPair, int drum, DrumField field, const DrumKitEntry& entry,
                                      int channel);
// Every field of a drum that travels singly, in parameter order (a pasted or exchanged drum).
std::vector<Bytes> drumEntryMessages(int kitInPair, int drum, const DrumKitEntry& entry, int channel);

// A drum parameter change taken by the instrument into the kits of a pair (0 kits A1/A2, 1 B1/B2).
// False for a message that is none, or that names no drum or parameter.
bool applyDrumParameterChange(DrumKitTable& drums, int pair, ByteView message);

// Kits 0-3 are A1, A2, B1, B2: entries 0, 60, 120 and 180 of the table.
inline std::size_t kitStart(int kit) {
    return kDrumKitSize * static_cast<std::size_t>(kit & 3);
}
// The pair follows the program bank: bank A edits kits A1 and A2, any other bank B1 and B2.
inline int pairForBank(int programBank) {
    return programBank == 0 ? 0 : 1;
}
std::string kitName(int kit); // "A1", "A2", "B1", "B2"

// Texts of the fields, safe for any stored byte.
std::string drumSoundText(const NameTable& drumSounds, int sound); // a table entry, or "C" + index - size
std::string drumKeyText(int key);                                  // "C2" for 36; "?140" beyond 131
std::string drumGroupText(int group);                              // "---", "EX 3 "
std::string drumPanText(const NameTables& tables, int pan);        // "CNT"
std::string drumSendText(int send);                                // "1" ... "9", "P" from 9 up
std::string drumSignedText(int value);                             // "-5", "0", "12"
// The text of any field's value, as the fields above show it.
std::string drumFieldText(const NameTables& tables, DrumField field, int value);
// A line of the kit's drum list: "07  " and the sound's name (without its number).
std::string drumListLine(const NameTable& drumSounds, int position, const DrumKitEntry& entry);

// "Initialize Kit": every drum zero but its key, which is 35 + its position (35-94).
void initializeKit(DrumKitTable& drums, int kit);
// A drum sound pasted onto a drum: everything but the target's key.
void pasteDrumSound(DrumKitEntry& target, const DrumKitEntry& source);
// Two drums of the table swap everything but their keys.
void exchangeDrums(DrumKitTable& drums, std::size_t a, std::size_t b);

// The note an audition plays: the key raised by whole octaves (0-2), fewer where the note would pass
// 127; nothing for a key that is no note.
std::optional<int> auditionNote(int key, int octaves);

// The drum gang: one parameter of sixteen neighbouring drums. The first drum is held so that all
// sixteen lie in the kit (the double-clicked drum is always among them).
enum class GangParameter { Level, Pan, Tune, Decay };
inline constexpr int kGangSize = 16;
int gangFirstDrum(int clicked);
DrumField gangField(GangParameter parameter);
FieldRange gangRange(GangParameter parameter);
const char* gangParameterName(GangParameter parameter); // "Level", "Pan", "Tune", "Decay"

} // namespace quillon
