// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "model/records.h"

namespace quillon {

// Messages arriving on an input, in the order they came: short messages and SysEx, a long SysEx possibly
// in several pieces (only the last ending in F7h). Backends push from their own threads; the program takes
// them on its one thread. Real-time bytes (clock F8h, tick F9h, active sensing FEh) never get in.
//
// The queue is bounded: input that keeps coming while nothing takes it (a dialog left open, a keyboard
// controller sending after-touch) is dropped once the bound is reached, and the loss is reported.
class MidiInputQueue {
public:
    // Room for several complete dumps of the instrument and many thousands of short messages.
    static constexpr std::size_t kMaxMessages = 20000;
    static constexpr std::size_t kMaxBytes = std::size_t{4} << 20;

    void push(Bytes message);
    // An error the port reported on its own thread; taken with takeErrors().
    void pushError(std::string text);
    std::optional<Bytes> pop();
    // The errors reported since the last call, and a note of input dropped at the bound.
    std::vector<std::string> takeErrors();
    std::size_t pendingCount() const;
    // Nothing to take: no message, no error, no loss to report.
    bool idle() const;
    // Blocks until a message is pending or the time is up; true when one is pending.
    bool waitFor(std::chrono::milliseconds timeout);
    // Called after every push, on the pushing thread: the GUI uses it to wake its event loop.
    void setWakeHandler(std::function<void()> wake);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Bytes> m_messages;
    std::size_t m_bytes = 0;
    std::size_t m_dropped = 0;
    std::vector<std::string> m_errors;
    std::function<void()> m_wake;
};

class MidiInput {
public:
    virtual ~MidiInput() = default;
    MidiInputQueue& queue() { return m_queue; }

private:
    MidiInputQueue m_queue;
};

class MidiOutput {
public:
    virtual ~MidiOutput() = default;
    // Sends a short message, a whole SysEx or one chunk of a long one, unchanged. False, with `error`
    // set, when the port refused it.
    virtual bool send(ByteView bytes, std::string& error) = 0;
    // The most bytes this port takes at one moment without overrunning the buffer behind it; a longer
    // bulk send is handed over in parts this size, each after the previous one has left on the wire.
    // 0: no such limit.
    virtual std::size_t burstLimit() const { return 0; }
};

// One MIDI system (ALSA, JACK, the built-in Virtual 01W, a test loopback): its ports by position.
class MidiBackend {
public:
    virtual ~MidiBackend() = default;
    virtual std::string apiName() const = 0;
    // Put before port names in the program's lists, where ports of several systems may look alike.
    virtual std::string portPrefix() const { return {}; }
    virtual std::vector<std::string> inputNames() = 0;
    virtual std::vector<std::string> outputNames() = 0;
    // Nothing, with `error` set, when the port cannot be opened. Never throws.
    virtual std::unique_ptr<MidiInput> openInput(std::size_t index, std::string& error) = 0;
    virtual std::unique_ptr<MidiOutput> openOutput(std::size_t index, std::string& error) = 0;
};

// The MIDI wire: 31250 baud, 10 bits a byte.
inline constexpr double kWireBytesPerSecond = 3125.0;

// True for the real-time messages an input filters out.
inline bool isFilteredRealtime(ByteView message) {
    return message.size() == 1 && (message[0] == 0xF8 || message[0] == 0xF9 || message[0] == 0xFE);
}

} // namespace quillon
