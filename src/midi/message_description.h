// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "midi/catalogue.h"
#include "model/name_tables.h"
#include "model/records.h"

namespace quillon {

// What kind of message, as a monitor filters them.
enum class MessageKind { Sysex, Note, Controller, Other };
MessageKind messageKind(ByteView message);

// Says in words what a MIDI message is: "Program dump A07 'Choir A07', 203 bytes", "Parameter change VDF 1
// Cutoff = 87", "Note on C4, velocity 100, channel 1", "Device inquiry reply: Korg 01W, channel 1".
//
// Some messages mean nothing alone: a parameter change addresses a program parameter in the instrument's
// program modes and a timbre in its combination modes, and a dump of the edit buffer says nothing of the
// slot it came from. So the describer follows the messages it is given, in the order they passed, in both
// directions: the last mode change, and the last bank select and program change on the instrument's
// channel (the channel of its last SysEx header).
class MessageDescriber {
public:
    MessageDescriber();
    // A whole message; anything else (a piece of SysEx, stray data bytes) is named for what it is.
    std::string describe(ByteView message);

private:
    std::string describeChannelMessage(ByteView m);
    std::string describeSysex(ByteView m);
    std::string describe01W(ByteView m);
    std::string describeParameterChange(ByteView m) const;
    std::string describeDrumParameterChange(ByteView m) const;
    std::string slotText() const;

    NameTables m_tables;
    InstrumentMode m_mode = InstrumentMode::ProgramPlay;
    std::optional<int> m_channel; // the instrument's, once a header showed it
    int m_bank = 0;
    std::optional<int> m_number;
};

} // namespace quillon
