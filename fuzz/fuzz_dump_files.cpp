// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the file recogniser, the drum map reader and every decoder, as a dropped file
// or a received message would. Nothing may crash, and a refused input must leave the model as it was.
#include <cstdlib>
#include <memory>

#include "files/dump_file.h"
#include "library/library_file.h"
#include "model/dump_codec.h"
#include "sequencer/drum_map.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView bytes(data, size);
    static const char* const kExtensions[] = {".syx", ".1pl", ".1cl", ".01w"};
    for (const char* ext : kExtensions)
        (void)readDumpFile(bytes, ext);
    // A loaded Cubase drum map: whatever it accepts, it can show every row and save what it read.
    for (const bool pianoRows : {false, true}) {
        const DrumMapParse parsed = DrumMap::parse(bytes, pianoRows);
        if (!parsed.map)
            continue;
        for (int row = 0; row < parsed.map->rowCount(); ++row)
            for (int column = 0; column < kDrumMapColumnCount; ++column)
                (void)parsed.map->cellText(row, static_cast<DrumMapColumn>(column));
        if (parsed.map->image().size() != 30 + 25 * parsed.map->recordCount())
            std::abort();
    }
    // The library loaders: every rule by length, and the packed banks an insert decodes.
    for (const auto source : {LibrarySource::Load, LibrarySource::BrowserLoad, LibrarySource::Insert}) {
        (void)programsFromFile(bytes, source);
        (void)combisFromFile(bytes, source);
    }
    (void)effectEntriesFromFile(bytes);
    (void)drumEntriesFromFile(bytes);

    static auto model = std::make_unique<DataModel>();
    static const auto pristine = std::make_unique<DataModel>();
    *model = *pristine;
    bool changed = false;
    ProgramRecord program{};
    CombiRecord combi{};
    changed |= decodeSingle(bytes, program);
    changed |= decodeSingle(bytes, combi);
    changed |= decodeGlobal(bytes).has_value();
    changed |= decodeDrumKits(bytes).has_value();
    changed |= decodeCardNames(bytes).has_value();
    for (int p = 0; p < 4; ++p) {
        changed |= decodeProgramBanks(bytes, *model, p);
        changed |= decodeCombiBanks(bytes, *model, p);
    }
    changed |= decodeAllData(bytes, *model);
    if (!changed && (model->programs != pristine->programs || model->combis != pristine->combis ||
                     model->global != pristine->global || model->drums != pristine->drums))
        std::abort();
    return 0;
}
