// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/dispatcher.h"

#include <algorithm>
#include <cstdio>

#include "midi/catalogue.h"
#include "midi/midi_backend.h"
#include "model/dump_codec.h"

namespace quillon {

namespace texts {
const char* const kGlobalReceived = " Global Setup received!";
const char* const kProgramBanksReceived = " Program Banks A+B received!";
const char* const kCombiBanksReceived = " Combi Banks A+B received!";
const char* const kProgramReceived = " PRG : ";
const char* const kCombiReceived = " CMB : ";
const char* const kRecordReceivedEnd = " - received!";
const char* const kDrumKitsReceived = " Drum Kits Data received!";
const char* const kSequencerReceived = " Sequencer Data received!";
const char* const kAllDataReceived = "ALL 01W DATA + SEQ RECEIVED!";
const char* const kDataReceived = " 01W - received OK";
const char* const kWriteCompleted = " WRITE COMPLETED";
const char* const kCardDrumNamesReceived = " PCM CARD Drum Names received!";
const char* const kRequestingCardMultisoundNames = " Requesting CARD PCM Multisound Names...";
const char* const kCardMultisoundNamesReceived = " PCM CARD Multisound Names received!";
} // namespace texts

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

bool sendDumpRequest(ReceiveKind kind, DispatchHost& host) {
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

namespace {

// Which messages a rule takes: a dump of one layout (function code and whole length), or any message with
// one function code (of one length where `length` is not 0).
struct Match {
    const DumpLayout* layout;
    Byte code;
    std::size_t length;

    bool operator()(const Bytes& m) const {
        if (layout)
            return hasLayout(m, *layout);
        return m[kFunctionIndex] == code && (length == 0 || m.size() == length);
    }
};

constexpr Match layout(const DumpLayout& l) {
    return {&l, 0, 0};
}
constexpr Match code(Byte c, std::size_t length = 0) {
    return {nullptr, c, length};
}

// Where a rule's status text goes, and when: the receive window's status, which the status line repeats,
// or the status line alone; before the message is taken, after it, or after what follows it.
enum class Said { None, LineBefore, LineAfter, LineLast, ReceiveBefore, ReceiveAfter };

// How one kind of message reaches the model: decoded into it and announced, its status text, then what
// follows (the next request of a chained receive, the offer to keep the message as a file).
struct Rule {
    Match match;
    Dispatched result;
    void (*take)(const Bytes& m, DispatchHost& host);
    const char* status;
    Said said;
    void (*then)(const Bytes& m, DispatchHost& host);
};

template <ReceiveKind next> void chainTo(const Bytes&, DispatchHost& host) {
    if (chainRunning(host))
        sendDumpRequest(next, host);
}

void offerSave(const Bytes& m, DispatchHost& host) {
    host.offerRawSave(m);
}

// Program banks are the last dump of the chain. The counter keeps the total it reached: the user sees what
// arrived.
void sayWhenChainComplete(const Bytes&, DispatchHost& host) {
    if (host.receive().byteCounter == kChainedReceiveBytes)
        setReceiveStatus(host, kAllReceived);
}

const Rule kRules[] = {
    {layout(kGlobalDump), Dispatched::Global,
     [](const Bytes& m, DispatchHost& host) {
         host.model().global = *decodeGlobal(m);
         host.globalReceived();
     },
     texts::kGlobalReceived, Said::LineLast,
     // Only a chain begun with the whole-instrument option goes on to the drum kits.
     [](const Bytes& m, DispatchHost& host) {
         if (host.receive().choice == 0)
             chainTo<ReceiveKind::DrumKits>(m, host);
     }},
    {layout(kProgramBanksDump), Dispatched::ProgramBanks,
     [](const Bytes& m, DispatchHost& host) {
         decodeProgramBanks(m, host.model(), 0);
         host.programBanksReceived();
     },
     texts::kProgramBanksReceived, Said::ReceiveAfter, sayWhenChainComplete},
    {layout(kCombiBanksDump), Dispatched::CombiBanks,
     [](const Bytes& m, DispatchHost& host) {
         decodeCombiBanks(m, host.model(), 0);
         host.combiBanksReceived();
     },
     texts::kCombiBanksReceived, Said::ReceiveAfter, chainTo<ReceiveKind::ProgramBanks>},
    {layout(kProgramDump), Dispatched::Program,
     [](const Bytes& m, DispatchHost& host) {
         ProgramRecord p{};
         decodeSingle(m, p);
         host.programReceived(p);
         host.setStatus(texts::kProgramReceived + recordName(p) + texts::kRecordReceivedEnd);
     },
     nullptr, Said::None, nullptr},
    {layout(kCombiDump), Dispatched::Combi,
     [](const Bytes& m, DispatchHost& host) {
         CombiRecord c{};
         decodeSingle(m, c);
         host.combiReceived(c);
         host.setStatus(texts::kCombiReceived + recordName(c) + texts::kRecordReceivedEnd);
     },
     nullptr, Said::None, nullptr},
    {layout(kDrumKitsDump), Dispatched::DrumKits,
     [](const Bytes& m, DispatchHost& host) {
         host.model().drums = *decodeDrumKits(m);
         host.drumKitsReceived();
     },
     texts::kDrumKitsReceived, Said::LineBefore, chainTo<ReceiveKind::CombiBanks>},
    {code(fn::kSequencer), Dispatched::Sequencer,
     [](const Bytes& m, DispatchHost& host) { host.model().sequencerDump = m; }, texts::kSequencerReceived,
     Said::ReceiveAfter, offerSave},
    {code(fn::kAllData), Dispatched::AllData,
     // A message too short to hold the whole memory is refused: no bank is left half-filled.
     [](const Bytes& m, DispatchHost& host) {
         if (decodeAllData(m, host.model()))
             host.allDataReceived();
     },
     texts::kAllDataReceived, Said::ReceiveBefore, offerSave},
    {code(ack::kDataReceived), Dispatched::DataReceived, nullptr, texts::kDataReceived, Said::LineBefore,
     nullptr},
    {code(ack::kWriteCompleted), Dispatched::WriteCompleted, nullptr, texts::kWriteCompleted,
     Said::LineBefore, nullptr},
    // The card's multisound names are asked for once its drum names are in.
    {code(fn::kCardDrumNames), Dispatched::CardDrumNames,
     [](const Bytes& m, DispatchHost& host) { host.cardNamesReceived(m); }, texts::kCardDrumNamesReceived,
     Said::LineBefore,
     [](const Bytes&, DispatchHost& host) {
         host.sendSysex(dumpRequest(req::kCardMultisoundNames, host.model().globalChannel));
         host.setStatus(texts::kRequestingCardMultisoundNames);
     }},
    {code(fn::kCardMultisoundNames), Dispatched::CardMultisoundNames,
     [](const Bytes& m, DispatchHost& host) { host.cardNamesReceived(m); },
     texts::kCardMultisoundNamesReceived, Said::LineAfter, nullptr},
    // The instrument's combination modes switch the main window to combinations, its program modes to
    // programs; its other modes leave the window as it is.
    {code(kModeChange, 8), Dispatched::ModeChange,
     [](const Bytes& m, DispatchHost& host) {
         const auto mode = static_cast<InstrumentMode>(m[5]);
         if (mode <= InstrumentMode::CombiEdit)
             host.modeChangeReceived(Mode::Combi);
         else if (mode <= InstrumentMode::ProgramEdit)
             host.modeChangeReceived(Mode::Program);
     },
     nullptr, Said::None, nullptr},
};

void say(const Rule& rule, DispatchHost& host, Said when) {
    if (rule.said != when)
        return;
    if (when == Said::ReceiveBefore || when == Said::ReceiveAfter)
        setReceiveStatus(host, rule.status);
    else
        host.setStatus(rule.status);
}

} // namespace

Dispatched dispatchSysex(const Bytes& m, DispatchHost& host) {
    // An M1 or 03R/W on the same cable sends dumps with the same function codes (an M1 sequencer dump is a
    // 48h message too); only the 01W's own messages may reach the model.
    if (!has01WHeader(m))
        return Dispatched::Ignored;
    for (const Rule& rule : kRules) {
        if (!rule.match(m))
            continue;
        say(rule, host, Said::LineBefore);
        say(rule, host, Said::ReceiveBefore);
        if (rule.take)
            rule.take(m, host);
        say(rule, host, Said::LineAfter);
        say(rule, host, Said::ReceiveAfter);
        if (rule.then)
            rule.then(m, host);
        say(rule, host, Said::LineLast);
        return rule.result;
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
