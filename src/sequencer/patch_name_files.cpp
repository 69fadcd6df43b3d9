// SPDX-License-Identifier: GPL-3.0-or-later
#include "sequencer/patch_name_files.h"

#include <algorithm>

#include "model/text_format.h"

namespace quillon {

namespace {

// Every line of the sequencer files ends in CR LF: joinLines puts it between lines, and each
// caller adds it after the last line itself.
constexpr const char* kLineEnd = "\r\n";
// A comment line of the Cakewalk files: "; " followed by 70 dashes.
const std::string kSeparator = "; " + std::string(70, '-');
// The one section name of the drum map, used both for its note names and for its instrument
// definition, so the two always match.
constexpr const char* kDrumInstrument = "Korg 01w  Drums";

// Where a program keeps its oscillator mode and, in DRUMS mode, which kit of the pair it plays.
constexpr std::size_t kOscillatorModeByte = 10;
// A program whose oscillator mode byte holds this value plays a drum kit; programKit gives -1 for
// any other value.
constexpr Byte kDrumsMode = 2;
// Zero picks the first kit of the bank's pair, and any other value picks the second (programKit
// caps it at 1).
constexpr std::size_t kDrumKitByte = 12;

// Only a bank with at least kBankSize names is written; a shorter bank, such as the tail of a
// loaded library, is skipped by every file.
bool full(const std::vector<RecordName>& bank) {
    return bank.size() >= kBankSize;
}

// The record's name bytes, with control bytes turned into spaces; trailing blanks stay (patchName
// trims them).
std::string nameText(const RecordName& name) {
    return sequencerSafe(std::string(name.begin(), name.end()));
}

// The line end goes only between lines, so an empty list gives an empty text.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += kLineEnd;
        text += lines[i];
    }
    return text;
}

// The first kNameSize bytes of a program or combination record are its name, so the record must
// hold at least that many bytes.
template <typename Record> RecordName nameOf(const Record& record) {
    RecordName name{};
    std::copy_n(record.begin(), kNameSize, name.begin());
    return name;
}

// The kit a DRUMS program plays: bank A plays kits A1 and A2, every other bank B1 and B2.
int programKit(const ProgramRecord& program, std::size_t bank) {
    // Anything but DRUMS mode gives -1. Bank C (2) with kit byte 0 gives 2 + 0 = 2 (B1); bank A
    // with kit byte 5 gives 0 + min(5, 1) = 1 (A2).
    if (program[kOscillatorModeByte] != kDrumsMode)
        return -1;
    return (bank == 0 ? 0 : 2) + std::min<int>(program[kDrumKitByte], 1);
}

// Callers pass only full banks, since all kBankSize names are read. A group header opens every 25
// entries, giving titles ending 1 to 4. Entry 7 of bank 1 becomes "[p2, 7, -1, 1] B07  " followed
// by its name.
void cubaseBankBlock(std::vector<std::string>& lines, const std::vector<RecordName>& bank, std::size_t b,
                     const std::string& kind) {
    const char letter = bankLetter(b);
    const std::string title = kind + " " + letter;
    for (std::size_t k = 0; k < kBankSize; ++k) {
        if (k % 25 == 0)
            lines.push_back("[g1]        " + title + std::to_string(k / 25 + 1));
        lines.push_back("[p2, " + std::to_string(k) + ", -1, " + std::to_string(b) + "] " + letter +
                        twoDigits(k) + "  " + nameText(bank[k]));
    }
}

// Each full bank becomes a section "[Korg 01w <kind> Bank X]" with lines "0=X00 name" through
// "99=X99 name", closed by an empty line.
void cakewalkBanks(std::vector<std::string>& lines,
                   const std::array<std::vector<RecordName>, kBankCount>& banks, const std::string& kind) {
    for (std::size_t b = 0; b < kBankCount; ++b) {
        if (!full(banks[b]))
            continue;
        const char letter = bankLetter(b);
        lines.push_back("[Korg 01w " + kind + " Bank " + letter + "]");
        for (std::size_t k = 0; k < kBankSize; ++k)
            lines.push_back(std::to_string(k) + "=" + letter + twoDigits(k) + " " + nameText(banks[b][k]));
        lines.emplace_back();
    }
}

