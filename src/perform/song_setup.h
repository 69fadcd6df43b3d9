// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "model/records.h"
#include "model/song_setup_record.h"
#include "perform/value_stepping.h"

namespace quillon {

// "L54", "CNT", "R6": pan 0-127 around the centre 64.
std::string panText(int pan);

// " A:07 Grand Pno ": bank, two-digit number, a blank and the program's name in bank A or B.
std::string songProgramLabel(int program, const ProgramBanks& banks);

// The short messages that set one channel. Every value is clamped to its range first, so no data byte of
// 80h or more can come out of a hand-edited setup.
std::vector<Bytes> channelProgramMessages(int channel, int program);
Bytes channelVolumeMessage(int channel, int volume);
Bytes channelPanMessage(int channel, int pan);
// "Send All parameters": for each channel in order, bank select, program change, volume and pan.
std::vector<Bytes> songSetupMessages(const SongSetup& setup);

} // namespace quillon
