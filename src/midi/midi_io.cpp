// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/midi_io.h"

#include "model/dump_format.h"

namespace quillon {

bool dataBytesAreSevenBit(ByteView message) {
    if (message.empty())
        return true;
    // A channel message has at most two data bytes; anything longer is the rest of a SysEx message.
    const bool status = message[0] >= 0x80 && (message[0] == kSysexStart || message.size() <= 3);
    // The first byte is skipped only when it is the status of a whole message: F0, or a channel
    // status in a message of at most three bytes. Example: an 11-byte piece starting with 90h
    // counts as no status, so byte 0 itself is checked and fails.
    const std::size_t first = status ? 1 : 0;
    // A trailing F7 is skipped unless it is the status byte itself. Example: a piece 01 02 F7
    // checks 01 and 02; a lone F7 has nothing to check and passes.
    const std::size_t end =
        message.back() == kSysexEnd && message.size() > first ? message.size() - 1 : message.size();
    for (std::size_t i = first; i < end; ++i)
        if (message[i] >= 0x80)
            return false;
    return true;
}

MidiIo::MidiIo(PortCatalog& catalog) : m_catalog(catalog) {}

MidiIo::~MidiIo() {
    closePorts();
}

// The handler is kept for ports opened later and also handed to the inputs already open.
void MidiIo::setWakeHandler(std::function<void()> wake) {
    m_wake = std::move(wake);
    for (auto* in : {m_sysexIn.get(), m_keyboardIn.get()})
        if (in)
            in->queue().setWakeHandler(m_wake);
}

// With no listener set, the text is lost.
void MidiIo::message(const std::string& tag, const std::string& text) {
    if (m_listener)
        m_listener->midiMessage(tag + kLineSeparator + text);
}

// A position is corrected only when its list has ports; with no inputs, the stored SysEx position
// stays as it was. The keyboard position gets no fallback: remapping is switched off instead, with
// no message.
std::vector<std::string> MidiIo::checkPortChoices() {
    std::vector<std::string> messages;
    const auto inputs = m_catalog.inputs();
    const auto outputs = m_catalog.outputs();
    auto outside = [](int position, std::size_t size) {
        return position < 0 || static_cast<std::size_t>(position) >= size;
    };
    if (!inputs.empty() && outside(m_settings.sysexInPort, inputs.size())) {
        messages.push_back(sysexInTag + kLineSeparator + "Midi IN Interface not set! Default to " +
                           inputs[0].name);
        m_settings.sysexInPort = 0;
    }
    if (!outputs.empty() && outside(m_settings.outPort, outputs.size())) {
        messages.push_back(outTag + kLineSeparator + "Midi OUT Interface not set! Default to " +
                           outputs[0].name);
        m_settings.outPort = 0;
    }
    if (outside(m_settings.keyboardInPort, inputs.size()))
        m_settings.keyboardRemap = false;
    return messages;
}

// Every open starts from closed ports, and nothing opens while port access is off. A port that
// fails is reported and left null; the other ports are still tried.
void MidiIo::openPorts() {
    closePorts();
    if (!m_settings.portAccess)
        return;
    const auto inputs = m_catalog.inputs();
    const auto outputs = m_catalog.outputs();
    auto openIn = [&](int position, const std::string& tag, std::string* name) -> std::unique_ptr<MidiInput> {
        if (position < 0 || static_cast<std::size_t>(position) >= inputs.size()) {
            message(tag, "Interface could not be set!");
            return nullptr;
        }
        const PortRef& ref = inputs[static_cast<std::size_t>(position)];
        std::string error;
        auto port = ref.backend->openInput(ref.index, error);
        if (!port) {
            message(tag, "Interface could not be set!" + (error.empty() ? "" : kLineSeparator + error));
            return nullptr;
        }
        // Each newly opened input gets the current wake handler, since one set before opening had
        // no queue to reach.
        port->queue().setWakeHandler(m_wake);
        if (name)
            *name = ref.name;
        return port;
    };
    m_sysexIn = openIn(m_settings.sysexInPort, sysexInTag, &m_sysexInName);
    if (m_settings.outPort >= 0 && static_cast<std::size_t>(m_settings.outPort) < outputs.size()) {
        const PortRef& ref = outputs[static_cast<std::size_t>(m_settings.outPort)];
        std::string error;
        m_out = ref.backend->openOutput(ref.index, error);
        if (m_out) {
            m_outName = ref.name;
            // Pacing is on exactly when the port's backend gives a non-empty port prefix.
            m_outPaced = !ref.backend->portPrefix().empty();
        } else
            message(outTag, "Interface could not be set!" + (error.empty() ? "" : kLineSeparator + error));
    } else {
        message(outTag, "Interface could not be set!");
    }
    // A keyboard position equal to the SysEx position never opens a second input. If remapping was
    // asked for, the note says why, and the setting is cleared either way. With different
    // positions, the keyboard input opens only when remapping is on.
    m_keyboardNote.clear();
    if (m_settings.keyboardInPort == m_settings.sysexInPort) {
        if (m_settings.keyboardRemap)
            m_keyboardNote =
                keyboardRemapNote(inputs.size(), m_settings.keyboardInPort, m_settings.sysexInPort);
        m_settings.keyboardRemap = false;
    } else if (m_settings.keyboardRemap) {
        m_keyboardIn = openIn(m_settings.keyboardInPort, keyboardTag, &m_keyboardInName);
    }
}

// Empty when the positions differ; otherwise the text depends on whether there is a second input
// at all.
std::string keyboardRemapNote(std::size_t inputCount, int keyboardPosition, int sysexPosition) {
    if (keyboardPosition != sysexPosition)
        return {};
    if (inputCount < 2)
        return "Keyboard remapping needs a second MIDI input: this computer has only one.";
    return "Keyboard remapping needs an input of its own: choose one other than the SysEx input.";
}

// With no output open this gives 0, the same as no limit.
std::size_t MidiIo::outputBurstLimit() const {
    return m_out ? m_out->burstLimit() : 0;
}

// The names are cleared with the ports, so the name accessors give empty text once closed.
void MidiIo::closePorts() {
    m_keyboardIn.reset();
    m_sysexIn.reset();
    m_out.reset();
    m_sysexInName.clear();
    m_outName.clear();
    m_keyboardInName.clear();
}

// Goes through sendSysex so the same 7-bit check, sent hook and tap apply. Example: C5 07 09 goes
// out as C5 07.
bool MidiIo::sendShort(Byte status, Byte data1, Byte data2) {
    // Program change and channel pressure carry one data byte.
    const bool oneData = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0;
    const Bytes m = oneData ? Bytes{status, data1} : Bytes{status, data1, data2};
    return sendSysex(m);
}

// The sent hook runs after the check but before the port, so it sees the message even with no
// output open; the tap sees only what the port accepted. False means refused, no port, or a port
// error.
bool MidiIo::sendSysex(ByteView message) {
    if (!dataBytesAreSevenBit(message)) {
        // Refused rather than masked: a changed value would reach the instrument as if it were meant.
        this->message(outTag, "Not sent: a data byte of 80h or more inside a MIDI message");
        return false;
    }
    if (m_sentHook)
        m_sentHook(message);
    if (!m_out)
        return false;
    std::string error;
    if (!m_out->send(message, error)) {
        this->message(outTag, error);
        return false;
    }
    if (m_tap)
        m_tap->passed(MidiDirection::Out, m_outName, message);
    return true;
}

// False at once with no SysEx input; the keyboard input is not waited on.
bool MidiIo::waitForInput(std::chrono::milliseconds timeout) {
    return m_sysexIn && m_sysexIn->queue().waitFor(timeout);
}

// Suspensions nest, and an extra resume is ignored. Only the last resume wakes the loop, and only
// when an input has a message, an error or a loss count pending, as idle() checks all three.
void MidiIo::resumeInput() {
    if (m_suspended == 0)
        return;
    --m_suspended;
    if (m_suspended > 0 || !m_wake)
        return;
    for (auto* in : {m_sysexIn.get(), m_keyboardIn.get()})
        if (in && !in->queue().idle()) {
            m_wake();
            return;
        }
}

void MidiIo::reportInputErrors(MidiInput* input, const std::string& tag) {
    if (!input)
        return;
    for (const std::string& text : input->queue().takeErrors())
        message(tag, text);
}

// A nested pump or a suspended input takes nothing and returns 0.
std::size_t MidiIo::pump() {
    if (m_pumping || inputSuspended())
        return 0;
    m_pumping = true;
    // Resets m_pumping on every way out of the function, a thrown exception included.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_pumping};
    reportInputErrors(m_sysexIn.get(), sysexInTag);
    reportInputErrors(m_keyboardIn.get(), keyboardTag);
    std::size_t taken = 0;
    // A handler may close the ports (a dialog, a port change): look them up afresh for every message.
    while (!inputSuspended() && m_sysexIn) {
        auto m = m_sysexIn->queue().pop();
        if (!m)
            break;
        ++taken;
        // The tap gets each message before its handler runs.
        if (m_tap)
            m_tap->passed(MidiDirection::In, m_sysexInName, *m);
        handleSysexInput(*m);
    }
    while (!inputSuspended() && m_keyboardIn) {
        auto m = m_keyboardIn->queue().pop();
        if (!m)
            break;
        ++taken;
        if (m_tap)
            m_tap->passed(MidiDirection::In, m_keyboardInName, *m);
        handleKeyboardInput(*m);
    }
    return taken;
}

// The assembler's outcome goes to the listener first; sysexInputMessage then follows for every
// message, Ignored ones included.
void MidiIo::handleSysexInput(const Bytes& m) {
    switch (m_assembler.feed(m)) {
    case SysexAssembler::Result::Piece:
        if (m_listener)
            m_listener->sysexPiece(m.size());
        break;
    case SysexAssembler::Result::Complete:
        if (m_listener)
            m_listener->sysexComplete(m_assembler.message(), m.size());
        break;
    case SysexAssembler::Result::Overflow:
        if (m_listener)
            m_listener->sysexOverflow();
        break;
    case SysexAssembler::Result::Ignored:
        break;
    }
    if (m_listener)
        m_listener->sysexInputMessage(m);
}

void MidiIo::handleKeyboardInput(const Bytes& m) {
    // Only channel status bytes 80h to EFh pass; SysEx, system messages and stray data bytes are
    // dropped here. Missing data bytes read as 0.
    if (m.empty() || m[0] < 0x80 || m[0] >= 0xF0)
        return; // only channel messages are passed on
    const Byte data1 = m.size() > 1 ? m[1] : 0;
    const Byte data2 = m.size() > 2 ? m[2] : 0;
    if (m_listener)
        m_listener->keyboardMessage(m[0], data1, data2);
    Byte status = m[0];
    // Unless channel-thru is set, the channel nibble becomes playChannel's low four bits. Example:
    // 93h with playChannel 0 goes out as 90h.
    if (!m_settings.channelThru)
        status = static_cast<Byte>((status & 0xF0) | (playChannel & 0x0F));
    sendShort(status, data1, data2);
}

} // namespace quillon
