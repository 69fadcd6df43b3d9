// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "midi/catalogue.h"
#include "midi/midi_stream_parser.h"
#include "model/all_data.h"
#include "model/records.h"

namespace quillon {

// One channel of the sequencer mode, as bank select, program change and controllers 7 and 10 set it.
struct SongChannel {
    int bank = 0;
    int program = 0;
    int volume = 100;
    int pan = 64;
    bool operator==(const SongChannel&) const = default;
};

// What the simulated instrument holds: its two RAM banks of each kind, global data, drum kits, the edit
// buffers, its mode and current item, and the names of an inserted PCM card (none by default).
struct Virtual01WMemory {
    std::array<ProgramBank, 2> programs;
    std::array<CombiBank, 2> combis;
    // A RAM card in the card slot: banks C and D.
    std::array<ProgramBank, 2> cardPrograms;
    std::array<CombiBank, 2> cardCombis;
    GlobalBlock global{};
    DrumKitTable drums{};
    ProgramRecord editProgram{};
    CombiRecord editCombi{};
    InstrumentMode mode = InstrumentMode::ProgramPlay;
    // Each mode keeps its own bank: a bank select in a combination mode chooses the combination bank, in
    // every other mode the program bank, whose pair of drum kits drum kit mode edits.
    int programBank = 0;
    int combiBank = 0;
    int programNumber = 0;
    int combiNumber = 0;
    std::vector<std::string> cardMultisounds;
    std::vector<std::string> cardDrums;
    std::vector<Bytes> parameterChanges; // the latest 41h and 53h messages taken, in order
    // The latest channel messages taken (notes, controllers, pitch bend, ...), on any channel, in order.
    std::vector<Bytes> channelMessages;
    std::array<SongChannel, 16> songChannels{};
};

// A deterministic memory with distinct, readable names and parameter values inside their ranges.
Virtual01WMemory initialVirtualMemory();
AllDataImage allDataImageOf(const Virtual01WMemory& memory);
void loadAllDataImage(Virtual01WMemory& memory, const AllDataImage& image);

// The Korg 01W as seen from its MIDI ports: it takes the bytes the program sends and answers the way the
// instrument does. Timing and faults belong to whoever carries the replies (see virtual_01w_device.h).
class Virtual01W {
public:
    explicit Virtual01W(int channel = 0, Virtual01WMemory memory = initialVirtualMemory());

    // Raw bytes from the wire, in chunks of any size; returns the complete replies they caused.
    std::vector<Bytes> receive(ByteView bytes);
    // One complete message.
    std::vector<Bytes> handle(const Bytes& message);

    Virtual01WMemory& memory() { return m_memory; }
    const Virtual01WMemory& memory() const { return m_memory; }
    int channel() const { return m_channel; }
    void setChannel(int channel) { m_channel = channel & 0x0F; }
    // Which model of the family the device inquiry reply names (0 the 01W; see modelOfMember()).
    Byte memberCode() const { return m_memberCode; }
    void setMemberCode(Byte code) { m_memberCode = code & 0x7F; }

private:
    std::vector<Bytes> handleKorg(const Bytes& message);
    void handleShort(const Bytes& message);
    Bytes allDataMessage() const;
    Bytes cardNamesMessage(Byte function, const std::vector<std::string>& names) const;
    Bytes ack(Byte code) const;

    int m_channel;
    Byte m_memberCode = 0;
    Virtual01WMemory m_memory;
    MidiStreamParser m_parser;
};

} // namespace quillon
