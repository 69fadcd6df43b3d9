// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "model/data_model.h"

namespace quillon {

// The bytes of a program (or combination) bank file: one raw bank for a name ending in ".1pb" (".1cb"),
// else the banks message of the pair that starts at bank `first` (0 or 1: A and B, or B and C).
Bytes programBanksFile(const DataModel& model, int first, const std::string& fileName);
Bytes combiBanksFile(const DataModel& model, int first, const std::string& fileName);

// The 60 entries of a drum kit (0-3) as a ".drk" file: 420 bytes.
Bytes drumKitFile(const DrumKitTable& drums, int kit);
// A ".drk" file into a kit; false (nothing changed) unless it is 420 bytes.
bool loadDrumKitFile(DrumKitTable& drums, int kit, ByteView bytes);

// One drum entry of the Korg 05R/W as the 01W takes it.
DrumKitEntry convert05WDrumEntry(const DrumKitEntry& entry);
// The 01W drum sound for a 05R/W drum sound number (0: none).
int drumSoundFrom05W(int sound);
// A 420-byte 05R/W kit into a kit of the table; false (nothing changed) for any other length.
bool import05WKit(DrumKitTable& drums, int kit, ByteView bytes);

} // namespace quillon
