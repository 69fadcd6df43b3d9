// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/transfers.h"

#include <algorithm>

#include "midi/catalogue.h"
#include "midi/transmit.h"
#include "model/combi_with_programs.h"
#include "model/data_model.h"
#include "model/dump_codec.h"
#include "session/edit_buffers.h"
#include "session/instrument_link.h"
#include "session/record_kind.h"
#include "session/shared_flags.h"
#include "session/status_sink.h"

namespace quillon {

void Transfers::requestCurrent() {
    DataModel& m = m_model;
    // Listeners hear of the request first, in every mode and also when off line.
    tellListeners([](TransfersListener& l) { l.currentRequested(); });
    if (m_flags.offline) {
        m_status.setStatus(" OFF - LINE");
        // Off line, the record at the current bank and number is taken from the banks and loaded
        // into the edit buffers; nothing goes to the instrument.
        loadPicked(m, m_editBuffers, [&](auto kind) {
            return std::optional(kind.banks(
                m)[static_cast<std::size_t>(kind.bank(m))][static_cast<std::size_t>(kind.number(m))]);
        });
        return;
    }
    // In any other mode no request is sent and no status is set.
    if (m.mode == Mode::Program) {
        m_midi.sendSysex(shortSysex(req::kCurrentProgram, m.globalChannel));
        m_status.setStatus(" Requesting Program");
    } else if (m.mode == Mode::Combi) {
        m_midi.sendSysex(shortSysex(req::kCurrentCombi, m.globalChannel));
        m_status.setStatus(" Requesting Combi");
    }
}

void Transfers::sendCurrent() {
    const Bytes dump = m_editBuffers.currentItemDump();
    // An empty dump from the edit buffers is not sent.
    if (!dump.empty())
        m_instrument.sendSingleDump(dump);
}

void Transfers::openReceiveWindow() {
    // Flag 1 marks the window as open; pieceArrived and messageArrived ignore input while it is 0.
    m_receive.flag = 1;
    m_receive.startEnabled = true;
    // A new window starts clean: the last one's result belongs to that window.
    m_receive.status.clear();
    m_receive.byteCounter = 0;
    receiveStatusChanged();
}

void Transfers::closeReceiveWindow() {
    m_receive.flag = 0;
    // Closing also clears askedAt, while the byte counter and status are kept until the next
    // opening.
    m_receive.askedAt.reset();
    receiveStatusChanged();
}

void Transfers::setReceiveChoice(int choice) {
    m_receive.choice = choice;
    m_receive.startEnabled = true;
    receiveStatusChanged();
}

void Transfers::startReceive() {
    m_receive.startEnabled = false;
    m_receive.byteCounter = 0;
    m_receive.askedAt.reset();
    m_receive.pieceBytes = 0;
    m_receive.status.clear(); // what an earlier attempt reported says nothing about this one
    m_receive.handshakeOk = false;
    // Everything is reset before askWhoIsThere, whose answer sets handshakeOk through
    // inquiryAnswered.
    m_midi.clearPending();
    receiveStatusChanged();
    m_instrument.askWhoIsThere();
}

// Runs once the wait for the handshake is over. With an answer, the chosen dump is requested and
// true is returned; without one, Start is enabled again, the message is shown and false is
// returned.
bool Transfers::handshakeElapsed() {
    m_receive.flag = 1;
    if (m_receive.handshakeOk) {
        // The window's options are numbered as the kinds of request.
        sendDumpRequest(static_cast<ReceiveKind>(m_receive.choice), m_dispatchHost);
        receiveStatusChanged();
        return true;
    }
    m_receive.startEnabled = true;
    receiveStatusChanged();
    m_status.showMessage(std::string("NO MIDI COMMUNICATION!") + kLineSeparator + "Check Midi Setup!");
    return false;
}

ReceiveView Transfers::receiveView() const {
    return quillon::receiveView(m_receive, now());
}

void Transfers::pieceArrived(std::size_t length) {
    if (m_receive.flag == 0)
        return;
    // Both the total for the receive and the count for the current piece grow; messageArrived
    // zeroes only the piece count.
    m_receive.byteCounter += length;
    m_receive.pieceBytes += length;
    receiveStatusChanged();
}

void Transfers::inquiryAnswered() {
    // An inquiry answer goes to the transmit window while it is open, otherwise to an open receive
    // window, otherwise it is dropped; the status is refreshed in every case.
    if (transmitOpen)
        transmitHandshakeOk = true;
    else if (m_receive.flag != 0)
        m_receive.handshakeOk = true;
    receiveStatusChanged();
}

void Transfers::messageArrived(std::size_t lastPieceLength) {
    // The final piece is added to the total here, not through pieceArrived.
    if (m_receive.flag <= 0)
        return;
    m_receive.byteCounter += lastPieceLength;
    m_receive.startEnabled = true;
    // The dump asked for is here (a chain asks for the next one while it is dispatched).
    m_receive.askedAt.reset();
    m_receive.pieceBytes = 0;
    receiveStatusChanged();
}

namespace {

// What the transmit window calls each dump, in its status line and in the acknowledgement notes.
const char* transmitName(TransmitKind kind) {
    switch (kind) {
    case TransmitKind::Global:
        return "Globals";
    case TransmitKind::ProgramBanks:
        return "Programs";
    case TransmitKind::CombiBanks:
        return "Combinations";
    case TransmitKind::DrumKits:
        // DrumKits breaks out to the return after the switch, which also answers any value outside
        // the enum.
        break;
    }
    return "Drum Kits";
}

// The window's options 0-2 (3 and 4 send a file); "All" sends the global data first, then drum kits,
// combinations and programs: the instrument gets everything the option's caption names.
std::vector<TransmitKind> transmitKinds(int option) {
    // Any option other than 0, 1, 2 and 5 gives no kinds, so transmitBuffers and transmitTexts
    // return empty lists for it.
    switch (option) {
    case 0:
        return {TransmitKind::Global, TransmitKind::DrumKits, TransmitKind::CombiBanks,
                TransmitKind::ProgramBanks};
    case 1:
        return {TransmitKind::ProgramBanks};
    case 2:
        return {TransmitKind::CombiBanks};
    case 5:
        return {TransmitKind::DrumKits};
    default:
        return {};
    }
}

} // namespace

// The dump is built from the model on every call, and the text gives the dump's name and its size
// in bytes.
std::pair<Bytes, std::string> Transfers::buildTransmitDump(TransmitKind kind) {
    DataModel& m = m_model;
    Bytes buffer;
    switch (kind) {
    case TransmitKind::Global:
        buffer = buildGlobalDump(m.global, m.globalChannel);
        break;
    case TransmitKind::ProgramBanks:
        buffer = buildProgramBanksDump(m.programs[0], m.programs[1], m.globalChannel);
        break;
    case TransmitKind::CombiBanks:
        buffer = buildCombiBanksDump(m.combis[0], m.combis[1], m.globalChannel);
        break;
    case TransmitKind::DrumKits:
        buffer = buildDrumKitsDump(m.drums, m.globalChannel);
        break;
    }
    return {buffer,
            "Sending " + std::string(transmitName(kind)) + "... [" + std::to_string(buffer.size()) + "]"};
}

// When sysexMessagesOf cannot split the file, the whole buffer goes out as one piece.
std::vector<Bytes> Transfers::transmitBuffers(int option, const Bytes& rawBuffer) {
    // A file of several dumps goes out message by message: one chunk must never hold the end of one
    // message and the start of the next, which the output refuses.
    if (option == 3 || option == 4)
        return sysexMessagesOf(rawBuffer).value_or(std::vector<Bytes>{rawBuffer});
    std::vector<Bytes> buffers;
    for (const TransmitKind kind : transmitKinds(option))
        buffers.push_back(buildTransmitDump(kind).first);
    return buffers;
}

std::vector<std::string> Transfers::transmitTexts(int option) {
    // A file gets a single empty text however many messages it splits into, so transmitText is
    // empty for every message of a file.
    if (option == 3 || option == 4)
        return {std::string()};
    std::vector<std::string> texts;
    for (const TransmitKind kind : transmitKinds(option))
        texts.push_back(buildTransmitDump(kind).second);
    return texts;
}

void Transfers::closeTransmit() {
    // Once transmitOpen is false, inquiry answers go to the receive window instead.
    m_transmitter.cancel();
    transmitOpen = false;
}

void Transfers::askTransmitHandshake() {
    transmitHandshakeOk = false;
    m_instrument.askWhoIsThere();
}

void Transfers::startTransmit(int option, const Bytes& rawBuffer) {
    MidiIo& midi = m_midi;
    // For built dumps, text i describes buffer i; transmitText looks texts up by the transmitter's
    // current buffer.
    m_transmitTexts = transmitTexts(option);
    std::vector<Bytes> buffers = transmitBuffers(option, rawBuffer);
    m_transmitDumps.clear();
    if (option == 3 || option == 4) {
        // From a file, only messages for which instrumentAcknowledges holds are tracked, each with
        // its buffer index; names count from 1, so buffer 0 reads "message 1".
        for (std::size_t i = 0; i < buffers.size(); ++i)
            if (instrumentAcknowledges(buffers[i]))
                m_transmitDumps.push_back({"message " + std::to_string(i + 1), i});
    } else {
        for (const TransmitKind kind : transmitKinds(option))
            m_transmitDumps.push_back({transmitName(kind), m_transmitDumps.size()});
    }
    // Without pacing, the rate passed is 0 instead of the wire rate.
    const double rate = midi.outputNeedsPacing() ? kWireBytesPerSecond : 0;
    m_transmitter.start(std::move(buffers), static_cast<std::size_t>(midi.settings().outputChunkSize),
                        midi.outputBurstLimit(), rate, Transmitter::Clock::now());
}

bool Transfers::transmitStep() {
    return m_transmitter.step(m_midi, Transmitter::Clock::now());
}

void Transfers::dumpAcknowledged() {
    // A dump cannot be acknowledged before it has started to go out.
    const std::size_t started = m_transmitter.currentBuffer();
    // Each acknowledgement marks the earliest unacknowledged dump whose buffer has already
    // started; if none qualifies, the acknowledgement is dropped. With dumps at buffers 0 and 2
    // and buffer 1 going out, only the first can be marked.
    for (SentDump& d : m_transmitDumps)
        if (!d.acknowledged && d.buffer <= started) {
            d.acknowledged = true;
            return;
        }
}

std::string Transfers::transmitAcknowledgement() const {
    const std::size_t expected = m_transmitDumps.size();
    const auto got = static_cast<std::size_t>(std::count_if(
        m_transmitDumps.begin(), m_transmitDumps.end(), [](const SentDump& d) { return d.acknowledged; }));
    // With nothing tracked, for example a file whose messages expect no acknowledgement, there is
    // no note at all.
    if (expected == 0)
        return {};
    if (got == expected)
        return expected == 1 ? " - the 01W acknowledged it"
                             : " - the 01W acknowledged all " + std::to_string(expected) + " dumps";
    // Four dumps with only Programs unacknowledged give " - the 01W acknowledged 3 of 4 dumps; not
    // acknowledged: Programs".
    std::string text = " - the 01W acknowledged " + std::to_string(got) + " of " + std::to_string(expected) +
                       " dumps; not acknowledged:";
    const char* separator = " ";
    for (const SentDump& d : m_transmitDumps)
        if (!d.acknowledged) {
            text += separator + d.name;
            separator = ", ";
        }
    return text;
}

std::string Transfers::transmitText() const {
    const std::size_t buffer = m_transmitter.currentBuffer();
    // Past the last text, as with a file's later messages, the line is empty.
    return buffer < m_transmitTexts.size() ? m_transmitTexts[buffer] : std::string();
}

void Transfers::startPull() {
    // Both pulled lists start empty, and item 0 of the shown bank is selected at once.
    m_pulledPrograms.clear();
    m_pulledCombis.clear();
    m_pulling = true;
    selectPullItem(0);
}

void Transfers::cancelPull() {
    m_pulling = false;
    m_pulledPrograms.clear();
    m_pulledCombis.clear();
}

void Transfers::selectPullItem(int number) {
    const DataModel& m = m_model;
    const Byte channel = static_cast<Byte>(m.globalChannel & 0x0F);
    // Controller 20h (bank select) carries the shown bank and the program change carries the item
    // number, both on the low four bits of the global channel.
    m_midi.sendShort(static_cast<Byte>(0xB0 | channel), 0x20, static_cast<Byte>(m_model.shownBank()));
    m_midi.sendShort(static_cast<Byte>(0xC0 | channel), static_cast<Byte>(number), 0);
    m_observer->pullItemSelected(number);
}

void Transfers::takePulledItem(const Bytes& message) {
    DataModel& m = m_model;
    std::string name;
    // A message that does not match the current mode's layout is ignored and requests nothing, so
    // the pull stays at the same item.
    if (m.mode == Mode::Program && hasLayout(message, kProgramDump)) {
        ProgramRecord p{};
        decodeSingle(message, p);
        m_pulledPrograms.push_back(p);
        name = recordName(p);
        // Each item also becomes the current program in the edit buffers as it arrives.
        m_editBuffers.loadProgram(p);
    } else if (m.mode == Mode::Combi && hasLayout(message, kCombiDump)) {
        CombiRecord c{};
        decodeSingle(message, c);
        m_pulledCombis.push_back(c);
        name = recordName(c);
        m_editBuffers.loadCombi(c);
    } else {
        return; // anything else: the pull waits
    }
    const int counter = pullCounter();
    m_observer->pullProgress(counter, name);
    // The counter is the next item's number; the bank is replaced only after kBankSize items, from
    // its first entry in arrival order.
    if (counter < static_cast<int>(kBankSize)) {
        selectPullItem(counter);
        return;
    }
    m_pulling = false;
    const auto bank = static_cast<std::size_t>(m_model.shownBank());
    if (m.mode == Mode::Program)
        std::copy(m_pulledPrograms.begin(), m_pulledPrograms.end(), m.programs[bank].begin());
    else
        std::copy(m_pulledCombis.begin(), m_pulledCombis.end(), m.combis[bank].begin());
    m_pulledPrograms.clear();
    m_pulledCombis.clear();
    // Listeners learn of the new bank before the observer hears that the pull finished.
    tellListeners([](TransfersListener& l) { l.bankPulled(); });
    m_observer->pullFinished();
}

void Transfers::writeToMemory(int bank, int number) {
    DataModel& m = m_model;
    // Places out of range are clamped to bank 0-3 and number 0-99 rather than refused.
    bank = std::clamp(bank, 0, 3);
    number = std::clamp(number, 0, 99);
    const auto b = static_cast<std::size_t>(bank), n = static_cast<std::size_t>(number);
    // The instrument writes its edit buffer: it gets the same composed record the bank keeps.
    const bool written = withRecordKind(m.mode, [&](auto kind) {
        const auto record = kind.composed(m_editBuffers);
        kind.bank(m) = bank;
        kind.number(m) = number;
        // The dump goes before the write request, which writes the instrument's edit buffer; the
        // bank is updated only after both are sent.
        m_instrument.sendSingleDump(kind.dump(record, m.globalChannel));
        m_midi.sendSysex(writeRequest(kind.kWriteRequest, bank, number, m.globalChannel));
        kind.banks(m)[b][n] = record;
    });
    // Listeners hear of a write only when withRecordKind reports one for the current mode.
    if (!written)
        return;
    tellListeners([&](TransfersListener& l) { l.placeWritten(bank, number); });
}

bool Transfers::sendCombiWithProgramsStep(CombiWithPrograms& set, const std::string& name, int step) {
    // Step 0 asks listeners for program mode, steps 1-8 write each chosen timbre program, step 9
    // asks for combination mode, and any later step writes the combination and returns false; true
    // asks for the next step.
    if (step == 0) {
        tellListeners([](TransfersListener& l) { l.modeNeeded(Mode::Program); });
        return true;
    }
    if (step >= 1 && step <= 8) {
        const auto t = static_cast<std::size_t>(step - 1);
        if (set.destinations[t].send) {
            m_editBuffers.loadProgram(set.programs[t]);
            writeToMemory(set.destinations[t].bank, set.destinations[t].number);
        }
        return true;
    }
    // The instrument needs time to change mode before it takes the combination: a step of its own.
    if (step == 9) {
        tellListeners([](TransfersListener& l) { l.modeNeeded(Mode::Combi); });
        return true;
    }
    // The slot of every sent program is written into the set before the combination is named,
    // loaded and written.
    for (int t = 0; t < 8; ++t)
        if (set.destinations[static_cast<std::size_t>(t)].send)
            set.writeProgramSlot(t);
    setRecordName(set.combi, name);
    m_editBuffers.loadCombi(set.combi);
    // combiSlot counts across two banks: 100 or more selects bank 1, so 142 writes bank 1, number
    // 42.
    writeToMemory(set.combiSlot >= 100 ? 1 : 0, set.combiSlot % 100);
    return false;
}

} // namespace quillon
