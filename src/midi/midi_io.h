// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "midi/midi_settings.h"
#include "midi/midi_tap.h"
#include "midi/port_catalog.h"
#include "midi/sysex_assembler.h"

namespace quillon {

// Separates the parts of every message text.
inline constexpr const char* kLineSeparator = "\r\n";

// Every byte between a status byte (F0 or a channel status) and the closing F7 is below 80h; a piece of a
// SysEx message sent in chunks starts with a data byte. The output refuses anything else.
bool dataBytesAreSevenBit(ByteView message);

// What the inputs deliver, as the program's one thread takes it from them.
class MidiIoListener {
public:
    virtual ~MidiIoListener() = default;
    virtual void sysexPiece(std::size_t /*length*/) {}
    virtual void sysexComplete(const Bytes& /*message*/, std::size_t /*lastPieceLength*/) {}
    virtual void sysexOverflow() {}
    // Each message of the SysEx input, SysEx or not, after it was handled.
    virtual void sysexInputMessage(ByteView) {}
    // A message from the keyboard controller, as received (before remapping).
    virtual void keyboardMessage(Byte /*status*/, Byte /*data1*/, Byte /*data2*/) {}
    virtual void midiMessage(const std::string& /*text*/) {} // for the message window
};

// The three ports (SysEx input, output, keyboard controller input), the settings that choose them, and
// the receive side: queued input is taken on the program's thread by pump(), never while suspended.
class MidiIo {
public:
    explicit MidiIo(PortCatalog& catalog);
    ~MidiIo();

    MidiSettings& settings() { return m_settings; }
    const MidiSettings& settings() const { return m_settings; }
    // The program's preferences, read and written with the MIDI settings.
    AppSettings& appSettings() { return m_appSettings; }
    const AppSettings& appSettings() const { return m_appSettings; }
    PortCatalog& catalog() { return m_catalog; }
    void setListener(MidiIoListener* listener) { m_listener = listener; }
    // Called from a backend's thread whenever input arrives (the GUI posts an event to its loop).
    void setWakeHandler(std::function<void()> wake);
    // Every byte string handed to the output, for the last-command window and for tests.
    void setSentHook(std::function<void(ByteView)> hook) { m_sentHook = std::move(hook); }
    // Every message the ports pass, for a monitor; nothing is looked at while none is set.
    void setTap(MidiTap* tap) { m_tap = tap; }

    // Stored positions outside the port lists fall back to the first port, with the message to show.
    std::vector<std::string> checkPortChoices();

    void openPorts();
    void closePorts();
    bool sysexInOpen() const { return m_sysexIn != nullptr; }
    bool outOpen() const { return m_out != nullptr; }
    bool keyboardInOpen() const { return m_keyboardIn != nullptr; }
    std::string sysexInName() const { return m_sysexInName; }
    std::string outName() const { return m_outName; }
    // True for a port of the operating system (a cable or a JACK port), which bulk data must not overrun.
    bool outputNeedsPacing() const { return m_outPaced; }
    // The most bytes the output takes at one moment (0: no limit); see MidiOutput::burstLimit().
    std::size_t outputBurstLimit() const;
    // Why keyboard remapping is off although it was asked for, or nothing.
    const std::string& keyboardNote() const { return m_keyboardNote; }

    bool sendShort(Byte status, Byte data1, Byte data2);
    bool sendSysex(ByteView message);

    void suspendInput() { ++m_suspended; }
    // When the last suspension ends and input is waiting, the wake handler runs, so what came meanwhile
    // is handled at once rather than with the next message.
    void resumeInput();
    bool inputSuspended() const { return m_suspended > 0; }
    // Delivers everything pending on both inputs, and reports the errors the input ports raised; returns
    // the number of messages taken. A pump never runs inside another (a message box opened while a
    // message is handled): the outer one takes what came meanwhile.
    std::size_t pump();

    void clearPending() { m_assembler.clearPending(); }
    // Blocks until the SysEx input has something pending or the time is up (for tools without an event
    // loop); true when something is pending.
    bool waitForInput(std::chrono::milliseconds timeout);
    int playChannel = 0;

    // Tags that name the ports in messages; they take the instrument's name after a device inquiry.
    std::string sysexInTag = "MIDI IN - Sysex";
    std::string outTag = "MIDI OUT -  Sysex";
    std::string keyboardTag = "MIDI IN - Keyboard Contr.";

private:
    void message(const std::string& tag, const std::string& text);
    void reportInputErrors(MidiInput* input, const std::string& tag);
    void handleSysexInput(const Bytes& message);
    void handleKeyboardInput(const Bytes& message);

    PortCatalog& m_catalog;
    MidiSettings m_settings;
    AppSettings m_appSettings;
    std::unique_ptr<MidiInput> m_sysexIn;
    std::unique_ptr<MidiInput> m_keyboardIn;
    std::unique_ptr<MidiOutput> m_out;
    std::string m_sysexInName, m_outName;
    bool m_outPaced = false;
    SysexAssembler m_assembler;
    MidiIoListener* m_listener = nullptr;
    std::function<void()> m_wake;
    std::function<void(ByteView)> m_sentHook;
    MidiTap* m_tap = nullptr;
    std::string m_keyboardInName;
    int m_suspended = 0;
    bool m_pumping = false;
    std::string m_keyboardNote;
};

// Why keyboard remapping cannot run with these port positions, or nothing when it can.
std::string keyboardRemapNote(std::size_t inputCount, int keyboardPosition, int sysexPosition);

} // namespace quillon
