// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <mutex>

#include "midi/midi_backend.h"

namespace quillon {

// A MIDI system for tests and tools: what the program sends is recorded, and whatever is pushed into
// `incoming()` arrives on its input as if an instrument had sent it.
class LoopbackBackend : public MidiBackend {
public:
    std::string apiName() const override { return "Loopback"; }
    std::vector<std::string> inputNames() override { return {"Loopback"}; }
    std::vector<std::string> outputNames() override { return {"Loopback"}; }
    std::unique_ptr<MidiInput> openInput(std::size_t index, std::string& error) override;
    std::unique_ptr<MidiOutput> openOutput(std::size_t index, std::string& error) override;

    // The queue of the open input, or nothing while it is closed.
    MidiInputQueue* incoming();
    std::vector<Bytes> sent() const;
    void clearSent();

private:
    friend class LoopbackInput;
    friend class LoopbackOutput;
    mutable std::mutex m_mutex;
    MidiInputQueue* m_input = nullptr;
    std::vector<Bytes> m_sent;
};

} // namespace quillon
