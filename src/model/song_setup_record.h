// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

namespace quillon {

inline constexpr int kSongChannels = 16;
inline constexpr int kSongProgramCount = 200; // banks A and B
inline constexpr int kDefaultSongVolume = 100;
inline constexpr int kCentrePan = 64;

// What a sequencer song wants from the instrument on each of its sixteen channels: a program of bank A or B
// (bank x 100 + number), a volume and a pan (controllers 7 and 10).
struct SongSetup {
    std::array<int, kSongChannels> programs{};
    std::array<int, kSongChannels> volumes{};
    std::array<int, kSongChannels> pans{};

    SongSetup() {
        volumes.fill(kDefaultSongVolume);
        pans.fill(kCentrePan);
    }
    bool operator==(const SongSetup&) const = default;
};

// The ".1sn" text: 48 decimal lines, programs of channels 1-16, then the volumes, then the pans.
std::string songSetupText(const SongSetup& setup);
// Takes what a ".1sn" text holds into `setup`: a line is taken only when it is a whole number inside its
// range (program 0-199, volume and pan 0-127); a missing or garbled line leaves its value as it was.
// Returns the number of lines taken.
int readSongSetupText(const std::string& text, SongSetup& setup);

} // namespace quillon
