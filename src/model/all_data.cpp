// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/all_data.h"

#include <algorithm>

#include "model/global_parameters.h"

namespace quillon {

// Reads each record at its fixed offset: the global block, the drum kit entries, then the combis
// of banks A and B, then the programs of banks A and B, each bank's records in order.
AllDataParts splitAllData(const AllDataImage& image) {
    using namespace all_data;
    const ByteView bytes(image);
    AllDataParts parts{};
    // Only the first kGlobalSize bytes are tested for spaces. When they are all spaces, the
    // default block is taken and converted just as a read block would be.
    const bool globalIsSpaces =
        std::all_of(image.begin(), image.begin() + kGlobalSize, [](Byte b) { return b == ' '; });
    parts.global = globalIsSpaces ? defaultGlobalBlock() : recordAt<GlobalBlock>(bytes, kGlobalOffset);
    toInstrumentForm(parts.global);
    for (std::size_t i = 0; i < kDrumEntryCount; ++i)
        parts.drums[i] = recordAt<DrumKitEntry>(bytes, kDrumsOffset + i * kDrumEntrySize);
    for (std::size_t b = 0; b < 2; ++b)
        for (std::size_t i = 0; i < kBankSize; ++i) {
            parts.combis[b][i] =
                recordAt<CombiRecord>(bytes, kCombisOffset + (b * kBankSize + i) * kCombiSize);
            parts.programs[b][i] =
                recordAt<ProgramRecord>(bytes, kProgramsOffset + (b * kBankSize + i) * kProgramSize);
        }
    return parts;
}

void applyAllData(DataModel& model, const AllDataImage& image) {
    // The model's containers are replaced wholesale from the split.
    AllDataParts parts = splitAllData(image);
    model.global = parts.global;
    model.drums = parts.drums;
    for (std::size_t b = 0; b < 2; ++b) {
        model.combis[b] = parts.combis[b];
        model.programs[b] = parts.programs[b];
    }
    model.allData = image;
    // The image is stored as given, then only its global block is rewritten in place into
    // instrument form.
    globalToInstrumentForm(model.allData);
}

AllDataImage buildAllData(const DataModel& model) {
    using namespace all_data;
    // The image starts zeroed. The records are then written back to back from its start, in the
    // same order splitAllData reads them.
    AllDataImage image{};
    auto out = image.begin();
    // A copy is converted so that the model's own global block is left unchanged.
    GlobalBlock global = model.global;
    toInstrumentForm(global);
    out = std::copy(global.begin(), global.end(), out);
    for (const DrumKitEntry& e : model.drums)
        out = std::copy(e.begin(), e.end(), out);
    for (std::size_t b = 0; b < 2; ++b)
        for (const CombiRecord& c : model.combis[b])
            out = std::copy(c.begin(), c.end(), out);
    for (std::size_t b = 0; b < 2; ++b)
        for (const ProgramRecord& p : model.programs[b])
            out = std::copy(p.begin(), p.end(), out);
    return image;
}

std::optional<AllDataImage> allDataImageFrom(ByteView bytes) {
    // Any other length, even a single byte more or less, gives nothing.
    if (bytes.size() != kAllDataSize)
        return std::nullopt;
    auto image = recordAt<AllDataImage>(bytes, 0);
    globalToInstrumentForm(image);
    return image;
}

void globalToInstrumentForm(AllDataImage& image) {
    // The global block is copied out, converted, and copied back over the same bytes of the image.
    auto global = recordAt<GlobalBlock>(ByteView(image), all_data::kGlobalOffset);
    toInstrumentForm(global);
    std::copy(global.begin(), global.end(), image.begin() + all_data::kGlobalOffset);
}

} // namespace quillon
