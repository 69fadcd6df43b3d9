// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/rtmidi/rtmidi_backend.h"

#include <RtMidi.h>

#include <atomic>

#include "midi/rtmidi/alsa_send_splitter.h"
#include "midi/rtmidi/midi_library_messages.h"

namespace quillon {

namespace {

// Any value other than Alsa maps to JACK.
RtMidi::Api rtApi(RtMidiApi api) {
    return api == RtMidiApi::Alsa ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
}

// RtMidi reports through this instead of throwing or printing once a callback is set.
void recordError(RtMidiError::Type, const std::string& text, void* userData) {
    // Only the last reported text is kept, and a null userData discards it.
    if (userData)
        *static_cast<std::string*>(userData) = text;
}

// A throwaway port is built for the one direction only to list its names. An exception during
// construction or listing gives an empty list rather than a partial one.
template <typename Port> std::vector<std::string> portNames(RtMidiApi api, const std::string& client) {
    std::vector<std::string> names;
    try {
        // The constructor runs inside a lambda, so std::cerr is redirected only while the port is
        // being built and is restored before the callback is set.
        Port port = [&] {
            KeptStandardError quiet;
            return Port(rtApi(api), client);
        }();
        std::string error;
        // Errors raised while counting or naming are captured and never read, so the names
        // gathered so far are returned.
        port.setErrorCallback(recordError, &error);
        const unsigned n = port.getPortCount();
        for (unsigned i = 0; i < n; ++i)
            names.push_back(port.getPortName(i));
    } catch (const std::exception&) {
        names.clear();
    }
    return names;
}

// Opening is the same for both directions; RtMidi reports failures through the error callback.
template <typename Port> class RtPort {
public:
    // Success here is judged by isPortOpen, whereas openVirtual counts as successful only when no
    // error text was reported.
    bool open(std::size_t index, const char* portName, std::string& error) {
        m_error.clear();
        m_port.openPort(static_cast<unsigned>(index), portName);
        error = m_error;
        return m_port.isPortOpen();
    }
    bool openVirtual(const std::string& name, std::string& error) {
        m_error.clear();
        m_port.openVirtualPort(name);
        error = m_error;
        return m_error.empty();
    }

protected:
    // The callback is set at construction, so every later RtMidi call on this port reports into
    // m_error. RtInput then replaces it with its own.
    template <typename... Args> explicit RtPort(Args&&... args) : m_port(std::forward<Args>(args)...) {
        m_port.setErrorCallback(recordError, &m_error);
    }
    // closePort may throw, and an exception must not leave a destructor.
    ~RtPort() {
        try {
            m_port.closePort();
        } catch (const std::exception&) {
        }
    }

    Port m_port;
    std::string m_error;
};

class RtInput : public MidiInput, public RtPort<RtMidiIn> {
public:
    // The 1000 is RtMidiIn's queue size limit.
    RtInput(RtMidiApi api, const std::string& client) : RtPort(rtApi(api), client, 1000) {
        m_port.ignoreTypes(false, true, true); // SysEx wanted; clock and active sensing not
        m_port.setCallback(&RtInput::onMessage, this);
        // Replaces RtPort's callback; onError still fills m_error while the port opens, so
        // RtPort::open reads the text as before.
        m_port.setErrorCallback(&RtInput::onError, this);
    }
    // Runs before RtPort's destructor closes the port, so RtMidi stops calling into this object
    // before its parts are destroyed.
    ~RtInput() override {
        try {
            m_port.cancelCallback();
        } catch (const std::exception&) {
        }
    }
    bool open(std::size_t index, std::string& error) {
        return opening([&] { return RtPort::open(index, "Quillon In", error); });
    }
    bool openVirtual(const std::string& name, std::string& error) {
        return opening([&] { return RtPort::openVirtual(name, error); });
    }

private:
    // m_opening is atomic because onError reads it on RtMidi's thread while this thread sets it.
    template <typename F> bool opening(F open) {
        m_opening = true;
        const bool ok = open();
        m_opening = false;
        return ok;
    }
    // Runs on RtMidi's thread: only the queue is touched.
    static void onMessage(double, std::vector<unsigned char>* message, void* self) {
        // The bytes are copied into the queue, and RtMidi's vector is not kept beyond the call.
        if (message && self)
            static_cast<RtInput*>(self)->queue().push(Bytes(message->begin(), message->end()));
    }
    // While the port opens, errors belong to the opening (this thread); afterwards RtMidi reports from its
    // own thread (an overrun, a broken event), and the program shows the text with the port's tag.
    static void onError(RtMidiError::Type, const std::string& text, void* data) {
        auto* self = static_cast<RtInput*>(data);
        if (!self)
            return;
        if (self->m_opening)
            self->m_error = text;
        else
            self->queue().pushError(text);
    }

