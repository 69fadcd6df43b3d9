// SPDX-License-Identifier: GPL-3.0-or-later
// soak_receive [ROUNDS] [SEED]: chained receives of the whole memory through quillon-cli from a Virtual 01W
// whose cable misbehaves in a different way each round (noise, truncated and shortened dumps, silence,
// notes played in between, pieces of every size, a paced or an immediate wire). Every receive must end,
// well within its timeout, either with a file that holds exactly the instrument's memory or with a
// message that says what is missing and the old file untouched; never a partial or temporary file, never
// a hang. The instrument's memory changes every round, so a file from an earlier round cannot pass.
#include <chrono>
#include <cstdlib>
#include <future>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "cli/cli.h"
#include "model/all_data.h"
#include "support/fixtures.h"
#include "virtual01w/virtual_01w_device.h"

namespace {

using namespace quillon;
using Fault = Virtual01WOptions::Fault;
using Clock = std::chrono::steady_clock;

constexpr const char* kTimeout = "0.4";
// A receive that runs this long has hung: the longest honest one is a few quiet timeouts.
constexpr auto kHung = std::chrono::seconds(30);

const char* faultName(Fault f) {
    switch (f) {
    case Fault::None:
        return "none";
    case Fault::NoReply:
        return "no reply";
    case Fault::TruncatedReply:
        return "truncated";
    case Fault::CorruptedLength:
        return "corrupted length";
    case Fault::Noise:
        return "noise";
    case Fault::Mixed:
        return "mixed";
    case Fault::Unacknowledged:
        return "unacknowledged";
    case Fault::InquiryOnly:
        return "inquiry only";
    }
    return "?";
}

// The exit statuses a receive may end with under each fault.
bool allowed(Fault f, int status) {
    switch (f) {
    case Fault::None:
    case Fault::Noise:
    case Fault::Unacknowledged: // a receive asks for dumps; only the instrument's acknowledgements are lost
        return status == kExitOk;
    case Fault::NoReply:
        return status == kExitNoMidi;
    case Fault::TruncatedReply:
    case Fault::CorruptedLength:
    case Fault::InquiryOnly: // the instrument is there, but the dumps never come
        return status == kExitIncomplete;
    case Fault::Mixed:
        return status == kExitOk || status == kExitIncomplete;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 300;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1u;
    if (rounds <= 0) {
        std::cerr << "usage: soak_receive [ROUNDS] [SEED]\n";
        return 2;
    }
    std::mt19937 random(seed);
    auto pick = [&random](auto... choices) {
        const std::array values{choices...};
        return values[random() % values.size()];
    };

    test::TempFolder folder;
    const auto out = folder / "backup.01w";
    auto device = std::make_shared<Virtual01WDevice>(Virtual01W(0));
    std::map<std::string, int> outcomes;
    Clock::duration longest{};
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        Virtual01WOptions options;
        options.fault = pick(Fault::None, Fault::Noise, Fault::Mixed, Fault::Mixed, Fault::Mixed,
                             Fault::TruncatedReply, Fault::CorruptedLength, Fault::NoReply);
        options.pieceSize =
            pick(std::size_t{0}, std::size_t{7}, std::size_t{64}, std::size_t{700}, std::size_t{4096});
        options.bytesPerSecond = pick(0.0, 0.0, 2e6);
        options.replyDelay = std::chrono::milliseconds(pick(0, 0, 3));
        options.chatter = std::chrono::milliseconds(pick(0, 0, 0, 20));
        options.seed = static_cast<std::uint32_t>(random());
        device->setOptions(options);
        // A new memory each round: the program name and a global value tell the rounds apart.
        device->withInstrument([&](Virtual01W& v) {
            const std::string name = "Soak " + std::to_string(round);
            for (auto& bank : v.memory().programs)
                setRecordName(bank[static_cast<std::size_t>(round) % kBankSize], name);
            v.memory().global[0] = static_cast<Byte>(round % 100);
            return 0;
        });
        const Bytes old{'o', 'l', 'd', static_cast<Byte>(round)};
        test::writeBytes(out, old);

        std::ostringstream o, e;
        CliContext context;
        context.virtualDevice = device;
        context.stopRequested = [] { return false; };
        const auto started = Clock::now();
        auto run = std::async(std::launch::async, [&] {
            return runCli({"receive", "all", out.string(), "--virtual", "--timeout", kTimeout}, o, e,
                          context);
        });
        if (run.wait_for(kHung) != std::future_status::ready) {
            std::cerr << "round " << round << " (" << faultName(options.fault) << ", pieces "
                      << options.pieceSize << "): no end after " << kHung.count() << " s\n";
            std::_Exit(1); // the receive cannot be stopped from here
        }
        const int status = run.get();
        longest = std::max(longest, Clock::now() - started);
        device->waitIdle(std::chrono::seconds(5)); // what was still on its way stays out of the next round

        std::string problem;
        const std::string err = e.str();
        const Bytes file = test::readBytes(out);
        if (!allowed(options.fault, status)) {
            problem = "exit status " + std::to_string(status);
        } else if (status == kExitOk) {
            const AllDataImage expected =
                device->withInstrument([](Virtual01W& v) { return allDataImageOf(v.memory()); });
            if (file != Bytes(expected.begin(), expected.end()))
                problem = "the file is not the instrument's memory";
        } else {
            if (file != old)
                problem = "the old file was changed";
            const bool said = status == kExitNoMidi ? err.find("NO MIDI COMMUNICATION!") != std::string::npos
                                                    : err.find("missing:") != std::string::npos &&
                                                          err.find("was not written") != std::string::npos;
            if (!said)
                problem = "no clear message";
        }
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
            ++files;
        if (files != 1)
            problem = "a file was left behind";
        if (!problem.empty()) {
            ++failures;
            std::cerr << "round " << round << " (" << faultName(options.fault) << ", pieces "
                      << options.pieceSize << ", chatter " << options.chatter.count() << " ms): " << problem
                      << "\n"
                      << err;
        }
        ++outcomes[std::string(faultName(options.fault)) + (status == kExitOk ? ": received" : ": refused")];
    }
    for (const auto& [what, count] : outcomes)
        std::cout << what << " " << count << "\n";
    std::cout << rounds << " receives, " << failures << " wrong, the longest took "
              << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms\n";
    return failures == 0 ? 0 : 1;
}
