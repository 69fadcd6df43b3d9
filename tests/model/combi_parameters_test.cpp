// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "midi/catalogue.h"
#include "model/combi_parameters.h"
#include "model/initial_records.h"
#include "virtual01w/virtual_01w.h"

namespace quillon {
namespace {

using PC = ParameterChange;
using F = TimbreField;

// Tests how a combination's timbre bytes read back, and how each timbre setter turns a changed
// value into parameter-change messages. It also checks how composing a combination clamps and
// renames it, and that a virtual instrument fed those messages ends up with the same record as the
// editor. The helper copies one 11-byte timbre into a fresh initial combination at timbre slot t,
// so each test starts from known bytes.
CombiRecord withTimbre(const std::array<Byte, 11>& timbre, int t = 0) {
    CombiRecord c = initialCombi();
    // Timbre t starts kTimbreOffset + kTimbreSize * t bytes into the record, so for t = 2 the same
    // bytes land two timbre sizes further on.
    std::copy(timbre.begin(), timbre.end(),
              c.begin() + static_cast<std::ptrdiff_t>(kTimbreOffset + kTimbreSize * t));
    return c;
}

TEST(CombiParameters, ATimbreReadsAsTheInstrumentShowsIt) {
    const CombiRecord c = withTimbre({0x07, 0x64, 0xF4, 0x00, 0x05, 0x7F, 0x00, 0x7F, 0x01, 0x0F, 0x02});
    EXPECT_EQ(timbreByte(c, 0, F::Program), 7);
    EXPECT_EQ(timbreByte(c, 0, F::Volume), 100);
    // Transpose is held as a signed byte: 0xF4 is 244, and 244 - 256 gives -12.
    EXPECT_EQ(static_cast<int>(timbreByte(c, 0, F::Transpose)) - 256, -12);
    EXPECT_EQ(timbreMode(timbreByte(c, 0, F::ModeChannel)), TimbreMode::On);
    // The channel is zero-based, so the test adds 1 to compare with the shown channel 3.
    EXPECT_EQ(timbreChannel(timbreByte(c, 0, F::ModeChannel)) + 1, 3);
    EXPECT_EQ(timbreByte(c, 0, F::Switches), 0x0F);
}

TEST(CombiParameters, SettersSendWhatChanged) {
    CombiRecord c = withTimbre({0x07, 0x64, 0x00, 0x00, 0x05, 0x7F, 0x00, 0x7F, 0x01, 0x00, 0x00}, 2);
    // -12 goes out as a 14-bit two's-complement pair: 16384 - 12 = 16372 = 127 * 128 + 116, hence
    // low 116 and high 127. The third address byte is the timbre index 2.
    EXPECT_EQ(setTimbreField(c, 2, F::Transpose, -12), (std::vector<PC>{{0x01, 0x03, 0x02, 116, 127}}));
    EXPECT_TRUE(setTimbreField(c, 2, F::KeyTop, 0x7F).empty()); // the held value: nothing sent
    EXPECT_EQ(setTimbreField(c, 2, F::KeyTop, 60), (std::vector<PC>{{0x02, 0x04, 0x02, 60, 0}}));
    // The channel alone: one message; the mode: the mode, then the program again.
    EXPECT_EQ(setTimbreField(c, 2, F::ModeChannel, 1), (std::vector<PC>{{0x00, 0x03, 0x02, 1, 0}}));
    // After the call above the stored byte is 1, so 17 changes only the mode and gives two
    // messages, while 36 changes both channel and mode and gives three, channel first.
    EXPECT_EQ(setTimbreField(c, 2, F::ModeChannel, 17),
              (std::vector<PC>{{0x00, 0x02, 0x02, 0, 0}, {0x00, 0x04, 0x02, 7, 0}}));
    EXPECT_EQ(
        setTimbreField(c, 2, F::ModeChannel, 32 + 4),
        (std::vector<PC>{{0x00, 0x03, 0x02, 4, 0}, {0x00, 0x02, 0x02, 2, 0}, {0x00, 0x04, 0x02, 7, 0}}));
    // Switches: P and C on at once, in bit order (P, then C).
    EXPECT_EQ(setTimbreField(c, 2, F::Switches, 0b1001),
              (std::vector<PC>{{0x03, 0x02, 0x02, 1, 0}, {0x03, 0x03, 0x02, 1, 0}}));
    // 150 splits into 7-bit parts: 150 = 1 * 128 + 22.
    EXPECT_EQ(setTimbreField(c, 2, F::Program, 150), (std::vector<PC>{{0x00, 0x04, 0x02, 22, 1}}));
}

TEST(CombiParameters, ComposeWritesExtProgramsAbove127As127) {
    CombiRecord c = withTimbre({130, 100, 0, 0, 5, 127, 0, 127, 1, 0x7F, 32});
    c[10] = 9;
    const CombiRecord composed = composeCombi(c, "Layers");
    // Program 130 exceeds 127, so composing writes 127 at byte 40, where timbre 0's program sits.
    // The test also expects the switches byte at 49 and byte 10 to be rewritten.
    EXPECT_EQ(composed[40], 127);
    EXPECT_EQ(composed[49], 0x0F);
    EXPECT_EQ(composed[10], 4);
    // The name is padded with spaces to ten characters.
    EXPECT_EQ(recordName(composed), "Layers    ");
}

TEST(CombiParameters, TheInstrumentAppliesWhatIsSent) {
    Virtual01W v(0);
    v.receive(modeChangeMessage(InstrumentMode::CombiEdit, 0));
    // A mode-change message puts the virtual instrument into combi edit, and the test starts from
    // the instrument's own edit buffer so both sides begin with identical bytes.
    CombiRecord edited = v.memory().editCombi;
    std::vector<PC> sent;
    for (auto [t, f, value] :
         {std::tuple{1, F::Volume, 33}, std::tuple{3, F::Transpose, -7}, std::tuple{4, F::Pan, 12},
          std::tuple{5, F::ModeChannel, 32 + 9}, std::tuple{6, F::Switches, 0b0110},
          std::tuple{7, F::VelocityBottom, 20}, std::tuple{0, F::Program, 150}}) {
        // Each setter call updates edited in place and returns its messages, which are collected
        // in call order.
        const auto changes = setTimbreField(edited, t, f, value);
        sent.insert(sent.end(), changes.begin(), changes.end());
    }
    for (const PC& c : sent)
        v.receive(Bytes{0xF0, 0x42, 0x30, 0x2B, 0x41, c.a1, c.a2, c.a3, c.low, c.high, 0xF7});
    // Every byte must match, so a setter that changed a byte it did not send, or sent one it did
    // not change, fails here.
    for (std::size_t i = 0; i < kCombiSize; ++i)
        EXPECT_EQ(v.memory().editCombi[i], edited[i]) << i;
}

} // namespace
} // namespace quillon