    std::atomic<bool> m_opening{false};
};

// An ALSA port behind the sequencer holds 4096 bytes (the kernel's default rawmidi buffer for every
// hardware port); what does not fit when an event arrives is dropped, and the sender is never told. Half of
// it at a time leaves room for a cable that drains a little late.
constexpr std::size_t kAlsaBurstBytes = 2048;

class RtOutput : public MidiOutput, public RtPort<RtMidiOut> {
public:
    RtOutput(RtMidiApi api, const std::string& client)
        : RtPort(rtApi(api), client), m_alsa(api == RtMidiApi::Alsa) {}
    bool open(std::size_t index, std::string& error) { return RtPort::open(index, "Quillon Out", error); }
    // With ALSA, each piece is its own sendMessage, and the loop stops at the first piece that
    // reports an error; the later pieces of this call are not sent.
    bool send(ByteView bytes, std::string& error) override {
        m_error.clear();
        try {
            if (m_alsa) {
                for (const Bytes& piece : m_splitter.split(bytes)) {
                    m_port.sendMessage(piece.data(), piece.size());
                    if (!m_error.empty())
                        break;
                }
            } else {
                // JACK takes the bytes in a single send, whatever their length.
                m_port.sendMessage(bytes.data(), bytes.size());
            }
        } catch (const std::exception& e) {
            // A thrown failure ends up as the same error text that a callback report would give.
            m_error = e.what();
        }
        error = m_error;
        return m_error.empty();
    }
    std::size_t burstLimit() const override { return m_alsa ? kAlsaBurstBytes : 0; }

private:
    bool m_alsa;
    AlsaSendSplitter m_splitter;
};

// The port is built with std::cerr redirected, and then the open step runs. A failed open that
// reported no text gets a generic message, and an exception's text becomes the error. On failure
// the port object is destroyed, which closes anything half-opened.
template <typename Port, typename Result, typename Open>
std::unique_ptr<Result> openPort(RtMidiApi api, const std::string& client, std::string& error, Open open) {
    try {
        auto port = [&] {
            KeptStandardError quiet;
            return std::make_unique<Port>(api, client);
        }();
        if (open(*port, error))
            return port;
        if (error.empty())
            error = "the port could not be opened";
    } catch (const std::exception& e) {
        error = e.what();
    }
    return nullptr;
}

} // namespace

// Usability is checked in two steps: the API must be compiled into RtMidi, and a probe output must
// then count ports without reporting an error. Only then is m_usable set, and without it
// inputNames and outputNames return nothing.
RtMidiBackend::RtMidiBackend(RtMidiApi api, std::string clientName)
    : m_api(api), m_clientName(std::move(clientName)) {
    keepMidiLibrariesQuiet();
    std::vector<RtMidi::Api> compiled;
    RtMidi::getCompiledApi(compiled);
    if (std::find(compiled.begin(), compiled.end(), rtApi(api)) == compiled.end()) {
        m_error = apiName() + " is not available in this RtMidi build";
        return;
    }
    try {
        RtMidiOut probe = [&] {
            KeptStandardError quiet;
            return RtMidiOut(rtApi(api), m_clientName);
        }();
        std::string error;
        probe.setErrorCallback(recordError, &error);
        // The count itself is not needed; the call only has to reach the sequencer or server.
        probe.getPortCount();
        m_usable = error.empty();
        m_error = error;
    } catch (const std::exception& e) {
        m_error = apiName() + ": " + e.what();
    }
}

RtMidiBackend::~RtMidiBackend() = default;

std::string RtMidiBackend::apiName() const {
    return m_api == RtMidiApi::Alsa ? "ALSA" : "JACK";
}

std::vector<std::string> RtMidiBackend::inputNames() {
    // Each call builds a new RtMidi object, so the list shows the ports present at that moment.
    return m_usable ? portNames<RtMidiIn>(m_api, m_clientName) : std::vector<std::string>{};
}

std::vector<std::string> RtMidiBackend::outputNames() {
    return m_usable ? portNames<RtMidiOut>(m_api, m_clientName) : std::vector<std::string>{};
}

std::unique_ptr<MidiInput> RtMidiBackend::openInput(std::size_t index, std::string& error) {
    // index is a position in this backend's own list, as given by inputNames, not in the combined
    // catalogue.
    return openPort<RtInput, MidiInput>(m_api, m_clientName, error,
                                        [&](RtInput& p, std::string& e) { return p.open(index, e); });
}

std::unique_ptr<MidiOutput> RtMidiBackend::openOutput(std::size_t index, std::string& error) {
    return openPort<RtOutput, MidiOutput>(m_api, m_clientName, error,
                                          [&](RtOutput& p, std::string& e) { return p.open(index, e); });
}

std::unique_ptr<MidiInput> RtMidiBackend::openVirtualInput(const std::string& name, std::string& error) {
    return openPort<RtInput, MidiInput>(m_api, m_clientName, error,
                                        [&](RtInput& p, std::string& e) { return p.openVirtual(name, e); });
}

std::unique_ptr<MidiOutput> RtMidiBackend::openVirtualOutput(const std::string& name, std::string& error) {
    return openPort<RtOutput, MidiOutput>(
        m_api, m_clientName, error, [&](RtOutput& p, std::string& e) { return p.openVirtual(name, e); });
}

// Text appears only when a system is missing and something remains. With ALSA usable and JACK not,
// the result is "No JACK server: using ALSA". With both unusable and virtualRemains, it is "No
// ALSA sequencer and no JACK server: using " followed by the virtual port's name. When nothing is
// missing or nothing remains, the result is empty.
std::string missingSystemsNotice(const std::vector<MidiSystemState>& systems, bool virtualRemains) {
    std::string missing, remaining;
    for (const MidiSystemState& s : systems) {
        const bool alsa = s.api == RtMidiApi::Alsa;
        if (s.usable) {
            remaining += (remaining.empty() ? "" : " and ") + std::string(alsa ? "ALSA" : "JACK");
            continue;
        }
        const char* what = alsa ? "ALSA sequencer" : "JACK server";
        missing += (missing.empty() ? "No " : " and no ") + std::string(what);
    }
    // The virtual port counts as what remains only when no system is usable.
    if (remaining.empty() && virtualRemains)
        remaining = "the Virtual 01W";
    if (missing.empty() || remaining.empty())
        return {};
    return missing + ": using " + remaining;
}

} // namespace quillon
