// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "midi/inquiry_answers.h"
#include "midi/instrument_search.h"
#include "support/ports.h"

namespace quillon {
namespace {

using test::catalogOf;
using test::instrumentPort;
using test::loopPort;
using test::otherDevicePort;
using test::silentPort;

bool hasNote(const SearchResult& r, const std::string& note) {
    return std::find(r.notes.begin(), r.notes.end(), note) != r.notes.end();
}

TEST(InstrumentSearch, TakesThe01WAmongALoopASilentPortAndAnotherDevice) {
    auto loop = loopPort("Thru");
    auto silent = silentPort("Nothing");
    auto other = otherDevicePort("Synth");
    auto instrument = instrumentPort("USB MIDI", 4);
    const auto catalog = catalogOf({loop, silent, other, instrument});
    const SearchResult r = searchInstrument(*catalog);
    ASSERT_TRUE(r.chosen()) << searchSummary(r);
    EXPECT_EQ(r.chosen()->inputName, "USB MIDI");
    EXPECT_EQ(r.chosen()->outputName, "USB MIDI");
    EXPECT_EQ(r.chosen()->inputPosition, 3u);
    EXPECT_EQ(r.chosen()->outputPosition, 3u);
    EXPECT_EQ(r.chosen()->channel(), 4);
    EXPECT_EQ(r.chosen()->identity.description, "Korg 01W 0 ROM 1.0 Soft Ver.1.2");
    EXPECT_TRUE(hasNote(r, "Thru is wired back to Thru: a MIDI loop"));
    EXPECT_TRUE(hasNote(r, "Korg, another model, on Synth"));
    EXPECT_EQ(r.notes.size(), 2u);
    EXPECT_EQ(searchSummary(r),
              "01W found: USB MIDI and USB MIDI, channel 5 (Korg 01W 0 ROM 1.0 Soft Ver.1.2)");
    // Every port the search opened is closed again.
    for (const auto& port : {loop, silent, other, instrument})
        EXPECT_EQ(port->incoming(), nullptr);
}

// An interface whose ports are numbered apart: the 01W listens on one output and answers on another
// input, among eleven other ports, so that every bit of the output's position is asked for.
TEST(InstrumentSearch, PairsTheOutputWithTheInputTheAnswerCameIn) {
    std::vector<std::shared_ptr<MidiBackend>> ports;
    for (int i = 0; i < 12; ++i)
        ports.push_back(silentPort("Port " + std::to_string(i)));
    auto in = std::static_pointer_cast<LoopbackBackend>(ports[2]);
    ports[9] = instrumentPort("Port 9", 0, 0, in);
    ports.push_back(loopPort("Thru"));
    auto catalog = std::make_shared<PortCatalog>();
    for (const auto& p : ports)
        catalog->addBackend(p);
    const SearchResult r = searchInstrument(*catalog);
    ASSERT_TRUE(r.chosen()) << searchSummary(r);
    EXPECT_EQ(r.chosen()->inputName, "Port 2");
    EXPECT_EQ(r.chosen()->outputName, "Port 9");
    EXPECT_TRUE(hasNote(r, "Thru is wired back to Thru: a MIDI loop"));
}

TEST(InstrumentSearch, TwoOrNo01WsChooseNothing) {
    const SearchResult two = searchInstrument(
        *catalogOf({instrumentPort("Left", 0), loopPort("Thru"), instrumentPort("Right", 5)}));
    EXPECT_EQ(two.instruments.size(), 2u);
    EXPECT_EQ(two.chosen(), nullptr);
    EXPECT_EQ(searchSummary(two), "2 01Ws answered: choose one in Midi Setup");

    const SearchResult none = searchInstrument(*catalogOf({loopPort("Thru"), silentPort("Nothing")}));
    EXPECT_TRUE(none.instruments.empty());
    EXPECT_EQ(none.chosen(), nullptr);
    EXPECT_EQ(searchSummary(none), "No 01W answered on 2 ports");
}

TEST(InstrumentSearch, TheModelComesFromTheMemberCode) {
    struct Case {
        Byte member;
        std::optional<Korg01WModel> model;
        bool pro;
        std::string description;
    };
    const Case cases[] = {
        {0, Korg01WModel::Plain, false, "Korg 01W 0 ROM 1.0 Soft Ver.1.2"},
        {2, Korg01WModel::Rack, false, "Korg 01WR/W ROM 1.0 Soft Ver.1.2"},
        {3, Korg01WModel::Pro, true, "Korg 01W 3 ROM 1.0 Soft Ver.1.2"},
        {4, Korg01WModel::ProX, true, "Korg 01W 4 ROM 1.0 Soft Ver.1.2"},
        {9, std::nullopt, false, "Korg 01W ROM 1.0 Soft Ver.1.2"},
    };
    for (const Case& c : cases) {
        // A port that answers at once needs no more than a short wait.
        const SearchResult r = searchInstrument(*catalogOf({instrumentPort("01W", 0, c.member)}),
                                                {std::chrono::milliseconds(100)});
        ASSERT_TRUE(r.chosen()) << int{c.member};
        EXPECT_EQ(r.chosen()->identity.model(), c.model);
        EXPECT_EQ(c.model && isProModel(*c.model), c.pro);
        EXPECT_EQ(r.chosen()->identity.description, c.description);
        // A model it does not know is said, and the instrument is still taken as a 01W.
        EXPECT_EQ(r.notes.size(), c.model ? 0u : 1u);
        if (!c.model) {
            EXPECT_TRUE(
                hasNote(r, "The 01W on 01W names model 9, which Quillon does not know: taken as a 01W"));
            EXPECT_EQ(searchSummary(r),
                      "01W found: 01W and 01W, channel 1 (Korg 01W ROM 1.0 Soft Ver.1.2); model 9 "
                      "is unknown to Quillon: taken as a 01W");
        }
    }
}

// The rounds that pair an answer with its output, without ports: an answer heard twice in the first round
// has more than one output, and one that came too late for the first round is no answer.
TEST(InquiryAnswers, RoundsSpellTheOutputsPosition) {
    const InquiryAnswer reply{AnswerKind::Instrument, identityReply(0, kKorgId, k01WFamily, 0)};
    const InquiryAnswer echo{AnswerKind::Loop, kDeviceInquiry};
    AnswerRounds rounds(5);
    ASSERT_EQ(rounds.pairingRounds(), 3u);
    EXPECT_EQ(rounds.outputsOf(0), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(rounds.outputsOf(1), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(rounds.outputsOf(3), (std::vector<std::size_t>{4}));
    rounds.heard(0, 1, reply); // from output 3: rounds 1 and 2
    rounds.heard(0, 2, echo);  // from outputs 0 and 4
    rounds.heard(0, 2, echo);
    rounds.heard(1, 1, reply);
    rounds.heard(2, 1, reply);
    rounds.heard(3, 2, echo);
    rounds.heard(2, 0, reply); // never heard in the first round
    EXPECT_FALSE(rounds.allHeardIn(1));
    const auto sources = rounds.sources();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].input, 1u);
    EXPECT_EQ(sources[0].output, std::optional<std::size_t>(3));
    EXPECT_EQ(sources[1].input, 2u);
    EXPECT_EQ(sources[1].output, std::nullopt);

    EXPECT_EQ(classifyAnswer(kDeviceInquiry)->kind, AnswerKind::Loop);
    EXPECT_EQ(classifyAnswer(identityReply(3, kKorgId, 0x30, 0))->kind, AnswerKind::OtherDevice);
    EXPECT_EQ(classifyAnswer(identityReply(3, 0x41, k01WFamily, 0))->kind, AnswerKind::OtherDevice);
    EXPECT_FALSE(classifyAnswer(Bytes{0xF0, 0x42, 0x30, 0x2B, 0x23, 0xF7}));
}

} // namespace
} // namespace quillon
