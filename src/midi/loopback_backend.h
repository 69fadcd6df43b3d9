// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "midi/midi_backend.h"

namespace quillon {

// A MIDI system for tests and tools: what the program sends is recorded, and whatever is pushed into
// `incoming()` arrives on its input as if an instrument had sent it. Its one input and one output share
// a name; a responder stands for a device on the other end of the cable.
class LoopbackBackend : public MidiBackend {
public:
    // What the device answers to the bytes sent to it, as they were handed to the output.
    using Responder = std::function<std::vector<Bytes>(ByteView sent)>;

    explicit LoopbackBackend(std::string portName = "Loopback") : m_portName(std::move(portName)) {}
    std::string apiName() const override { return "Loopback"; }
    std::vector<std::string> inputNames() override { return {m_portName}; }
    std::vector<std::string> outputNames() override { return {m_portName}; }
    std::unique_ptr<MidiInput> openInput(std::size_t index, std::string& error) override;
    std::unique_ptr<MidiOutput> openOutput(std::size_t index, std::string& error) override;

    // The queue of the open input, or nothing while it is closed.
    MidiInputQueue* incoming();
    std::vector<Bytes> sent() const;
    void clearSent();
    void setResponder(Responder responder);
    // A MIDI thru cable from the output back to the input: everything sent comes back unchanged.
    void wireBack();

private:
    friend class LoopbackInput;
    friend class LoopbackOutput;
    std::string m_portName;
    mutable std::mutex m_mutex;
    Responder m_responder;
    MidiInputQueue* m_input = nullptr;
    std::vector<Bytes> m_sent;
};

} // namespace quillon
