// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "midi/midi_backend.h"
#include "virtual01w/virtual_01w.h"

namespace quillon {

struct Virtual01WOptions {
    enum class Fault {
        None,
        NoReply,         // a silent instrument: nothing comes back, not even to the device inquiry
        TruncatedReply,  // dumps stop halfway, with no F7h
        CorruptedLength, // dumps lose one byte in the middle
        Noise,           // stray bytes and short messages before every reply
        Mixed,           // each reply meets one of the faults above, or none, chosen at random
        Unacknowledged,  // dumps are taken, but their acknowledgement never comes back
        InquiryOnly,     // only the device inquiry is answered: dump requests go unanswered
    };
    std::chrono::milliseconds replyDelay{0};
    double bytesPerSecond =
        0; // deliver no faster than this (kWireBytesPerSecond: as a real cable); 0 at once
    std::size_t pieceSize = 0; // deliver long messages in pieces of this many bytes; 0 keeps them whole
    Fault fault = Fault::None;
    std::uint32_t seed = 1; // the random choices of Mixed: the same seed, the same faults
    // While it has nothing else to send, the instrument is played: a note on or off this often (0: never),
    // as a keyboard player or a merged controller on the same cable would send them.
    std::chrono::milliseconds chatter{0};
    // The pause a real instrument leaves between two messages it sends (0: none), on top of the wire time.
    std::chrono::milliseconds messageGap{0};
};

// The Virtual 01W as a device on a cable: it takes bytes from the program's output, lets the instrument
// answer, and delivers the answers to the connected input with the chosen delay, pacing, pieces and
// faults. Timed delivery runs on a thread of its own, as a real port's driver would; everything is guarded
// by one mutex.
class Virtual01WDevice {
public:
    explicit Virtual01WDevice(Virtual01W instrument = Virtual01W(), Virtual01WOptions options = {});
    ~Virtual01WDevice();
    Virtual01WDevice(const Virtual01WDevice&) = delete;
    Virtual01WDevice& operator=(const Virtual01WDevice&) = delete;

    void fromProgram(ByteView bytes);
    void connect(MidiInputQueue* input);
    void disconnect(MidiInputQueue* input);

    void setOptions(const Virtual01WOptions& options);
    template <typename F> auto withInstrument(F&& f) {
        std::lock_guard lock(m_mutex);
        return f(m_instrument);
    }
    // True when every scheduled reply has been delivered.
    bool idle() const;
    // Blocks until idle or the time is up.
    bool waitIdle(std::chrono::milliseconds timeout) const;

private:
    void deliver(const Bytes& reply);
    Virtual01WOptions::Fault faultFor(const Bytes& reply);
    void schedule(Bytes piece, std::chrono::steady_clock::time_point due);
    void run();

    struct Scheduled {
        std::chrono::steady_clock::time_point due;
        Bytes piece;
    };

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    Virtual01W m_instrument;
    Virtual01WOptions m_options;
    MidiInputQueue* m_input = nullptr;
    std::deque<Scheduled> m_schedule;
    std::chrono::steady_clock::time_point m_wireFree{};
    std::minstd_rand m_random;
    std::chrono::steady_clock::time_point m_nextChatter{};
    Byte m_chatterNote = 0;
    bool m_stop = false;
    std::thread m_thread;
};

// The Virtual 01W as a MIDI system with one input and one output, both named "Virtual 01W".
class VirtualMidiBackend : public MidiBackend {
public:
    static constexpr const char* kPortName = "Virtual 01W";

    explicit VirtualMidiBackend(std::shared_ptr<Virtual01WDevice> device, std::string portName = kPortName);
    std::string apiName() const override { return "Virtual"; }
    std::vector<std::string> inputNames() override { return {m_portName}; }
    std::vector<std::string> outputNames() override { return {m_portName}; }
    std::unique_ptr<MidiInput> openInput(std::size_t index, std::string& error) override;
    std::unique_ptr<MidiOutput> openOutput(std::size_t index, std::string& error) override;
    const std::shared_ptr<Virtual01WDevice>& device() const { return m_device; }

private:
    std::shared_ptr<Virtual01WDevice> m_device;
    std::string m_portName;
};

} // namespace quillon