// Lists each full bank under its bank index. The name after "=" must match the section title that
// cakewalkBanks wrote for that bank.
void cakewalkBankList(std::vector<std::string>& lines,
                      const std::array<std::vector<RecordName>, kBankCount>& banks, const std::string& kind) {
    for (std::size_t b = 0; b < kBankCount; ++b)
        if (full(banks[b]))
            lines.push_back("Patch[" + std::to_string(b) + "]=Korg 01w " + kind + " Bank " + bankLetter(b));
}

// XML text: the name's bytes as Latin-1 characters, escaped.
std::string xmlEscaped(std::string_view text, bool latin1) {
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            // With latin1 set, a byte from 80h to FFh becomes its two-byte UTF-8 form: E9h gives
            // C0h|3 = C3h, then 80h|29h = A9h. Without latin1, the bytes are passed on as they
            // are.
            if (latin1 && b >= 0x80) {
                out.push_back(static_cast<char>(0xC0 | (b >> 6)));
                out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
            } else {
                out.push_back(c);
            }
        }
    }
    return out;
}

// The length of each sequence is taken from its lead byte (0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3,
// 11110xxx 4), and each following byte must be 10xxxxxx.
bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t length = b < 0x80         ? 1
                                   : (b >> 5) == 6  ? 2
                                   : (b >> 4) == 14 ? 3
                                   : (b >> 3) == 30 ? 4
                                                    : 0;
        // Length 0 means a lead byte of 10xxxxxx or F8h-FFh. A sequence cut off by the end of the
        // text also fails.
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// A record name is always read as Latin-1, so each of its high bytes is widened to UTF-8.
std::string patchName(const RecordName& name) {
    return xmlEscaped(trimmed(nameText(name)), true);
}

// The name a DAW shows for a drum's note: the bare sound name, or what the list shows for a card sound.
std::string drumNoteName(int position, const DrumKitEntry& entry, const NameTable& drumSounds) {
    // Any control byte in a table entry becomes a space here, before the name is cut out.
    const std::string line = sequencerSafe(numberedDrumLine(position, entry, drumSounds));
    const std::string bare = bareDrumName(line);
    // A card sound has no bare name, so the first 4 characters (two-digit position and two blanks)
    // are cut off, leaving "C" and the card number.
    const std::string name = trimmed(bare.empty() ? line.substr(4) : bare);
    // A table name that is already valid UTF-8 passes unchanged; only otherwise are its bytes
    // widened as Latin-1.
    return xmlEscaped(name, !validUtf8(name));
}

// The same text names a NoteNameList and each UsesNoteNameList pointing to it, so both must come
// from here.
std::string kitListName(int kit) {
    return "Drum Kit " + drumKitLabel(kit);
}

} // namespace

// Takes every record of each bank, however many there are. programKits grows alongside programs,
// so index k of both refers to the same program.
PatchNames patchNames(const DataModel& model) {
    PatchNames names;
    for (std::size_t b = 0; b < kBankCount; ++b) {
        for (const ProgramRecord& p : model.programs[b]) {
            names.programs[b].push_back(nameOf(p));
            names.programKits[b].push_back(programKit(p, b));
        }
        for (const CombiRecord& c : model.combis[b])
            names.combis[b].push_back(nameOf(c));
    }
    return names;
}

PatchNames patchNames(const std::vector<ProgramRecord>& programs, const std::vector<CombiRecord>& combis) {
    PatchNames names;
    // Record i goes to bank i / kBankSize, entry i % kBankSize: record 137 becomes entry 37 of
    // bank 1 (B). Records beyond kBankCount * kBankSize are dropped.
    for (std::size_t i = 0; i < programs.size() && i < kBankCount * kBankSize; ++i) {
        names.programs[i / kBankSize].push_back(nameOf(programs[i]));
        names.programKits[i / kBankSize].push_back(programKit(programs[i], i / kBankSize));
    }
    for (std::size_t i = 0; i < combis.size() && i < kBankCount * kBankSize; ++i)
        names.combis[i / kBankSize].push_back(nameOf(combis[i]));
    return names;
}

