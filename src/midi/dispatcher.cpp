// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/dispatcher.h"

#include <algorithm>
#include <cstdio>

#include "midi/catalogue.h"
#include "midi/midi_backend.h"
#include "model/dump_codec.h"

namespace quillon {

namespace {

// What was received is said on the status line as well, where the request's text would otherwise stay.
void setReceiveStatus(DispatchHost& host, const std::string& text) {
    host.receive().status = text;
    host.receiveStatusChanged();
    host.setStatus(text);
}

bool chainRunning(DispatchHost& host) {
    return host.receive().flag == 2;
}

} // namespace

void DispatchHost::programReceived(const ProgramRecord& program) {
    model().currentProgram = program;
    std::copy_n(program.begin() + kProgramEffectsOffset, kEffectsSize, model().currentEffects.begin());
}

void DispatchHost::combiReceived(const CombiRecord& combi) {
    model().currentCombi = combi;
    std::copy_n(combi.begin() + kCombiEffectsOffset, kEffectsSize, model().currentEffects.begin());
}

bool sendDumpRequest(int kind, DispatchHost& host) {
    const auto request = receiveRequest(kind);
    if (!request)
        return false;
    ReceiveState& r = host.receive();
    if (request->startsChain)
        r.flag = 2;
    r.progressMaximum = request->progressMaximum;
    r.replyLength = request->replyLength;
    r.pieceBytes = 0;
    r.askedAt = host.now();
    host.sendSysex(dumpRequest(request->code, host.model().globalChannel));
    setReceiveStatus(host, std::string(request->status));
    return true;
}

ReceiveView receiveView(const ReceiveState& r, ReceiveState::Clock::time_point now) {
    ReceiveView view;
    view.bytes = r.byteCounter;
    const std::size_t length =
        r.replyLength > 0 ? r.replyLength : static_cast<std::size_t>(std::max(1, r.progressMaximum)) * 1000;
    view.maximum = static_cast<int>(length);
    if (!r.askedAt)
        return view;
    const double seconds = std::chrono::duration<double>(now - *r.askedAt).count();
    const auto estimate = static_cast<std::size_t>(std::max(0.0, seconds) * kWireBytesPerSecond);
    const std::size_t onItsWay = std::max(r.pieceBytes, std::min(estimate, length - 1));
    view.bytes = r.byteCounter - std::min(r.pieceBytes, r.byteCounter) + onItsWay;
    view.value = static_cast<int>(std::min(onItsWay, length));
    return view;
}

Dispatched dispatchSysex(const Bytes& m, DispatchHost& host) {
    const std::size_t length = m.size();
    // An M1 or 03R/W on the same cable sends dumps with the same function codes (an M1 sequencer dump is a
    // 48h message too); only the 01W's own messages may reach the model.
    if (!has01WHeader(m))
        return Dispatched::Ignored;
    DataModel& model = host.model();
    const Byte f = m[kFunctionIndex];

    if (hasLayout(m, kGlobalDump)) {
        model.global = *decodeGlobal(m);
        host.globalReceived();
        if (chainRunning(host) && host.receive().choice == 0)
            sendDumpRequest(5, host);
        host.setStatus(" Global Setup received!");
        return Dispatched::Global;
    }
    if (hasLayout(m, kProgramBanksDump)) {
        decodeProgramBanks(m, model, 0);
        host.programBanksReceived();
        setReceiveStatus(host, " Program Banks A+B received!");
        // The counter keeps the total it reached: the user sees what arrived.
        if (host.receive().byteCounter == kChainedReceiveBytes)
            setReceiveStatus(host, kAllReceived);
        return Dispatched::ProgramBanks;
    }
    if (hasLayout(m, kCombiBanksDump)) {
        decodeCombiBanks(m, model, 0);
        host.combiBanksReceived();
        setReceiveStatus(host, " Combi Banks A+B received!");
        if (chainRunning(host))
            sendDumpRequest(1, host);
        return Dispatched::CombiBanks;
    }
    if (hasLayout(m, kProgramDump)) {
        ProgramRecord p{};
        decodeSingle(m, p);
        host.programReceived(p);
        host.setStatus(" PRG : " + recordName(p) + " - received!");
        return Dispatched::Program;
    }
    if (hasLayout(m, kCombiDump)) {
        CombiRecord c{};
        decodeSingle(m, c);
        host.combiReceived(c);
        host.setStatus(" CMB : " + recordName(c) + " - received!");
        return Dispatched::Combi;
    }
    if (hasLayout(m, kDrumKitsDump)) {
        host.setStatus(" Drum Kits Data received!");
        model.drums = *decodeDrumKits(m);
        host.drumKitsReceived();
        if (chainRunning(host))
            sendDumpRequest(2, host);
        return Dispatched::DrumKits;
    }
    if (f == fn::kSequencer) {
        model.sequencerDump = m;
        setReceiveStatus(host, " Sequencer Data received!");
        host.offerRawSave(m);
        return Dispatched::Sequencer;
    }
    if (f == fn::kAllData) {
        setReceiveStatus(host, "ALL 01W DATA + SEQ RECEIVED!");
        // A message too short to hold the whole memory is refused: no bank is left half-filled.
        if (decodeAllData(m, model))
            host.allDataReceived();
        host.offerRawSave(m);
        return Dispatched::AllData;
    }
    if (f == ack::kDataReceived) {
        host.setStatus(" 01W - received OK");
        return Dispatched::DataReceived;
    }
    if (f == ack::kWriteCompleted) {
        host.setStatus(" WRITE COMPLETED");
        return Dispatched::WriteCompleted;
    }
    if (f == fn::kCardDrumNames) {
        host.setStatus(" PCM CARD Drum Names received!");
        host.cardNamesReceived(m);
        host.sendSysex(dumpRequest(req::kCardMultisoundNames, model.globalChannel));
        host.setStatus(" Requesting CARD PCM Multisound Names...");
        return Dispatched::CardDrumNames;
    }
    if (f == fn::kCardMultisoundNames) {
        host.cardNamesReceived(m);
        host.setStatus(" PCM CARD Multisound Names received!");
        return Dispatched::CardMultisoundNames;
    }
    if (length == 8 && f == kModeChange) {
        const Byte mode = m[5];
        if (mode <= 1)
            host.modeChangeReceived(1);
        else if (mode <= 3)
            host.modeChangeReceived(0);
        return Dispatched::ModeChange;
    }
    return Dispatched::Ignored;
}

std::string sysexHexText(ByteView message) {
    if (message.size() > 128)
        return " Message: " + std::to_string(message.size()) + " Bytes";
    std::string text = " Syx: ";
    char hex[4];
    for (const Byte b : message) {
        std::snprintf(hex, sizeof hex, "%X,", b);
        text += hex;
    }
    return text;
}

} // namespace quillon
