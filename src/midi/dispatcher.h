#pragma once

#include <string>

#include "model/data_model.h"

namespace quillon {

// What the receive window shows and the chain it runs; the window reads it, the dispatcher drives it.
struct ReceiveState {
    int flag = 0;   // 0 closed, 1 open, 2 a chained receive is under way
    int choice = 0; // the checked option 0-4
    std::size_t byteCounter = 0;
    bool handshakeOk = false;
    bool startEnabled = true;
    int progress = 0;
    int progressMaximum = 240;
    std::string status;
};

// The rest of the program as the dispatcher sees it.
class DispatchHost {
public:
    virtual ~DispatchHost() = default;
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
    virtual void modeChangeReceived(int) {} // switch the main window: 0 programs, 1 combinations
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
Dispatched DispatchSysex(const Bytes& sysexIn, DispatchHost& host);

// Sends one dump request of the receive window (kinds 0-5) and shows its text; kind 0 starts the chain.
bool AskMidi(int kind, DispatchHost& host);

// " Syx: F0,42,30,2B,4E,2,0,F7," for up to 128 bytes, else " Message: <n> Bytes".
std::string ShowSysexHex(ByteView message);

} // namespace quillon
