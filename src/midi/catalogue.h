// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

#include "model/dump_format.h"

namespace quillon {

// Function codes the program sends to ask for data or to store it.
namespace req {
inline constexpr Byte kDrumKits = 0x0D;
inline constexpr Byte kGlobal = 0x0E;
inline constexpr Byte kAllData = 0x0F;
inline constexpr Byte kCurrentProgram = 0x10;
inline constexpr Byte kWriteProgram = 0x11;
inline constexpr Byte kCardMultisoundNames = 0x16;
inline constexpr Byte kSequencer = 0x18;
inline constexpr Byte kCurrentCombi = 0x19;
inline constexpr Byte kWriteCombi = 0x1A;
inline constexpr Byte kAllPrograms = 0x1C;
inline constexpr Byte kAllCombis = 0x1D;
inline constexpr Byte kCardDrumNames = 0x1F;
} // namespace req

// Replies without data.
namespace ack {
inline constexpr Byte kWriteCompleted = 0x21;
inline constexpr Byte kDataReceived = 0x23;
} // namespace ack

inline constexpr Byte kModeChange = 0x4E;

// The instrument's own modes, by the number a 4Eh message carries; it numbers them apart from the editor's
// `Mode`.
enum class InstrumentMode : int {
    CombiPlay = 0,
    CombiEdit = 1,
    ProgramPlay = 2,
    ProgramEdit = 3,
    DrumKit = 4,
    Sequencer = 6,
};

// F0 42 3n 2B code 00 F7: the dump requests and card-name requests.
Bytes dumpRequest(Byte code, int channel);
// F0 42 3n 2B code F7: the current-item requests and the acknowledgements.
Bytes shortSysex(Byte code, int channel);
// F0 42 3n 2B 11|1A bank number F7.
Bytes writeRequest(Byte code, int bank, int number, int channel);
// F0 42 3n 2B 4E mode 00 F7.
Bytes modeChangeMessage(InstrumentMode mode, int channel);
// The instrument acknowledges (23h) each of its own dumps that it takes; parameter changes, requests and
// other makers' messages get no answer.
bool instrumentAcknowledges(ByteView message);
// The 11-byte parameter change: three address bytes and a 14-bit value.
Bytes parameterChange(Byte a1, Byte a2, Byte a3, int value, int channel);

// A request of the receive window and what it shows.
struct ReceiveRequest {
    Byte code;
    int progressMaximum;
    std::string_view status;
    bool startsChain;
    std::size_t replyLength; // the whole reply; 0 where it varies (all data, sequencer data)
};
// The dumps the receive window asks for, numbered as its options (drum kits has no option of its own: the
// chain asks for them after the global setup).
enum class ReceiveKind : int {
    GlobalChain = 0, // the global setup, then drum kits, combination banks and program banks in turn
    ProgramBanks = 1,
    CombiBanks = 2,
    AllData = 3,
    Sequencer = 4,
    DrumKits = 5,
};
std::optional<ReceiveRequest> receiveRequest(ReceiveKind kind);

// The size of a complete chained receive: global, drum kits, combination banks, program banks.
inline constexpr std::size_t kChainedReceiveBytes = kGlobalDump.messageSize() + kDrumKitsDump.messageSize() +
                                                    kCombiBanksDump.messageSize() +
                                                    kProgramBanksDump.messageSize();
static_assert(kChainedReceiveBytes == 70545);

} // namespace quillon