// Combinations come first, then programs. Both "[mode]" headers are written even when no bank of
// that kind is full.
std::string cubaseScript(const PatchNames& names) {
    std::vector<std::string> lines{"[cubase parse file]",
                                   "[parser version 0001]",
                                   "",
                                   "[creators first name]Tarnwick Quillon",
                                   "[creators last name]",
                                   "[device manufacturer]Korg",
                                   "[device name]01W",
                                   "[script name]Korg 01W",
                                   "[script version]version 1.00",
                                   "",
                                   "[define patchnames]",
                                   "",
                                   "[mode] Combinations"};
    for (std::size_t b = 0; b < kBankCount; ++b)
        if (full(names.combis[b]))
            cubaseBankBlock(lines, names.combis[b], b, "Combinations");
    lines.emplace_back();
    lines.emplace_back("[mode] Programs");
    for (std::size_t b = 0; b < kBankCount; ++b)
        if (full(names.programs[b]))
            cubaseBankBlock(lines, names.programs[b], b, "Programs");
    lines.emplace_back("[end]");
    // The "[end]" line gets its own CR LF.
    return joinLines(lines) + kLineEnd;
}

std::string cakewalkInstruments(const PatchNames& names) {
    // Patch name sections for programs and then combinations, followed by the instrument
    // definitions that list the same banks by section title.
    std::vector<std::string> lines{kSeparator, "", "", ".Patch Names", ""};
    cakewalkBanks(lines, names.programs, "Program");
    lines.emplace_back();
    cakewalkBanks(lines, names.combis, "Combination");
    lines.insert(lines.end(),
                 {"", "", kSeparator, "", "", ".Instrument Definitions", "", "[Korg 01w Programs]"});
    cakewalkBankList(lines, names.programs, "Program");
    lines.emplace_back("[Korg 01w Combinations]");
    cakewalkBankList(lines, names.combis, "Combination");
    // The last line is ended and two empty lines follow it.
    return joinLines(lines) + kLineEnd + kLineEnd + kLineEnd;
}

std::string cakewalkDrumMap(DrumKit kit, const NameTable& drumSounds) {
    const std::string instrument = kDrumInstrument;
    std::vector<std::string> lines{kSeparator,    "", ".Patch Names",        "", kSeparator, "",
                                   ".Note Names", "", "[" + instrument + "]"};
    const auto drums = drumsByNote(kit);
    // Lines follow kit order, not note order.
    for (std::size_t d = 0; d < kit.size(); ++d) {
        const std::size_t key = kit[d][1];
        // Byte 1 of a kit entry is its key. A key of 128 or more is skipped. A key shared by
        // several drums is written once, by the drum that drumsByNote chose, which is the first of
        // them.
        if (key < drums.size() && drums[key] == static_cast<int>(d))
            lines.push_back(std::to_string(key) + "=" +
                            sequencerSafe(numberedDrumLine(static_cast<int>(d), kit[d], drumSounds)));
    }
    // One patch range of 1..128, all keys named by the note section above, and every patch marked
    // as drums.
    lines.insert(lines.end(), {"", kSeparator, "", ".Instrument Definitions", "", "[" + instrument + "]",
                               "Patch[*]=1..128", "Key[*,*]=" + instrument, "Drum[*,*]=1"});
    return joinLines(lines) + kLineEnd + kLineEnd + kLineEnd;
}

