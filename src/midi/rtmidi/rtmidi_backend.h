// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "midi/midi_backend.h"

namespace quillon {

enum class RtMidiApi { Alsa, Jack };

// The operating system's MIDI ports through RtMidi. Construction never throws: a system that is not
// there (no ALSA sequencer, no JACK server) gives a backend with no ports and an explanation in error().
class RtMidiBackend : public MidiBackend {
public:
    explicit RtMidiBackend(RtMidiApi api, std::string clientName = "Quillon");
    ~RtMidiBackend() override;

    std::string apiName() const override;
    std::string portPrefix() const override { return apiName() + ": "; }
    std::vector<std::string> inputNames() override;
    std::vector<std::string> outputNames() override;
    std::unique_ptr<MidiInput> openInput(std::size_t index, std::string& error) override;
    std::unique_ptr<MidiOutput> openOutput(std::size_t index, std::string& error) override;

    // Ports that other programs connect to (the standalone Virtual 01W opens these).
    std::unique_ptr<MidiInput> openVirtualInput(const std::string& name, std::string& error);
    std::unique_ptr<MidiOutput> openVirtualOutput(const std::string& name, std::string& error);

    bool usable() const { return m_usable; }
    const std::string& error() const { return m_error; }

private:
    RtMidiApi m_api;
    std::string m_clientName;
    bool m_usable = false;
    std::string m_error;
};

// A system asked for and whether it answered.
struct MidiSystemState {
    RtMidiApi api;
    bool usable;
};

// The one line said when a system asked for is not there, with what the program uses instead: "No ALSA
// sequencer and no JACK server: using the Virtual 01W", "No JACK server: using ALSA". Empty when every
// system answered, or when nothing remains to use (the caller then explains that failure itself).
std::string missingSystemsNotice(const std::vector<MidiSystemState>& systems, bool virtualRemains);

} // namespace quillon
