// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary MIDI input, cut into arbitrary pieces, through the SysEx assembler, the dispatcher and a
// whole session, as the instrument (or anything else on the cable) might send it. Nothing may crash or
// hang, and a message the dispatcher ignores must leave the banks as they were.
//
// The first two bytes choose the situation, the rest is the input:
//   byte 0, bit 0: the receive window is open; bit 1: a chained receive is under way (window open);
//           bit 2: off-line; bit 3: the input comes through an open port (else the ports are closed and
//           whole messages are handed over as a file would); bits 4-5: the mode the instrument reported
//           first (none, programs, combinations, none).
//   byte 1: the size of the pieces the port delivers; 0 cuts the input as a port does, one message each.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "midi/catalogue.h"
#include "midi/loopback_backend.h"
#include "midi/sysex_assembler.h"
#include "session/instrument_link.h"
#include "session/session.h"
#include "session/transfers.h"

using namespace quillon;

namespace {

// Card names are stored in the data folder: the fuzzer keeps one of its own, emptied when it starts
// (libFuzzer ends the process without running exit handlers, so it cannot be removed at the end).
const std::filesystem::path& dataFolder() {
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / "quillon-fuzz-midi";
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        std::filesystem::create_directories(path, ec);
        if (ec)
            std::abort();
        return path;
    }();
    return folder;
}

struct Banks {
    std::array<ProgramBank, 4> programs;
    std::array<CombiBank, 4> combis;
    GlobalBlock global;
    DrumKitTable drums;
    bool operator==(const Banks&) const = default;
};

Banks banksOf(const DataModel& m) {
    return {m.programs, m.combis, m.global, m.drums};
}

// Checks after every dispatched message that an ignored one changed no bank.
class Checker : public InstrumentObserver {
public:
    explicit Checker(Session& session) : m_session(session) { *m_banks = banksOf(session.model()); }
    void dispatched(Dispatched result, const Bytes&) override {
        const DataModel& m = m_session.model();
        if (result == Dispatched::Ignored) {
            if (!(banksOf(m) == *m_banks))
                std::abort();
            return;
        }
        *m_banks = banksOf(m);
    }

private:
    Session& m_session;
    std::unique_ptr<Banks> m_banks = std::make_unique<Banks>();
};

// Where a port would end one delivery: after F7h, and before any status byte other than a real-time one.
std::size_t nextCut(ByteView bytes, std::size_t from, std::size_t pieceSize) {
    if (pieceSize > 0)
        return std::min(bytes.size(), from + pieceSize);
    std::size_t end = from + 1;
    if (bytes[from] == kSysexEnd)
        return end;
    while (end < bytes.size() && (bytes[end] < 0x80 || bytes[end] >= 0xF8))
        ++end;
    if (end < bytes.size() && bytes[end] == kSysexEnd)
        ++end;
    return end;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const Byte situation = data[0];
    const std::size_t pieceSize = data[1];
    const ByteView input(data + 2, size - 2);

    auto loopback = std::make_shared<LoopbackBackend>();
    auto catalog = std::make_shared<PortCatalog>();
    catalog->addBackend(loopback);
    Session session(dataFolder(), catalog);
    Checker checker(session);
    session.instrument().setObserver(&checker);
    auto time = ReceiveState::Clock::time_point{};
    session.transfers().clock = [&time] { return time; };

    const bool throughPort = situation & 0x08;
    if (throughPort) {
        session.midi().openPorts();
        if (!session.midi().sysexInOpen() || !loopback->incoming())
            std::abort();
    }
    session.flags().offline = situation & 0x04;
    if (const int mode = (situation >> 4) & 0x03; mode == 1 || mode == 2)
        session.feedReceived(
            modeChangeMessage(mode == 1 ? InstrumentMode::ProgramPlay : InstrumentMode::CombiPlay, 0));
    if (situation & 0x01) {
        session.transfers().openReceiveWindow();
        if (situation & 0x02)
            sendDumpRequest(ReceiveKind::GlobalChain, session.dispatchHost());
    }

    SysexAssembler assembler;
    for (std::size_t at = 0; at < input.size();) {
        const std::size_t end = nextCut(input, at, pieceSize);
        const ByteView piece = input.subspan(at, end - at);
        at = end;
        if (throughPort) {
            loopback->incoming()->push(Bytes(piece.begin(), piece.end()));
            session.pumpMidi();
        } else if (assembler.feed(piece) == SysexAssembler::Result::Complete) {
            session.feedReceived(assembler.takeMessage());
        }
        time += std::chrono::milliseconds(7);
        const ReceiveView view = session.transfers().receiveView();
        if (view.maximum <= 0 || view.value < 0 || view.value > view.maximum)
            std::abort();
        loopback->clearSent();
    }
    return 0;
}
