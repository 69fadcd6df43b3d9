// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/loopback_backend.h"

namespace quillon {

// Each new input makes its queue the one the backend feeds, replacing any input opened earlier.
class LoopbackInput : public MidiInput {
public:
    explicit LoopbackInput(LoopbackBackend& owner) : m_owner(owner) {
        std::lock_guard lock(m_owner.m_mutex);
        m_owner.m_input = &queue();
    }
    ~LoopbackInput() override {
        std::lock_guard lock(m_owner.m_mutex);
        // Only the input that is still current unhooks itself, so closing an older one leaves a
        // newer one fed.
        if (m_owner.m_input == &queue())
            m_owner.m_input = nullptr;
    }

private:
    LoopbackBackend& m_owner;
};

class LoopbackOutput : public MidiOutput {
public:
    explicit LoopbackOutput(LoopbackBackend& owner) : m_owner(owner) {}
    // Runs the responder with m_mutex held, so a responder must not call back into the backend.
    // Answers are dropped while no input is open, but the sent bytes are still recorded.
    bool send(ByteView bytes, std::string&) override {
        std::lock_guard lock(m_owner.m_mutex);
        m_owner.m_sent.emplace_back(bytes.begin(), bytes.end());
        if (m_owner.m_responder)
            for (Bytes& answer : m_owner.m_responder(bytes))
                if (m_owner.m_input)
                    m_owner.m_input->push(std::move(answer));
        // Reports success for every send.
        return true;
    }

private:
    LoopbackBackend& m_owner;
};

// The backend has one port on each side, at index 0.
std::unique_ptr<MidiInput> LoopbackBackend::openInput(std::size_t index, std::string& error) {
    if (index != 0) {
        error = "no such input";
        return nullptr;
    }
    return std::make_unique<LoopbackInput>(*this);
}

std::unique_ptr<MidiOutput> LoopbackBackend::openOutput(std::size_t index, std::string& error) {
    if (index != 0) {
        error = "no such output";
        return nullptr;
    }
    return std::make_unique<LoopbackOutput>(*this);
}

// The pointer stays valid only while that input is open.
MidiInputQueue* LoopbackBackend::incoming() {
    std::lock_guard lock(m_mutex);
    return m_input;
}

std::vector<Bytes> LoopbackBackend::sent() const {
    std::lock_guard lock(m_mutex);
    return m_sent;
}

void LoopbackBackend::clearSent() {
    std::lock_guard lock(m_mutex);
    m_sent.clear();
}

void LoopbackBackend::setResponder(Responder responder) {
    std::lock_guard lock(m_mutex);
    m_responder = std::move(responder);
}

void LoopbackBackend::wireBack() {
    // Echoing an inquiry makes a search see its own message come back, which it reports as a loop.
    setResponder([](ByteView sent) { return std::vector<Bytes>{Bytes(sent.begin(), sent.end())}; });
}

} // namespace quillon
