// SPDX-License-Identifier: GPL-3.0-or-later
#include "virtual01w/virtual_01w.h"

#include <array>
#include <string_view>

#include "midi/catalogue.h"
#include "midi/device_inquiry.h"
#include "model/combi_parameters.h"
#include "model/drum_kit.h"
#include "model/dump_codec.h"
#include "model/initial_records.h"
#include "model/program_parameters.h"
#include "virtual01w/sample_memory.h"

namespace quillon {

namespace {

// Someone playing or editing for hours must not fill the memory: past 100,000 messages the older half goes.
void keepLatest(std::vector<Bytes>& log, const Bytes& message) {
    // When the log reaches 100,000 entries, the first 50,000 are erased before the new one is
    // appended. The log therefore never passes 100,000 and drops back to 50,001 after a trim, so
    // the cost of moving the kept half is paid once per 50,000 messages.
    if (log.size() >= 100000)
        log.erase(log.begin(), log.begin() + 50000);
    log.push_back(message);
}

} // namespace

// Banks 0 and 1 of each kind come from the sample tables' banks 0 and 1, and the card slots from
// their banks 2 and 3. So card bank C holds sampleProgram(2, i) and D holds sampleProgram(3, i).
Virtual01WMemory initialVirtualMemory() {
    Virtual01WMemory m;
    for (int b = 0; b < 2; ++b)
        for (int i = 0; i < 100; ++i) {
            const auto bi = static_cast<std::size_t>(b), ii = static_cast<std::size_t>(i);
            m.programs[bi][ii] = sampleProgram(b, i);
            m.combis[bi][ii] = sampleCombi(b, i);
            m.cardPrograms[bi][ii] = sampleProgram(b + 2, i);
            m.cardCombis[bi][ii] = sampleCombi(b + 2, i);
        }
    m.global = defaultGlobalBlock();
    // The first two fields of each entry come from its index so that they differ along the table:
    // entry 0 gets 1 and 36, entry 60 gets 61 and 36, and entry 119 gets 1 and 95. The other five
    // fields are the same in every entry.
    for (std::size_t i = 0; i < kDrumEntryCount; ++i)
        m.drums[i] =
            DrumKitEntry{static_cast<Byte>(1 + i % 119), static_cast<Byte>(36 + i % 60), 5, 0, 0, 0, 0};
    // The edit buffers start as copies of program A00 and combination A00, as if each had just
    // been selected.
    m.editProgram = m.programs[0][0];
    m.editCombi = m.combis[0][0];
    return m;
}

// Only the RAM banks, the global block and the drum kits go into the image; card banks, edit
// buffers, mode, bank selections and logs stay out of it.
AllDataImage allDataImageOf(const Virtual01WMemory& memory) {
    DataModel model;
    model.global = memory.global;
    model.drums = memory.drums;
    for (std::size_t b = 0; b < 2; ++b) {
        model.programs[b] = memory.programs[b];
        model.combis[b] = memory.combis[b];
    }
    return buildAllData(model);
}

// This takes back the same four areas that allDataImageOf writes and leaves card banks, edit
// buffers, mode and logs untouched, so a load does not change the item being played.
void loadAllDataImage(Virtual01WMemory& memory, const AllDataImage& image) {
    AllDataParts parts = splitAllData(image);
    memory.global = parts.global;
    memory.drums = parts.drums;
    memory.programs = parts.programs;
    memory.combis = parts.combis;
}

// Only the low four bits are kept, so a channel of 17 becomes 1.
Virtual01W::Virtual01W(int channel, Virtual01WMemory memory)
    : m_channel(channel & 0x0F), m_memory(std::move(memory)) {}

// The parser holds back a partial message until later chunks complete it. The replies of all
// messages completed by this chunk are joined in arrival order.
std::vector<Bytes> Virtual01W::receive(ByteView bytes) {
    std::vector<Bytes> replies;
    for (const Bytes& message : m_parser.feed(bytes)) {
        auto r = handle(message);
        replies.insert(replies.end(), std::make_move_iterator(r.begin()), std::make_move_iterator(r.end()));
    }
    return replies;
}

std::vector<Bytes> Virtual01W::handle(const Bytes& m) {
    if (m.empty())
        return {};
    // A message that is not SysEx is logged and may change the bank or the edit buffer, but it
    // never gets an answer.
    if (m[0] != kSysexStart) {
        keepLatest(m_memory.channelMessages, m);
        handleShort(m);
        return {};
    }
    // Besides the exact inquiry constant, any six-byte universal inquiry is answered whatever its
    // device ID byte m[2], so an inquiry sent to any channel gets the identity reply.
    if (m == kDeviceInquiry || (m.size() == 6 && m[1] == 0x7E && m[3] == 0x06 && m[4] == 0x01)) {
        return {identityReply(m_channel, kKorgId, k01WFamily, m_memberCode)};
    }
    // The instrument listens only to SysEx for its own model on its global channel.
    if (m.size() < 6 || m[1] != kKorgId || m[2] != channelByte(m_channel) || m[3] != k01WModel)
        return {};
    return handleKorg(m);
}

std::vector<Bytes> Virtual01W::handleKorg(const Bytes& m) {
    Virtual01WMemory& mem = m_memory;
    // The function byte picks a request. Codes the switch does not handle fall through to the dump
    // decoders below the switch.
    const Byte code = m[kFunctionIndex];
    switch (code) {
    case req::kDrumKits:
        return {buildDrumKitsDump(mem.drums, m_channel)};
    case req::kGlobal:
        return {buildGlobalDump(mem.global, m_channel)};
    case req::kAllData:
        return {allDataMessage()};
    case req::kCurrentProgram:
        return {buildProgramDump(mem.editProgram, m_channel)};
    case req::kCurrentCombi:
        return {buildCombiDump(mem.editCombi, m_channel)};
    case req::kAllPrograms:
        return {buildProgramBanksDump(mem.programs[0], mem.programs[1], m_channel)};
    case req::kAllCombis:
        return {buildCombiBanksDump(mem.combis[0], mem.combis[1], m_channel)};
    case req::kSequencer: {
        // An empty song memory: the instrument always answers with its whole sequencer area.
        Bytes s{kSysexStart, kKorgId, channelByte(m_channel), k01WModel, fn::kSequencer, 0x00};
        // The song area is 1000 zero bytes in 7-bit packed form, placed after a header that ends
        // in 00h.
        const Bytes packed = Pack7(Bytes(1000, 0), packedLength(1000));
        s.insert(s.end(), packed.begin(), packed.end());
        s.push_back(kSysexEnd);
        return {s};
    }
    // With no card inserted, the name request gets no reply at all rather than an empty list.
    case req::kCardDrumNames:
        if (mem.cardDrums.empty())
            return {};
        return {cardNamesMessage(fn::kCardDrumNames, mem.cardDrums)};
    case req::kCardMultisoundNames:
        if (mem.cardMultisounds.empty())
            return {};
        return {cardNamesMessage(fn::kCardMultisoundNames, mem.cardMultisounds)};
    case req::kWriteProgram:
    case req::kWriteCombi: {
        // The write request must be exactly eight bytes, with m[5] from 0 to 3 and m[6] from 0 to
        // 99; anything else gets no acknowledgement. For example, m[5]=3 stores into card bank 1
        // (D), and m[5]=1 stores into RAM bank B.
        if (m.size() != 8 || m[5] > 3 || m[6] > 99)
            return {};
        const std::size_t bank = m[5] % 2, number = m[6];
        const bool card = m[5] >= 2;
        if (code == req::kWriteProgram)
            (card ? mem.cardPrograms : mem.programs)[bank][number] = mem.editProgram;
        else
            (card ? mem.cardCombis : mem.combis)[bank][number] = mem.editCombi;
        return {ack(ack::kWriteCompleted)};
    }
    case kModeChange:
        // A message of any other length leaves the mode unchanged, and no reply is sent either
        // way.
        if (m.size() == 8)
            mem.mode = static_cast<InstrumentMode>(m[5]);
        return {};
    // Each change is logged even when no edit buffer takes it. The mode tests rely on the enum's
    // order: program modes form a range, and combination modes lie at or below CombiEdit. In any
    // other mode the change is only logged.
    case fn::kParameterChange:
        keepLatest(mem.parameterChanges, m);
        // The same addresses mean other things in combination mode: program edits apply in program mode.
        if (m.size() == 11 && mem.mode >= InstrumentMode::ProgramPlay &&
            mem.mode <= InstrumentMode::ProgramEdit)
            applyProgramParameterChange(mem.editProgram, {m[5], m[6], m[7], m[8], m[9]});
        else if (m.size() == 11 && mem.mode <= InstrumentMode::CombiEdit)
            applyCombiParameterChange(mem.editCombi, {m[5], m[6], m[7], m[8], m[9]});
        return {};
    case kDrumParameterChange:
        // Drum edits go into the same log as ordinary parameter changes, so the log keeps their
        // relative order.
        keepLatest(mem.parameterChanges, m);
        // The message names a kit of the pair the program bank plays: A1/A2 on bank A, B1/B2 otherwise.
        applyDrumParameterChange(mem.drums, pairForBank(mem.programBank), m);
        return {};
    default:
        break;
    }
    // Dumps the program sends: each is taken whole or not at all, then acknowledged.
    bool taken = false;
    // The decoders are tried in this order and the first match wins. Single dumps fill only the
    // edit buffers, so a write request is still needed to store them in a slot; a bank pair
    // replaces both RAM banks at once.
    if (hasLayout(m, kProgramDump))
        taken = decodeSingle(m, mem.editProgram);
    else if (hasLayout(m, kCombiDump))
        taken = decodeSingle(m, mem.editCombi);
    else if (auto programs = decodeProgramBankPair(m)) {
        mem.programs = *programs;
        taken = true;
    } else if (auto combis = decodeCombiBankPair(m)) {
        mem.combis = *combis;
        taken = true;
    } else if (auto global = decodeGlobal(m)) {
        mem.global = *global;
        taken = true;
    } else if (auto drums = decodeDrumKits(m)) {
        mem.drums = *drums;
        taken = true;
    } else if (auto image = decodeAllDataImage(m)) {
        loadAllDataImage(mem, *image);
        taken = true;
    }
    // A SysEx that matches no request and no dump is dropped silently, just as a malformed dump
    // is.
    if (!taken)
        return {};
    return {ack(ack::kDataReceived)};
}

void Virtual01W::handleShort(const Bytes& m) {
    Virtual01WMemory& mem = m_memory;
    const Byte kind = m[0] & 0xF0;
    // The sequencer branch skips the global-channel check, because each of the 16 channels updates
    // its own track. Other message kinds change nothing here.
    if (mem.mode == InstrumentMode::Sequencer) {
        // In sequencer mode every channel plays a track of its own, with its own program, volume and pan.
        SongChannel& track = mem.songChannels[m[0] & 0x0F];
        if (kind == 0xB0 && m.size() == 3 && m[1] == 0x20)
            track.bank = m[2];
        else if (kind == 0xB0 && m.size() == 3 && m[1] == 0x07)
            track.volume = m[2];
        else if (kind == 0xB0 && m.size() == 3 && m[1] == 0x0A)
            track.pan = m[2];
        else if (kind == 0xC0 && m.size() == 2)
            track.program = m[1];
        return;
    }
    // Outside the sequencer, only the global channel selects banks and programs.
    if ((m[0] & 0x0F) != m_channel)
        return;
    const bool combiMode = mem.mode <= InstrumentMode::CombiEdit;
    int& currentBank = combiMode ? mem.combiBank : mem.programBank;
    if (kind == 0xB0 && m.size() == 3 && m[1] == 0x20) {
        // Only the low two bits are kept, and the value goes to the current mode's bank. For
        // example, 5 selects B, and 2 selects card bank C.
        currentBank = m[2] & 0x03;
    } else if (kind == 0xC0 && m.size() == 2 && m[1] < 100) {
        const auto bank = static_cast<std::size_t>(currentBank % 2);
        const bool card = currentBank >= 2;
        if (combiMode) {
            mem.combiNumber = m[1];
            mem.editCombi = (card ? mem.cardCombis : mem.combis)[bank][m[1]];
        } else {
            mem.programNumber = m[1];
            mem.editProgram = (card ? mem.cardPrograms : mem.programs)[bank][m[1]];
        }
    }
}

Bytes Virtual01W::allDataMessage() const {
    // The header carries three zero bytes after the function byte; the packed image follows them.
    Bytes m{kSysexStart, kKorgId, channelByte(m_channel), k01WModel, fn::kAllData, 0x00, 0x00, 0x00};
    const AllDataImage image = allDataImageOf(m_memory);
    const Bytes packed = Pack7(image, kAllDataPackedTaken);
    m.insert(m.end(), packed.begin(), packed.end());
    m.push_back(kSysexEnd);
    return m;
}

// Each name is cut or padded with spaces to exactly kNameSize bytes. The count byte is capped at
// 127 to stay a 7-bit data byte, while every name is still packed: with 130 names, the count reads
// 127 but all 130 are sent.
Bytes Virtual01W::cardNamesMessage(Byte function, const std::vector<std::string>& names) const {
    Bytes internal;
    for (const std::string& n : names)
        for (std::size_t i = 0; i < kNameSize; ++i)
            internal.push_back(i < n.size() ? static_cast<Byte>(n[i]) : Byte{' '});
    Bytes m{kSysexStart,
            kKorgId,
            channelByte(m_channel),
            k01WModel,
            function,
            0x00,
            static_cast<Byte>(std::min<std::size_t>(names.size(), 127))};
    const Bytes packed = Pack7(internal, packedLength(internal.size()));
    m.insert(m.end(), packed.begin(), packed.end());
    m.push_back(kSysexEnd);
    return m;
}

Bytes Virtual01W::ack(Byte code) const {
    return shortSysex(code, m_channel);
}

} // namespace quillon
