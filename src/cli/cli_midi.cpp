// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_midi.h"

#include <chrono>
#include <map>
#include <thread>

#include "files/data_folder.h"
#include "files/file_io.h"
#include "midi/catalogue.h"
#include "midi/rtmidi/rtmidi_backend.h"
#include "midi/transmit.h"
#include "model/dump_codec.h"
#include "platform/stop_signals.h"
#include "session/instrument_link.h"
#include "session/session.h"
#include "session/transfers.h"
#include "virtual01w/virtual_01w_device.h"

namespace quillon {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Which systems are tried follows `api`: "jack" leaves ALSA out, "alsa" leaves JACK out, and any
// other value, including an empty one, tries ALSA and then JACK. Each system tried is recorded in
// `systems` when that is given. A usable backend joins the catalogue; the others are kept in
// `unavailable` as "name: error" for the caller to report.
void addSystemPorts(PortCatalog& catalog, const std::string& api, std::vector<std::string>& unavailable,
                    std::vector<MidiSystemState>* systems) {
    std::vector<RtMidiApi> apis;
    if (api != "jack")
        apis.push_back(RtMidiApi::Alsa);
    if (api != "alsa")
        apis.push_back(RtMidiApi::Jack);
    for (RtMidiApi system : apis) {
        auto backend = std::make_shared<RtMidiBackend>(system);
        if (systems)
            systems->push_back({system, backend->usable()});
        if (backend->usable())
            catalog.addBackend(backend);
        else
            unavailable.push_back(backend->apiName() + ": " + backend->error());
    }
}

namespace {

// The quiet time `handshake` allows: it gives up once no SysEx byte has arrived for this long, not
// after this long in total.
constexpr auto kHandshakeTime = std::chrono::milliseconds(500);

struct Connection {
    std::shared_ptr<PortCatalog> catalog = std::make_shared<PortCatalog>();
    std::vector<std::string> unavailable; // systems that could not be used, with the reason
    std::string notice;                   // the one line that says so, when something else remains
    // True only for `--virtual`, where the built-in device is the sole backend; `ports` adds it
    // beside the system ports and leaves this false.
    bool isVirtual = false;
};

// With `--virtual`, the catalogue holds only the virtual device and no system is tried. With
// `withVirtual` (used by `ports`), the device is added and the system ports follow. The context's
// device is reused when it has one. `--pace` sets the device's options with `kWireBytesPerSecond`.
Connection connectSystems(const CliOptions& o, const CliContext& context, bool withVirtual) {
    Connection c;
    if (o.useVirtual || withVirtual) {
        auto device = context.virtualDevice ? context.virtualDevice : std::make_shared<Virtual01WDevice>();
        if (o.pace)
            device->setOptions({std::chrono::milliseconds(0), kWireBytesPerSecond, 1024, {}});
        c.catalog->addBackend(std::make_shared<VirtualMidiBackend>(device));
        c.isVirtual = o.useVirtual;
        if (o.useVirtual)
            return c;
    }
    std::vector<MidiSystemState> systems;
    addSystemPorts(*c.catalog, o.api, c.unavailable, &systems);
    // Built from every system tried, so the caller can print one line when something failed but
    // something else remains.
    c.notice = missingSystemsNotice(systems, withVirtual);
    return c;
}

// Shows transfers as they run, on a terminal only.
class ProgressLine {
public:
    ProgressLine(std::ostream& err, bool terminal) : m_err(err), m_terminal(terminal) {}
    ~ProgressLine() { finish(); }
    void show(const char* verb, std::size_t bytes, std::size_t total) {
        if (!m_terminal)
            return;
        m_err << "\r  " << verb << " " << bytes << " of " << total << " bytes" << std::flush;
        m_shown = true;
    }
    void finish() {
        if (m_shown)
            m_err << "\n";
        m_shown = false;
    }

private:
    std::ostream& m_err;
    bool m_terminal;
    bool m_shown = false;
};

// Keeps the last message of each dispatched kind; a later message of the same kind replaces the
// earlier one. `receiveDump` checks it for completeness and `sendFile` checks it for
// `DataReceived`.
class Recorder : public InstrumentObserver {
public:
    void dispatched(Dispatched kind, const Bytes& message) override { got[kind] = message; }
    std::map<Dispatched, Bytes> got;
};

// A session on the chosen ports after the instrument answered, or the exit status that explains why not.
struct Link {
    std::unique_ptr<Session> session;
    Recorder recorder;
    bool paced = false;
    // `kExitOk` means `session` is open and answered the handshake; on an early failure `session`
    // may still be null.
    int failure = kExitOk;
};

// Takes input until `done`, or until no SysEx has come for `quiet`: notes played on the instrument or a
// merged controller keep coming whatever else happens, and must not keep a silent transfer waiting.
template <typename Done>
void pumpUntil(Session& session, Clock::duration quiet, Done done, const std::function<void()>& tick = {}) {
    // The quiet timer restarts only when the receive byte counter moves. Each pass waits at most
    // 50 ms for input, so `done` and `tick` are checked at least that often even when nothing
    // arrives. For example, with `quiet` at 500 ms and SysEx bytes arriving at 0 and 300 ms, the
    // loop gives up at about 800 ms unless `done` holds first.
    auto last = Clock::now();
    std::size_t sysexBytes = session.transfers().receive().byteCounter;
    while (!done()) {
        session.midi().waitForInput(std::chrono::milliseconds(50));
        session.pumpMidi();
        if (session.transfers().receive().byteCounter != sysexBytes) {
            sysexBytes = session.transfers().receive().byteCounter;
            last = Clock::now();
        }
        if (tick)
            tick();
        if (Clock::now() - last > quiet)
            return;
    }
}

bool handshake(Link& link, const CliOptions& o, std::ostream& err) {
    Session& s = *link.session;
    // The receive window is opened and started before anything is pumped, so a reply that comes at
    // once is not lost.
    s.transfers().openReceiveWindow();
    s.transfers().startReceive();
    pumpUntil(s, kHandshakeTime, [&] { return s.transfers().receive().handshakeOk; });
    if (!s.transfers().receive().handshakeOk) {
        err << "NO MIDI COMMUNICATION! Check Midi Setup!\n";
        return false;
    }
    // `--channel` is applied only after a successful handshake, so it replaces whatever channel
    // the model holds at that point.
    if (o.channel)
        s.model().globalChannel = *o.channel;
    return true;
}

// Always returns a link; callers must check `failure` before touching `session`. An empty
// `--in`/`--out` picks the first port, and otherwise `findPort` must match. The session is created
// only once both ports are known.
std::unique_ptr<Link> openLink(const CliOptions& o, std::ostream& err, const CliContext& context) {
    auto link = std::make_unique<Link>();
    Connection c = connectSystems(o, context, false);
    if (!c.notice.empty())
        err << c.notice << "\n";
    const auto inputs = c.catalog->inputs();
    const auto outputs = c.catalog->outputs();
    if (inputs.empty() || outputs.empty()) {
        err << "quillon-cli: no MIDI ports found";
        for (const std::string& why : c.unavailable)
            err << "\n  " << why;
        err << "\n  (--virtual talks to the built-in Virtual 01W)\n";
        link->failure = kExitNoMidi;
        return link;
    }
    const auto in = o.in.empty() ? std::optional<std::size_t>(0) : findPort(inputs, o.in);
    const auto out = o.out.empty() ? std::optional<std::size_t>(0) : findPort(outputs, o.out);
    if (!in || !out) {
        err << "quillon-cli: no MIDI " << (!in ? "input" : "output") << " matches \"" << (!in ? o.in : o.out)
            << "\" (see quillon-cli ports)\n";
        link->failure = kExitBadInput;
        return link;
    }
    link->session = std::make_unique<Session>(resolveDataFolder(o.dataDir), c.catalog);
    link->session->instrument().setObserver(&link->recorder);
    MidiSettings& s = link->session->midi().settings();
    s.sysexInPort = static_cast<int>(*in);
    s.outPort = static_cast<int>(*out);
    // Fixed for the command line: no key remapping, and port access on so that `openPorts` opens
    // the chosen ports.
    s.keyboardRemap = false;
    s.portAccess = true;
    link->session->midi().openPorts();
    if (!link->session->midi().sysexInOpen() || !link->session->midi().outOpen()) {
        err << "quillon-cli: the MIDI ports could not be opened (" << inputs[*in].name << ", "
            << outputs[*out].name << ")\n";
        link->failure = kExitNoMidi;
        return link;
    }
    // A hardware interface or a JACK port takes no more than a cable carries; the built-in instrument
    // takes everything at once unless asked to behave like a cable.
    link->paced = !c.isVirtual || o.pace;
    if (!handshake(*link, o, err))
        link->failure = kExitNoMidi;
    return link;
}

// What `receive <what>` waits for and how much of it arrives.
struct CliReceive {
    const char* what;
    std::vector<std::pair<Dispatched, const char*>> needs;
    // Used only as the total on the progress line; the reply is judged complete by `needs`, not by
    // this count.
    std::size_t expectedBytes;
};

// The keys are the words `receive` accepts. "all" is complete only when all four kinds have
// arrived; every other key waits for one kind.
const std::map<std::string, CliReceive> kReceiveKinds{
    {"all",
     {"all data",
      {{Dispatched::Global, "global data (51h)"},
       {Dispatched::DrumKits, "drum kits (52h)"},
       {Dispatched::CombiBanks, "combination banks (4Dh)"},
       {Dispatched::ProgramBanks, "program banks (4Ch)"}},
      kChainedReceiveBytes}},
    {"programs",
     {"program banks", {{Dispatched::ProgramBanks, "program banks (4Ch)"}}, kProgramBanksDump.messageSize()}},
    {"combis",
     {"combination banks",
      {{Dispatched::CombiBanks, "combination banks (4Dh)"}},
      kCombiBanksDump.messageSize()}},
    {"global", {"global data", {{Dispatched::Global, "global data (51h)"}}, kGlobalDump.messageSize()}},
    {"drums", {"drum kits", {{Dispatched::DrumKits, "drum kits (52h)"}}, kDrumKitsDump.messageSize()}},
    {"current-program",
     {"the current program",
      {{Dispatched::Program, "the current program (40h)"}},
      kProgramDump.messageSize()}},
    {"current-combi",
     {"the current combination",
      {{Dispatched::Combi, "the current combination (49h)"}},
      kCombiDump.messageSize()}},
};

// Called only with keys of `kReceiveKinds`, so the last branch sees only "current-program" or
// "current-combi". It sets the model's mode first because `requestCurrent` asks for the current
// item of that mode. Global data is requested directly on the model's global channel; the other
// kinds go through `sendDumpRequest`.
void request(Session& s, const std::string& what) {
    ReceiveState& r = s.transfers().receive();
    r.flag = 1;
    if (what == "all") {
        r.choice = 0;
        sendDumpRequest(ReceiveKind::GlobalChain, s.dispatchHost());
    } else if (what == "programs") {
        sendDumpRequest(ReceiveKind::ProgramBanks, s.dispatchHost());
    } else if (what == "combis") {
        sendDumpRequest(ReceiveKind::CombiBanks, s.dispatchHost());
    } else if (what == "drums") {
        sendDumpRequest(ReceiveKind::DrumKits, s.dispatchHost());
    } else if (what == "global") {
        s.instrument().sendSysex(dumpRequest(req::kGlobal, s.model().globalChannel));
    } else {
        s.model().mode = what == "current-program" ? Mode::Program : Mode::Combi;
        s.transfers().requestCurrent();
    }
}

} // namespace

// Without `--virtual` this holds only the system ports; the built-in device is not added.
std::shared_ptr<PortCatalog> midiPortsFor(const CliOptions& o, const CliContext& context, std::ostream& err) {
    Connection c = connectSystems(o, context, false);
    if (!c.notice.empty())
        err << c.notice << "\n";
    return c.catalog;
}

// Always includes the built-in device. The reasons a system is unavailable go to `out` with the
// list rather than to `err`, and the command succeeds even when no port is found.
int listPorts(const CliOptions& o, std::ostream& out, std::ostream& err, const CliContext& context) {
    const Connection c = connectSystems(o, context, true);
    if (!c.notice.empty())
        err << c.notice << "\n";
    out << "inputs:\n";
    for (const PortRef& p : c.catalog->inputs())
        out << "  " << p.name << "\n";
    out << "outputs:\n";
    for (const PortRef& p : c.catalog->outputs())
        out << "  " << p.name << "\n";
    for (const std::string& why : c.unavailable)
        out << "not available: " << why << "\n";
    return kExitOk;
}

int receiveDump(const CliOptions& o, std::ostream& out, std::ostream& err, const CliContext& context) {
    // Exactly three words: `receive`, the kind, and the output path.
    if (o.positional.size() != 3 || !kReceiveKinds.count(o.positional[1])) {
        err << kCliUsage;
        return kExitBadInput;
    }
    const std::string& what = o.positional[1];
    const std::string& outPath = o.positional[2];
    const CliReceive& kind = kReceiveKinds.at(what);
    auto link = openLink(o, err, context);
    if (link->failure != kExitOk)
        return link->failure;
    Session& s = *link->session;
    auto& got = link->recorder.got;
    // Both are cleared so that messages from the handshake neither count toward completion nor
    // inflate the progress figure.
    got.clear();
    s.transfers().receive().byteCounter = 0;
    request(s, what);

    ProgressLine progress(err, context.terminal);
    // A stop callback from the context takes the place of the process's stop signal when one is
    // given.
    const auto stopped = [&] { return context.stopRequested ? context.stopRequested() : stopSignal() != 0; };
    auto complete = [&] {
        for (const auto& [need, name] : kind.needs)
            if (!got.count(need))
                return false;
        return true;
    };
    std::size_t received = 0;
    // The timeout is a quiet time, counted from the last SysEx byte, so a long transfer that keeps
    // arriving is never cut off by it.
    pumpUntil(
        s, std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.timeoutSeconds)),
        [&] { return complete() || stopped(); },
        [&] {
            // Taking the maximum keeps the progress figure from going backwards if the counter
            // drops.
            received = std::max(received, s.transfers().receive().byteCounter);
            progress.show("received", received, kind.expectedBytes);
        });
    progress.finish();
    // Stopped half-way: nothing is written, so no partial file and no temporary file stay behind.
    if (!complete() && stopped()) {
        err << "quillon-cli: stopped; " << outPath << " was not written\n";
        return kExitIncomplete;
    }
    if (!complete()) {
        err << "quillon-cli: no complete reply within " << o.timeoutSeconds << " s; missing:";
        for (const auto& [need, name] : kind.needs)
            if (!got.count(need))
                err << " " << name;
        err << "\n" << outPath << " was not written\n";
        return kExitIncomplete;
    }
    Bytes bytes;
    // For "all", the file is rebuilt from the model the four replies filled in; every other kind
    // writes the single received message exactly as it came.
    if (what == "all") {
        const AllDataImage image = buildAllData(s.model());
        bytes.assign(image.begin(), image.end());
    } else {
        bytes = got.at(kind.needs.front().first);
    }
    if (!writeFileAtomically(outPath, bytes)) {
        err << "quillon-cli: cannot write " << outPath << "\n";
        return kExitRefused;
    }
    out << "received " << kind.what << ": wrote " << outPath << " (" << bytes.size() << " bytes)\n";
    return kExitOk;
}

