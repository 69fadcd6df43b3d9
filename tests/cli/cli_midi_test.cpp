// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "cli/cli.h"
#include "model/all_data.h"
#include "model/dump_codec.h"
#include "support/cli_run.h"
#include "support/fixtures.h"
#include "support/ports.h"
#include "virtual01w/virtual_01w_device.h"

namespace quillon {
namespace {

class CliMidi : public ::testing::Test {
protected:
    // Whatever the session keeps (card names the instrument sends) goes to the test's folder, not the user's.
    int cli(std::vector<std::string> args) {
        args.insert(args.end(), {"--data-dir", data.path().string()});
        std::ostringstream o, e;
        // The context gives the tool this fixture's shared device and port catalog. ports stays
        // null until a test assigns a catalog, as the find test does.
        CliContext context;
        context.virtualDevice = device;
        context.ports = ports;
        const int status = runCli(args, o, e, context);
        // The output and error text are kept on the fixture so assertions after the call can
        // search them. Each call overwrites the text of the call before it.
        out = o.str();
        err = e.str();
        return status;
    }
    // Builds a full path inside the test's own temporary folder, which is where every file the
    // tests read or write lives.
    std::string path(const std::string& name) const { return (folder / name).string(); }
    // Hands f to the device's withInstrument and returns what it returns. The tests use it to read
    // the virtual instrument's memory after a transfer.
    template <typename F> auto instrument(F f) { return device->withInstrument(f); }

