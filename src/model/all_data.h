// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/data_model.h"

namespace quillon {

// The containers of an all-data image: global, drum kits and banks A and B of both kinds.
struct AllDataParts {
    GlobalBlock global;
    DrumKitTable drums;
    std::array<CombiBank, 2> combis;
    std::array<ProgramBank, 2> programs;
};

// Cuts an image into its records. An image whose first 21 bytes are all spaces carries no global data
// (older files padded it so), and the default global block is used instead.
AllDataParts splitAllData(const AllDataImage& image);
// Replaces global, drum kits and banks A and B of both kinds; keeps the image as the model's last one.
void applyAllData(DataModel& model, const AllDataImage& image);
// Builds the image from the model's containers.
AllDataImage buildAllData(const DataModel& model);

// Brings the image's global block into the instrument's form (negative values as 256 + v).
void globalToInstrumentForm(AllDataImage& image);

// An image of exactly 61701 bytes, or nothing; its global block in the instrument's form.
std::optional<AllDataImage> allDataImageFrom(ByteView bytes);

} // namespace quillon