namespace {

struct Dump {
    std::string name;
    Bytes bytes;
};

// The dumps a file holds, with headers for `channel`; nothing (after a message) when the file holds no
// dump the instrument takes as it is.
std::optional<std::vector<Dump>> dumpsToSend(const DumpFileContents& c, int channel, std::ostream& err) {
    std::vector<Dump> dumps;
    // Copies the first `kBankSize` records into bank A and the next `kBankSize` into bank B, so
    // the records must number at least twice `kBankSize`; any records after that are not sent.
    auto bankPair = [](const auto& records) {
        using Record = typename std::decay_t<decltype(records)>::value_type;
        std::array<Bank<Record>, 2> banks;
        std::copy_n(records.begin(), kBankSize, banks[0].begin());
        std::copy_n(records.begin() + kBankSize, kBankSize, banks[1].begin());
        return banks;
    };
    switch (c.kind) {
    case DumpFileKind::SingleProgram:
        dumps.push_back({"program", buildProgramDump(c.programs[0], channel)});
        break;
    case DumpFileKind::SingleCombi:
        dumps.push_back({"combination", buildCombiDump(c.combis[0], channel)});
        break;
    case DumpFileKind::GlobalMessage:
        dumps.push_back({"global data", buildGlobalDump(*c.global, channel)});
        break;
    case DumpFileKind::DrumKitMessage: {
        DrumKitTable drums = *c.drums;
        dumps.push_back({"drum kits", buildDrumKitsDump(drums, channel)});
        break;
    }
    // Sent in this order: global data, drum kits, combination banks, then program banks.
    case DumpFileKind::AllDataImage:
    case DumpFileKind::AllDataMessage: {
        DrumKitTable drums = *c.drums;
        dumps.push_back({"global data", buildGlobalDump(*c.global, channel)});
        dumps.push_back({"drum kits", buildDrumKitsDump(drums, channel)});
        const auto combis = bankPair(c.combis);
        dumps.push_back({"combination banks", buildCombiBanksDump(combis[0], combis[1], channel)});
        const auto programs = bankPair(c.programs);
        dumps.push_back({"program banks", buildProgramBanksDump(programs[0], programs[1], channel)});
        break;
    }
    case DumpFileKind::ProgramBanks: {
        const auto programs = bankPair(c.programs);
        dumps.push_back({"program banks", buildProgramBanksDump(programs[0], programs[1], channel)});
        break;
    }
    case DumpFileKind::CombiBanks: {
        const auto combis = bankPair(c.combis);
        dumps.push_back({"combination banks", buildCombiBanksDump(combis[0], combis[1], channel)});
        break;
    }
    // Any other kind, such as a single bank or a library, is refused before any MIDI port is
    // opened.
    default:
        err << "quillon-cli: a " << describe(c.kind)
            << " holds no dump the instrument takes: it stores banks A and B together (convert it to .01b or "
               ".01a first)\n";
        return std::nullopt;
    }
    return dumps;
}

// The complete SysEx messages of a raw file, named by their place in it.
std::optional<std::vector<Dump>> rawMessages(const Bytes& bytes) {
    // Messages are numbered from 1 in file order, so a failure names the message by its place in
    // the file.
    const auto messages = sysexMessagesOf(bytes);
    if (!messages)
        return std::nullopt;
    std::vector<Dump> dumps;
    for (const Bytes& m : *messages)
        dumps.push_back({"message " + std::to_string(dumps.size() + 1), m});
    return dumps;
}

} // namespace

