// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "midi/catalogue.h"
#include "model/data_model.h"

namespace quillon {

// What the receive window shows and the chain it runs; the window reads it, the dispatcher drives it.
struct ReceiveState {
    using Clock = std::chrono::steady_clock;

    int flag = 0;                // 0 closed, 1 open, 2 a chained receive is under way
    int choice = 0;              // the checked option 0-4
    std::size_t byteCounter = 0; // bytes received since Start, pieces of an unfinished dump included
    bool handshakeOk = false;
    bool startEnabled = true;
    int progressMaximum = 240; // thousands of bytes, for a reply whose length varies
    std::string status;
    // The dump asked for last, until it arrives: when it was asked for, its whole length (0 where it
    // varies) and the bytes of it that came as pieces so far.
    std::optional<Clock::time_point> askedAt;
    std::size_t replyLength = 0;
    std::size_t pieceBytes = 0;
};

// What the receive window shows: the byte counter, and the progress bar through the dump on its way.
struct ReceiveView {
    std::size_t bytes = 0;
    int value = 0;
    int maximum = 1;
};

// Most ports hand a SysEx over only once it is whole, so while a dump is on its way the bytes come from
// the time since it was asked for, at the wire rate; the estimate stops short of the dump's length and
// the true count replaces it when the dump has arrived. Pieces, where a port delivers them, count as
// they come.
ReceiveView receiveView(const ReceiveState& state, ReceiveState::Clock::time_point now);

// The rest of the program as the dispatcher sees it.
class DispatchHost {
public:
    virtual ~DispatchHost() = default;
    virtual ReceiveState::Clock::time_point now() const { return ReceiveState::Clock::now(); }
    virtual DataModel& model() = 0;
    virtual ReceiveState& receive() = 0;
    virtual void sendSysex(ByteView message) = 0;
    virtual void setStatus(const std::string& text) = 0; // the main window's status line
    virtual void receiveStatusChanged() {}
    // A program or combination dump arrived: it becomes the edit buffer with its effects.
    virtual void programReceived(const ProgramRecord& program);
    virtual void combiReceived(const CombiRecord& combi);
    virtual void programBanksReceived() {} // banks A and B of programs were replaced
    virtual void combiBanksReceived() {}
    virtual void globalReceived() {}
    virtual void drumKitsReceived() {}
    virtual void allDataReceived() {}
    virtual void offerRawSave(const Bytes&) {} // a whole all-data or sequencer message to keep as a file
    virtual void cardNamesReceived(const Bytes&) {}
    virtual void modeChangeReceived(Mode) {} // switch the main window to programs or combinations
};

// Which rule of the dispatcher took a message.
enum class Dispatched {
    Ignored,
    Global,
    ProgramBanks,
    CombiBanks,
    Program,
    Combi,
    DrumKits,
    Sequencer,
    AllData,
    DataReceived,   // 23h
    WriteCompleted, // 21h
    CardDrumNames,
    CardMultisoundNames,
    ModeChange,
};

inline constexpr const char* kAllReceived = "ALL 01W DATA RECEIVED!";

// Routes one complete message by its length and function code; a dump of the wrong length is ignored.
Dispatched dispatchSysex(const Bytes& sysexIn, DispatchHost& host);

// Sends one dump request of the receive window and shows its text; GlobalChain starts the chain.
bool sendDumpRequest(ReceiveKind kind, DispatchHost& host);

// " Syx: F0,42,30,2B,4E,2,0,F7," for up to 128 bytes, else " Message: <n> Bytes".
std::string sysexHexText(ByteView message);

} // namespace quillon