    test::TempFolder folder, data;
    // A single device serves the whole test and is shared with every CliContext built from it, so
    // options set on it stay in force for every later call.
    std::shared_ptr<Virtual01WDevice> device = std::make_shared<Virtual01WDevice>(Virtual01W(2));
    std::shared_ptr<PortCatalog> ports; // what find searches
    std::string out, err;
};

// Receiving all data must give a file equal, byte for byte, to the all-data image built from the
// virtual instrument's memory, and the tool must report that it wrote it.
TEST_F(CliMidi, ReceiveAllWritesTheInstrumentsMemory) {
    ASSERT_EQ(cli({"receive", "all", path("backup.01w"), "--virtual"}), kExitOk) << err;
    const AllDataImage expected = instrument([](Virtual01W& v) { return allDataImageOf(v.memory()); });
    EXPECT_EQ(test::readBytes(folder / "backup.01w"), Bytes(expected.begin(), expected.end()));
    EXPECT_NE(out.find("wrote"), std::string::npos);
}

TEST_F(CliMidi, ReceiveEachKindAsTheInstrumentSendsIt) {
    // The Noise fault stays set for every kind below, so each receive has to finish correctly
    // despite it.
    device->setOptions({std::chrono::milliseconds(5), 0, 700, Virtual01WOptions::Fault::Noise});
    // Each kind is paired with the exact file size it must produce. These match the sizes the
    // convert tests expect for the same formats: 39322 for program banks, 29265 for combination
    // banks, 1927 for drum kits and 153 for a single combination.
    const std::pair<const char*, std::size_t> cases[] = {{"programs", 39322},      {"combis", 29265},
                                                         {"global", 31},           {"drums", 1927},
                                                         {"current-program", 203}, {"current-combi", 153}};
    for (const auto& [what, size] : cases) {
        ASSERT_EQ(cli({"receive", what, path(what), "--virtual"}), kExitOk) << what << ": " << err;
        const Bytes file = test::readBytes(folder / what);
        ASSERT_EQ(file.size(), size) << what;
        // The convert test checks this same header byte for 0x32 after "--channel 3". Here no
        // channel option is given, so the value comes from the instrument's reply.
        EXPECT_EQ(file[2], 0x32) << "the instrument answers on its own channel";
    }
    // Decoding the current-program file and comparing it with the instrument's edit program proves
    // the bytes are the instrument's own, not merely of the right length.
    ProgramRecord current{};
    ASSERT_TRUE(decodeSingle(test::readBytes(folder / "current-program"), current));
    EXPECT_EQ(current, instrument([](Virtual01W& v) { return v.memory().editProgram; }));
}

TEST_F(CliMidi, SilentInstrumentIsReportedAndNothingWritten) {
    // NoReply must end with the no-MIDI status and its message, and the target file must never be
    // created.
    device->setOptions({std::chrono::milliseconds(0), 0, 0, Virtual01WOptions::Fault::NoReply});
    EXPECT_EQ(cli({"receive", "all", path("x.01w"), "--virtual"}), kExitNoMidi);
    EXPECT_NE(err.find("NO MIDI COMMUNICATION! Check Midi Setup!"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "x.01w"));
}

TEST_F(CliMidi, IncompleteRepliesTimeOutNamingWhatIsMissing) {
    // CorruptedLength gives replies that never complete. With a 0.3 s timeout the receive ends
    // incomplete and names each missing reply by its description and message number.
    device->setOptions({std::chrono::milliseconds(0), 0, 0, Virtual01WOptions::Fault::CorruptedLength});
    test::writeBytes(folder / "old.01w", Bytes{1, 2, 3});
    EXPECT_EQ(cli({"receive", "all", path("old.01w"), "--virtual", "--timeout", "0.3"}), kExitIncomplete);
    EXPECT_NE(err.find("global data (51h)"), std::string::npos) << err;
    EXPECT_NE(err.find("program banks (4Ch)"), std::string::npos);
    // The three bytes written beforehand prove the earlier file is kept, neither truncated nor
    // replaced.
    EXPECT_EQ(test::readBytes(folder / "old.01w"), (Bytes{1, 2, 3}));
}

TEST_F(CliMidi, ReceiveStoppedHalfWayLeavesNoFileBehind) {
    // With the wire rate set, the transfer is slow enough for the stop callback to end it part way
    // through.
    device->setOptions({std::chrono::milliseconds(0), kWireBytesPerSecond, 256, {}});
    test::writeBytes(folder / "old.01w", Bytes{1, 2, 3});
    std::ostringstream o, e;
    CliContext context;
    context.virtualDevice = device;
    int polls = 0;
    // Stopped a few polls into a transfer that takes over 20 s at the wire rate.
    context.stopRequested = [&polls] { return ++polls > 6; };
    EXPECT_EQ(runCli({"receive", "all", path("old.01w"), "--virtual", "--data-dir", data.path().string()}, o,
                     e, context),
              kExitIncomplete);
    EXPECT_NE(e.str().find("stopped"), std::string::npos) << e.str();
    EXPECT_EQ(test::readBytes(folder / "old.01w"), (Bytes{1, 2, 3}));
    // Exactly one entry is left in the folder, the old file, so nothing partial is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST_F(CliMidi, NotesPlayedMeanwhileDoNotKeepAnUnfinishedReceiveWaiting) {
    Virtual01WOptions options;
    options.fault = Virtual01WOptions::Fault::TruncatedReply;
    options.chatter = std::chrono::milliseconds(10); // a player on the instrument's keyboard
    device->setOptions(options);
    std::ostringstream o, e;
    CliContext context;
    context.virtualDevice = device;
    int polls = 0;
    // Only a safety net: the notes wake the tool every 10 ms, the quiet timeout ends it long before.
    context.stopRequested = [&polls] { return ++polls > 1000; };
    EXPECT_EQ(runCli({"receive", "all", path("x.01w"), "--virtual", "--timeout", "0.3", "--data-dir",
                      data.path().string()},
                     o, e, context),
              kExitIncomplete);
    // The message repeats the timeout as it was given on the command line and names the reply that
    // never arrived.
    EXPECT_NE(e.str().find("no complete reply within 0.3 s; missing: global data (51h)"), std::string::npos)
        << e.str();
    EXPECT_FALSE(std::filesystem::exists(folder / "x.01w"));
}

TEST_F(CliMidi, SendAllDataFillsTheInstrument) {
    auto model = std::make_unique<DataModel>();
    test::fillModel(*model);
    // The image comes from a filled model and is sent in chunks of 500 bytes, set with "--chunk".
    const AllDataImage image = buildAllData(*model);
    test::writeBytes(folder / "mine.01w", image);
    ASSERT_EQ(cli({"send", path("mine.01w"), "--virtual", "--chunk", "500"}), kExitOk) << err;
    // An all-data send goes out as four messages, each of which must be acknowledged. The byte
    // count is that of the messages, which differs from the 61701-byte image file.
    EXPECT_NE(out.find("sent 4 messages (70545 bytes); the instrument acknowledged 4"), std::string::npos)
        << out;
    AllDataImage expected = image;
    // Drum entries are 7 bytes each and byte 6 of each entry is the send value the instrument ends
    // up with as zero. For example, entry 2 is cleared at kDrumsOffset + 2 × 7 + 6 = kDrumsOffset
    // + 20.
    for (std::size_t i = 0; i < kDrumEntryCount; ++i)
        expected[all_data::kDrumsOffset + i * 7 + 6] = 0; // effect sends are not sent
    EXPECT_EQ(instrument([](Virtual01W& v) { return allDataImageOf(v.memory()); }), expected);
}

// An instrument that answers the inquiry but acknowledges no dump has not taken the file: the tool says
// what went unacknowledged and ends with the status of an unfinished transfer.
TEST_F(CliMidi, ASendNobodyAcknowledgedIsNoSuccess) {
    auto model = std::make_unique<DataModel>();
    test::fillModel(*model);
    test::writeBytes(folder / "mine.01w", buildAllData(*model));
    Virtual01WOptions deaf;
    deaf.fault = Virtual01WOptions::Fault::Unacknowledged;
    device->setOptions(deaf);
    // The inquiry is answered, so this is not a no-MIDI failure. It is the unfinished-transfer
    // status instead, and the error lists every dump that went unacknowledged.
    EXPECT_EQ(cli({"send", path("mine.01w"), "--virtual"}), kExitIncomplete) << err;
    EXPECT_NE(err.find("the instrument acknowledged 0 of 4 dumps; not acknowledged: global data, drum kits, "
                       "combination banks, program banks"),
              std::string::npos)
        << err;

    // A raw file: a dump on a channel the instrument does not listen to is not taken either; a parameter
    // change, which nobody acknowledges, is no failure.
    device->setOptions({});
    // One dump is built with channel argument 2, which the virtual instrument takes, and one with
    // 9, which it does not. Messages are counted from 1 in file order, so the ignored one is
    // "message 2".
    Bytes raw = buildProgramDump(test::sampleProgram(5), 2);
    const Bytes otherChannel = buildProgramDump(test::sampleProgram(6), 9);
    raw.insert(raw.end(), otherChannel.begin(), otherChannel.end());
    test::writeBytes(folder / "two.syx", raw);
    EXPECT_EQ(cli({"send", path("two.syx"), "--virtual", "--raw"}), kExitIncomplete);
    EXPECT_NE(err.find("acknowledged 1 of 2 dumps; not acknowledged: message 2"), std::string::npos) << err;
    // A short single message given as literal bytes. The tool must not treat it as a dump awaiting
    // acknowledgement.
    test::writeBytes(folder / "change.syx",
                     Bytes{0xF0, 0x42, 0x32, 0x2B, 0x41, 0x00, 0x01, 0x05, 0x00, 0x00, 0xF7});
    EXPECT_EQ(cli({"send", path("change.syx"), "--virtual", "--raw"}), kExitOk) << err;
}

TEST_F(CliMidi, SendRawMessagesUnchangedAndRefuseWhatCannotBeSent) {
    const Bytes program = buildProgramDump(test::sampleProgram(5), 2);
    Bytes twoMessages = program;
    // Two copies of the same dump, back to back, check that "--raw" splits the file into
    // consecutive messages and sends each one.
    twoMessages.insert(twoMessages.end(), program.begin(), program.end());
    test::writeBytes(folder / "two.syx", twoMessages);
    ASSERT_EQ(cli({"send", path("two.syx"), "--virtual", "--raw"}), kExitOk) << err;
    EXPECT_EQ(instrument([](Virtual01W& v) { return v.memory().editProgram; }), test::sampleProgram(5));

    // Dropping the final byte cuts the last message short, and "--raw" refuses it as bad input.
    test::writeBytes(folder / "broken.syx", Bytes(program.begin(), program.end() - 1));
    EXPECT_EQ(cli({"send", path("broken.syx"), "--virtual", "--raw"}), kExitBadInput);

    // A single raw bank of 100 programs cannot be sent alone. The refusal explains that banks A
    // and B go together.
    test::writeBytes(folder / "bank.1pb", concatRecords(test::sampleProgramBank(1)));
    EXPECT_EQ(cli({"send", path("bank.1pb"), "--virtual"}), kExitRefused);
    EXPECT_NE(err.find("banks A and B together"), std::string::npos);
}

TEST_F(CliMidi, FindPrintsEach01WAndTellsTheRestOnStandardError) {
    // Of these four ports, only the instrument port gives a line on standard output. The loop and
    // the other model are reported on standard error, and the silent port is not mentioned.
    ports = test::catalogOf({test::loopPort("Thru"), test::silentPort("Nothing"),
                             test::otherDevicePort("Synth"), test::instrumentPort("USB MIDI", 4, 3)});
    ASSERT_EQ(cli({"find"}), kExitOk) << err;
    // Fields are tab-separated: type, input, output, channel, then the identity text. The channel
    // is printed one above the value given, so 4 shows as channel 5, and 0 and 15 below show as 1
    // and 16.
    EXPECT_EQ(out, "01W\tUSB MIDI\tUSB MIDI\tchannel 5\tKorg 01W 3 ROM 1.0 Soft Ver.1.2\n");
    EXPECT_EQ(err, "Thru is wired back to Thru: a MIDI loop\nKorg, another model, on Synth\n");

    // Two answering instruments are both printed and the status is still ok. Standard error then
    // asks the user to choose one.
    ports = test::catalogOf({test::instrumentPort("Left", 0), test::instrumentPort("Right", 15)});
    ASSERT_EQ(cli({"find"}), kExitOk) << err;
    EXPECT_EQ(out, "01W\tLeft\tLeft\tchannel 1\tKorg 01W 0 ROM 1.0 Soft Ver.1.2\n"
                   "01W\tRight\tRight\tchannel 16\tKorg 01W 0 ROM 1.0 Soft Ver.1.2\n");
    EXPECT_EQ(err, "2 01Ws answered: choose one in Midi Setup\n");

    // When nothing answers, the status is refused, standard output stays empty, and the error
    // counts the ports that were tried.
    ports = test::catalogOf({test::loopPort("Thru")});
    EXPECT_EQ(cli({"find"}), kExitRefused);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "Thru is wired back to Thru: a MIDI loop\nNo 01W answered on 1 port\n");
}

TEST_F(CliMidi, PortsListTheVirtualInstrument) {
    ASSERT_EQ(cli({"ports"}), kExitOk);
    EXPECT_NE(out.find("inputs:\n  Virtual 01W"), std::string::npos) << out;
    // Naming an input port that does not exist is bad input, even with the virtual device
    // selected.
    EXPECT_EQ(cli({"receive", "all", path("x.01w"), "--virtual", "--in", "Nowhere"}), kExitBadInput);
}

TEST_F(CliMidi, MonitorPrintsWhatArrivesUntilItIsStopped) {
    Virtual01WOptions options;
    options.chatter = std::chrono::milliseconds(10); // someone plays the instrument
    device->setOptions(options);
    // The same device, still producing notes, is monitored twice: once for everything and once
    // with "--sysex-only".
    for (const bool sysexOnly : {false, true}) {
        std::vector<std::string> args{"monitor", "--virtual"};
        if (sysexOnly)
            args.push_back("--sysex-only");
        std::ostringstream o, e;
        CliContext context;
        context.virtualDevice = device;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        // The stop callback watches wall time, so each run lasts about 300 ms, long enough for
        // several notes at one every 10 ms.
        context.stopRequested = [until] { return std::chrono::steady_clock::now() > until; };
        ASSERT_EQ(runCli(args, o, e, context), kExitOk) << e.str();
        const auto printed = test::lines(o.str());
        if (sysexOnly) {
            // The chatter sends only notes, so the system-exclusive filter must leave the output
            // empty.
            EXPECT_TRUE(printed.empty()) << o.str();
            continue;
        }
        ASSERT_FALSE(printed.empty());
        // Every line has a time with milliseconds, the direction, the port name, and a note on or
        // off that ends with its channel.
        for (const std::string& line : printed)
            EXPECT_TRUE(std::regex_match(
                line, std::regex(R"(\d\d:\d\d:\d\d\.\d{3}\tIn\tVirtual 01W\tNote (on|off) .*, channel \d+)")))
                << line;
    }
}

} // namespace
} // namespace quillon
