// SPDX-License-Identifier: GPL-3.0-or-later
#include "virtual01w/virtual_01w_device.h"

#include "midi/catalogue.h"
#include "midi/device_inquiry.h"
#include "model/dump_format.h"

namespace quillon {

using Clock = std::chrono::steady_clock;

namespace {

// Dumps, not the short replies: faults that cut or shorten a message only hit data worth checking.
bool isDump(const Bytes& reply) {
    // Acknowledgements and other replies of 16 bytes or fewer never count as dumps, so the
    // size-based faults leave them whole.
    return reply.size() > 16 && reply[0] == kSysexStart;
}

// These are the noise pieces sent ahead of a reply: a real-time byte, a complete channel message,
// and a run of data bytes with no status. The receiver must skip all of them before the dump
// arrives.
const Bytes kNoise[] = {{0xFE}, {0x8F, 0x3C, 0x00}, {0x12, 0x34, 0x56, 0x78, 0x1A, 0x2B, 0x3C}};

} // namespace

// The worker starts running run() as soon as it is constructed, so whatever it reads must already
// be set up.
Virtual01WDevice::Virtual01WDevice(Virtual01W instrument, Virtual01WOptions options)
    : m_instrument(std::move(instrument)), m_options(options), m_random(options.seed),
      m_thread([this] { run(); }) {}

Virtual01WDevice::~Virtual01WDevice() {
    {
        // The stop flag is set under the lock so the worker cannot miss it between its check and
        // its wait. The join ensures the thread has finished before the members go away.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void Virtual01WDevice::setOptions(const Virtual01WOptions& options) {
    {
        std::lock_guard lock(m_mutex);
        m_options = options;
        // Reseeding restarts the random sequence, so the same seed gives the same pattern of Mixed
        // faults.
        m_random.seed(options.seed);
    }
    m_changed.notify_all(); // chatter starts or stops at once
}

void Virtual01WDevice::connect(MidiInputQueue* input) {
    std::lock_guard lock(m_mutex);
    m_input = input;
}

void Virtual01WDevice::disconnect(MidiInputQueue* input) {
    std::lock_guard lock(m_mutex);
    // The input is cleared only if it is the queue being closed, so closing an older input cannot
    // cut off a newer one.
    if (m_input == input)
        m_input = nullptr;
}

void Virtual01WDevice::fromProgram(ByteView bytes) {
    // The instrument runs on the caller's thread under the device mutex. Its replies are pushed or
    // scheduled before this returns.
    std::lock_guard lock(m_mutex);
    for (const Bytes& reply : m_instrument.receive(bytes))
        deliver(reply);
}

Virtual01WOptions::Fault Virtual01WDevice::faultFor(const Bytes& reply) {
    using Fault = Virtual01WOptions::Fault;
    // Any fault other than Mixed applies to every reply. Under Mixed, dumps are dropped 10% of the
    // time, truncated 10%, have a byte removed 10%, are preceded by noise 20%, and arrive whole
    // 60%.
    if (m_options.fault != Fault::Mixed)
        return m_options.fault;
    // Most replies come through: a chain of four dumps then sometimes completes and sometimes breaks at
    // any of its steps. The device inquiry is answered, so that the fault falls in the transfer itself.
    if (!isDump(reply))
        return Fault::None;
    switch (m_random() % 10) {
    case 0:
        return Fault::NoReply;
    case 1:
        return Fault::TruncatedReply;
    case 2:
        return Fault::CorruptedLength;
    case 3:
    case 4:
        return Fault::Noise;
    default:
        return Fault::None;
    }
}

void Virtual01WDevice::deliver(const Bytes& original) {
    using Fault = Virtual01WOptions::Fault;
    const Fault fault = faultFor(original);
    if (fault == Fault::NoReply)
        return;
    // Unacknowledged drops only the six-byte acknowledgement whose byte 4 is the data-received
    // code; every other reply passes.
    if (fault == Fault::Unacknowledged && original.size() == 6 && original[4] == ack::kDataReceived)
        return;
    if (fault == Fault::InquiryOnly && !isDeviceInquiryReply(original))
        return;
    Bytes reply = original;
    // Truncation keeps the first half, so a 1001-byte dump arrives as 500 bytes without its
    // closing byte. CorruptedLength instead removes the single byte at index size/2.
    if (fault == Fault::TruncatedReply && isDump(reply))
        reply.resize(reply.size() / 2);
    if (fault == Fault::CorruptedLength && isDump(reply))
        reply.erase(reply.begin() + static_cast<std::ptrdiff_t>(reply.size() / 2));

    // With no timing option set, pieces go straight into the input queue on the caller's thread
    // and nothing is scheduled.
    const bool timed =
        m_options.bytesPerSecond > 0 || m_options.replyDelay.count() > 0 || m_options.messageGap.count() > 0;
    // Each reply starts no sooner than the reply delay and no sooner than the gap after the
    // previous reply ends, so replies never overlap on the wire.
    auto due = std::max(Clock::now() + m_options.replyDelay, m_wireFree + m_options.messageGap);
    auto send = [&](Bytes piece) {
        if (!timed) {
            if (m_input)
                m_input->push(std::move(piece));
            return;
        }
        // Each piece is due when its last byte has been sent. For example, 100 bytes at 3125 bytes
        // per second adds 32,000 µs.
        if (m_options.bytesPerSecond > 0)
            due += std::chrono::microseconds(
                static_cast<long long>(static_cast<double>(piece.size()) * 1e6 / m_options.bytesPerSecond));
        schedule(std::move(piece), due);
    };
    if (fault == Fault::Noise)
        for (const Bytes& noise : kNoise)
            send(noise);
    // A pieceSize of zero sends each reply as one piece.
    const std::size_t size = m_options.pieceSize ? m_options.pieceSize : reply.size();
    for (std::size_t at = 0; at < reply.size(); at += size)
        send(Bytes(reply.begin() + static_cast<std::ptrdiff_t>(at),
                   reply.begin() + static_cast<std::ptrdiff_t>(std::min(reply.size(), at + size))));
    m_wireFree = due;
}

void Virtual01WDevice::schedule(Bytes piece, Clock::time_point due) {
    // Pieces are sent from the front in arrival order. This keeps them in time order because due
    // times never decrease while the delay and gap are not negative.
    m_schedule.push_back({due, std::move(piece)});
    m_changed.notify_all();
}

void Virtual01WDevice::run() {
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        // Chatter runs only while nothing is scheduled, and only once the last reply has left the
        // wire.
        if (m_schedule.empty() && m_options.chatter.count() > 0) {
            // Played notes fall between messages, never inside one: a real instrument finishes a SysEx
            // before it sends anything else but real-time bytes.
            const auto now = Clock::now();
            if (now >= m_wireFree && now >= m_nextChatter) {
                // Even counts send a note-on and odd counts the matching note-off. Counts 0 and 1
                // play note 60, counts 2 and 3 play note 61, and count 24 is back at 60.
                const bool on = m_chatterNote % 2 == 0;
                const auto status = static_cast<Byte>((on ? 0x90 : 0x80) | (m_instrument.channel() & 0x0F));
                if (m_input)
                    m_input->push(Bytes{status, static_cast<Byte>(60 + m_chatterNote / 2 % 12), 0x40});
                ++m_chatterNote;
                m_nextChatter = now + m_options.chatter;
            }
            // A reply or an option change wakes this wait early, and the loop then checks again.
            m_changed.wait_until(lock, std::max(m_nextChatter, m_wireFree));
            continue;
        }
        if (m_schedule.empty()) {
            m_changed.wait(lock);
            continue;
        }
        const auto due = m_schedule.front().due;
        if (Clock::now() < due) {
            m_changed.wait_until(lock, due);
            continue;
        }
        Bytes piece = std::move(m_schedule.front().piece);
        m_schedule.pop_front();
        // Each piece is pushed while the lock is held. The notify wakes waitIdle once the schedule
        // may be empty.
        if (m_input)
            m_input->push(std::move(piece));
        m_changed.notify_all();
    }
}

bool Virtual01WDevice::idle() const {
    std::lock_guard lock(m_mutex);
    return m_schedule.empty();
}

bool Virtual01WDevice::waitIdle(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    // This returns false if the timeout passes first. Untimed delivery never schedules anything,
    // so it is idle at once.
    return m_changed.wait_for(lock, timeout, [this] { return m_schedule.empty(); });
}

namespace {

class VirtualInput : public MidiInput {
public:
    explicit VirtualInput(std::shared_ptr<Virtual01WDevice> device) : m_device(std::move(device)) {
        // The device feeds a single queue, so opening a second input takes the replies away from
        // the first.
        m_device->connect(&queue());
    }
    ~VirtualInput() override { m_device->disconnect(&queue()); }

private:
    std::shared_ptr<Virtual01WDevice> m_device;
};

class VirtualOutput : public MidiOutput {
public:
    explicit VirtualOutput(std::shared_ptr<Virtual01WDevice> device) : m_device(std::move(device)) {}
    bool send(ByteView bytes, std::string&) override {
        // Sending always reports success; faults act only on the replies.
        m_device->fromProgram(bytes);
        return true;
    }

private:
    std::shared_ptr<Virtual01WDevice> m_device;
};

} // namespace

VirtualMidiBackend::VirtualMidiBackend(std::shared_ptr<Virtual01WDevice> device, std::string portName)
    : m_device(std::move(device)), m_portName(std::move(portName)) {}

std::unique_ptr<MidiInput> VirtualMidiBackend::openInput(std::size_t index, std::string& error) {
    // The backend offers exactly one port in each direction, at index 0.
    if (index != 0) {
        error = "no such input";
        return nullptr;
    }
    return std::make_unique<VirtualInput>(m_device);
}

std::unique_ptr<MidiOutput> VirtualMidiBackend::openOutput(std::size_t index, std::string& error) {
    if (index != 0) {
        error = "no such output";
        return nullptr;
    }
    return std::make_unique<VirtualOutput>(m_device);
}

} // namespace quillon