std::string midnamDocument(const PatchNames& names, const DrumKitTable& drums, const NameTable& drumSounds) {
    struct Mode {
        const char* name;
        const std::array<std::vector<RecordName>, kBankCount>* banks;
    };
    std::vector<Mode> modes;
    // Programs come before combinations; a kind with no full bank gets no device mode.
    for (const Mode& m : {Mode{"Programs", &names.programs}, Mode{"Combinations", &names.combis}})
        if (std::any_of(m.banks->begin(), m.banks->end(), full))
            modes.push_back(m);
    if (modes.empty())
        return {};

    // Marks which kits got a note list, so a patch never points to a list that was not written.
    std::array<bool, 4> kitListed{};
    std::string kitLists;
    for (int k = 0; k < 4; ++k) {
        const DrumKit kit = drumKit(drums, k);
        const auto byNote = drumsByNote(kit);
        std::string notes;
        // Notes are written in ascending order, each named after the first drum of the kit on that
        // key.
        for (std::size_t note = 0; note < byNote.size(); ++note)
            if (const auto d = byNote[note])
                notes += "      <Note Number=\"" + std::to_string(note) + "\" Name=\"" +
                         drumNoteName(*d, kit[static_cast<std::size_t>(*d)], drumSounds) + "\"/>\n";
        if (notes.empty())
            continue; // a list needs at least one note
        kitListed[static_cast<std::size_t>(k)] = true;
        kitLists += "    <NoteNameList Name=\"" + kitListName(k) + "\">\n" + notes + "    </NoteNameList>\n";
    }

    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<!DOCTYPE MIDINameDocument PUBLIC \"-//MIDI Manufacturers Association//DTD "
                    "MIDINameDocument 1.0//EN\" \"http://www.midi.org/dtds/MIDINameDocument10.dtd\">\n"
                    "<MIDINameDocument>\n"
                    "  <Author>Quillon</Author>\n"
                    "  <MasterDeviceNames>\n"
                    "    <Manufacturer>Korg</Manufacturer>\n"
                    "    <Model>01W</Model>\n";
    // Each device mode assigns its channel name set, of the same name, to all 16 channels.
    for (const Mode& m : modes) {
        x += "    <CustomDeviceMode Name=\"" + std::string(m.name) +
             "\">\n      <ChannelNameSetAssignments>\n";
        for (int c = 1; c <= 16; ++c)
            x += "        <ChannelNameSetAssign Channel=\"" + std::to_string(c) + "\" NameSet=\"" + m.name +
                 "\"/>\n";
        x += "      </ChannelNameSetAssignments>\n    </CustomDeviceMode>\n";
    }
    for (const Mode& m : modes) {
        // The mode is told apart by the address of its banks; only program patches carry kit
        // links.
        const bool programs = m.banks == &names.programs;
        x += "    <ChannelNameSet Name=\"" + std::string(m.name) + "\">\n      <AvailableForChannels>\n";
        for (int c = 1; c <= 16; ++c)
            x += "        <AvailableChannel Channel=\"" + std::to_string(c) + "\" Available=\"true\"/>\n";
        x += "      </AvailableForChannels>\n";
        for (std::size_t b = 0; b < kBankCount; ++b) {
            const auto& bank = (*m.banks)[b];
            if (!full(bank))
                continue;
            const std::string bankName = std::string(m.name) + " " + bankLetter(b);
            // Bank select controller 32 takes the bank index: 0 for A through 3 for D.
            x += "      <PatchBank Name=\"" + bankName +
                 "\">\n        <MIDICommands>\n"
                 "          <ControlChange Control=\"32\" Value=\"" +
                 std::to_string(b) +
                 "\"/>\n"
                 "        </MIDICommands>\n        <PatchNameList Name=\"" +
                 bankName + "\">\n";
            for (std::size_t k = 0; k < kBankSize; ++k) {
                x += "          <Patch Number=\"" + std::to_string(k) + "\" Name=\"" + patchName(bank[k]) +
                     "\" ProgramChange=\"" + std::to_string(k) + "\"";
                const auto& kits = names.programKits[b];
                // A program with no entry in programKits counts as -1, as do all combinations.
                const int kit = programs && k < kits.size() ? kits[k] : -1;
                // A program outside DRUMS mode, or whose kit has no list, gets a self-closing
                // Patch element.
                if (kit >= 0 && kitListed[static_cast<std::size_t>(kit)])
                    x += ">\n            <UsesNoteNameList Name=\"" + kitListName(kit) +
                         "\"/>\n          </Patch>\n";
                else
                    x += "/>\n";
            }
            x += "        </PatchNameList>\n      </PatchBank>\n";
        }
        x += "    </ChannelNameSet>\n";
    }
    // The note name lists follow all channel name sets, inside MasterDeviceNames.
    x += kitLists;
    x += "  </MasterDeviceNames>\n</MIDINameDocument>\n";
    return x;
}

} // namespace quillon