int sendFile(const CliOptions& o, std::ostream& out, std::ostream& err, const CliContext& context) {
    if (o.positional.size() != 2) {
        err << kCliUsage;
        return kExitBadInput;
    }
    const std::string& path = o.positional[1];
    std::optional<DumpFileContents> contents;
    std::optional<std::vector<Dump>> dumps;
    if (o.raw) {
        // A raw file is read up to 2^30 bytes and sent as its own SysEx messages, with no header
        // rewritten.
        const auto bytes = readWholeFile(path, std::uintmax_t{1} << 30);
        if (!bytes) {
            err << "quillon-cli: cannot read " << path << "\n";
            return kExitBadInput;
        }
        dumps = rawMessages(*bytes);
        if (!dumps) {
            err << "quillon-cli: " << path << " is not a file of complete SysEx messages (F0 ... F7)\n";
            return kExitBadInput;
        }
    } else {
        contents = readDumpFileOrReport(path, err);
        if (!contents)
            return kExitBadInput;
        // Built here on channel 0 only to refuse a file that cannot be sent before any port is
        // opened. The dumps actually sent are rebuilt below on the channel the session holds after
        // the handshake.
        if (!dumpsToSend(*contents, 0, err))
            return kExitRefused;
    }
    auto link = openLink(o, err, context);
    if (link->failure != kExitOk)
        return link->failure;
    Session& s = *link->session;
    if (!o.raw)
        dumps = dumpsToSend(*contents, s.model().globalChannel, err);

    std::size_t total = 0;
    for (const Dump& d : *dumps)
        total += d.bytes.size();
    ProgressLine progress(err, context.terminal);
    std::size_t done = 0;
    auto& got = link->recorder.got;
    std::size_t acknowledged = 0, expected = 0;
    std::vector<std::string> unacknowledged;
    for (const Dump& d : *dumps) {
        // With pacing the rate is held to `kWireBytesPerSecond`; 0 sends unpaced. The progress
        // shows the bytes of earlier dumps plus the part of this one sent so far.
        const bool ok =
            sendChunked(s.midi(), d.bytes, o.chunk, link->paced ? kWireBytesPerSecond : 0,
                        [&](const TransmitProgress& p) { progress.show("sent", done + p.sent, total); });
        if (!ok) {
            progress.finish();
            err << "quillon-cli: the port refused the " << d.name << " after " << done << " bytes\n";
            return kExitIncomplete;
        }
        done += d.bytes.size();
        // Give the instrument a moment to take each dump before the next one, as the transmit window does;
        // it acknowledges every dump it takes, and nothing else.
        const bool acknowledges = instrumentAcknowledges(d.bytes);
        // An earlier acknowledgement is cleared so that only an answer to this dump counts.
        got.erase(Dispatched::DataReceived);
        // A whole bank takes the instrument a moment to store before it answers.
        pumpUntil(s, std::chrono::milliseconds(acknowledges ? 3000 : 50),
                  [&] { return got.count(Dispatched::DataReceived) > 0; });
        const bool answered = got.count(Dispatched::DataReceived) > 0;
        // Counts any answer, even to a dump that is not expected to be acknowledged; `expected`
        // and `unacknowledged` cover only dumps that should be acknowledged.
        acknowledged += answered ? 1 : 0;
        if (acknowledges) {
            ++expected;
            if (!answered)
                unacknowledged.push_back(d.name);
        }
    }
    progress.finish();
    out << "sent " << dumps->size() << (dumps->size() == 1 ? " message" : " messages") << " (" << total
        << " bytes); the instrument acknowledged " << acknowledged << "\n";
    if (!unacknowledged.empty()) {
        // For example, with four dumps that should be acknowledged and one left unanswered, this
        // reports "3 of 4" and the command exits as incomplete even though every byte was sent.
        err << "quillon-cli: the instrument acknowledged " << expected - unacknowledged.size() << " of "
            << expected << " dumps; not acknowledged:";
        for (std::size_t i = 0; i < unacknowledged.size(); ++i)
            err << (i ? ", " : " ") << unacknowledged[i];
        err << "\n";
        return kExitIncomplete;
    }
    return kExitOk;
}

} // namespace quillon
