// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/catalogue.h"

namespace quillon {

namespace {
// The instrument's header followed by the body, built in one piece.
Bytes withHeader(int channel, std::initializer_list<Byte> body) {
    // The four header bytes come first (F0, 42, the channel byte, 2B), then `body` is appended
    // unchanged, so each builder below passes only its function code, data and the closing F7.
    Bytes m;
    m.reserve(4 + body.size());
    m.assign({kSysexStart, kKorgId, channelByte(channel), k01WModel});
    for (const Byte b : body) {
        m.push_back(b);
    }
    return m;
}
Byte low7(int v) {
    // Keeps the low seven bits so no data byte reaches the status range: 129 gives 01, and -1
    // gives 7F.
    return static_cast<Byte>(v & 0x7F);
}
} // namespace

Bytes dumpRequest(Byte code, int channel) {
    return withHeader(channel, {code, 0x00, kSysexEnd});
}

Bytes shortSysex(Byte code, int channel) {
    return withHeader(channel, {code, kSysexEnd});
}

Bytes writeRequest(Byte code, int bank, int number, int channel) {
    return withHeader(channel, {code, low7(bank), low7(number), kSysexEnd});
}

Bytes modeChangeMessage(InstrumentMode mode, int channel) {
    // The mode travels as its enum number, e.g. Sequencer 6 gives F0 42 3n 2B 4E 06 00 F7.
    return withHeader(channel, {kModeChange, low7(static_cast<int>(mode)), 0x00, kSysexEnd});
}

bool instrumentAcknowledges(ByteView m) {
    // Only the high nibble of the channel byte is compared, so a dump from any of the 16 channels
    // is accepted.
    if (m.size() < 6 || m[0] != kSysexStart || m[1] != kKorgId || (m[2] & 0xF0) != 0x30 || m[3] != k01WModel)
        return false;
    const Byte f = m[kFunctionIndex];
    return f == fn::kProgram || f == fn::kCombi || f == fn::kProgramBanks || f == fn::kCombiBanks ||
           f == fn::kAllData || f == fn::kGlobal || f == fn::kDrumKits;
}

Bytes parameterChange(Byte a1, Byte a2, Byte a3, int value, int channel) {
    // Negative values travel as 14-bit two's complement: -1 is 7F 7F.
    const int v14 = value & 0x3FFF;
    return withHeader(channel, {fn::kParameterChange, a1, a2, a3, low7(v14), low7(v14 >> 7), kSysexEnd});
}

// `progressMaximum` counts thousands of bytes. GlobalChain is the only request that starts a
// chain. All data and sequencer replies give a reply length of 0, so the progress view falls back
// on that maximum.
std::optional<ReceiveRequest> receiveRequest(ReceiveKind kind) {
    switch (kind) {
    case ReceiveKind::GlobalChain:
        return ReceiveRequest{req::kGlobal, 240, " Requesting Global Settings...", true,
                              kGlobalDump.messageSize()};
    case ReceiveKind::ProgramBanks:
        return ReceiveRequest{req::kAllPrograms, 40, " Requesting Program Banks...", false,
                              kProgramBanksDump.messageSize()};
    case ReceiveKind::CombiBanks:
        return ReceiveRequest{req::kAllCombis, 30, " Requesting Combi Banks...", false,
                              kCombiBanksDump.messageSize()};
    case ReceiveKind::AllData:
        return ReceiveRequest{req::kAllData, 240, " Requesting All Data...wait!", false, 0};
    case ReceiveKind::Sequencer:
        return ReceiveRequest{req::kSequencer, 240, " Requesting Sequencer...", false, 0};
    case ReceiveKind::DrumKits:
        return ReceiveRequest{req::kDrumKits, 240, " Requesting Drumkits...", false,
                              kDrumKitsDump.messageSize()};
    // Reached only by a number outside the enumerators, e.g. an option index cast to ReceiveKind.
    default:
        return std::nullopt;
    }
}

} // namespace quillon
