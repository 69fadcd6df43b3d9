// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/rtmidi/rtmidi_backend.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Each missing system is named in the order listed; the notice then names the one still running,
// or the Virtual 01W when none runs and virtualRemains is true; it is empty when nothing is
// missing, and also when nothing at all is left, so the flag only matters when no system runs.
TEST(MissingSystemsNotice, SaysWhatIsMissingAndWhatIsUsedInstead) {
    constexpr auto alsa = RtMidiApi::Alsa;
    constexpr auto jack = RtMidiApi::Jack;
    struct Case {
        std::vector<MidiSystemState> systems;
        bool virtualRemains;
        const char* notice;
    };
    const Case cases[] = {
        {{{alsa, false}, {jack, false}}, true, "No ALSA sequencer and no JACK server: using the Virtual 01W"},
        {{{alsa, false}, {jack, true}}, true, "No ALSA sequencer: using JACK"},
        {{{alsa, true}, {jack, false}}, true, "No JACK server: using ALSA"},
        {{{alsa, true}, {jack, false}}, false, "No JACK server: using ALSA"},
        {{{jack, false}}, true, "No JACK server: using the Virtual 01W"},
        {{{alsa, true}, {jack, true}}, true, ""},
        {{}, true, ""},
        // Nothing left to use: the caller's own failure message explains it.
        {{{alsa, false}, {jack, false}}, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(missingSystemsNotice(c.systems, c.virtualRemains), c.notice) << c.notice;
}

} // namespace
} // namespace quillon
