// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_export.h"

#include "cli/cli.h"
#include "cli/cli_midi.h"
#include "files/card_name_files.h"
#include "files/data_folder.h"
#include "files/dump_file.h"
#include "files/file_io.h"
#include "model/name_tables.h"
#include "sequencer/drum_map.h"
#include "sequencer/patch_name_files.h"

namespace quillon {

namespace {

// A bank counts as full with kBankSize names or more; one full bank of either programs or
// combinations is enough.
bool anyFullBank(const PatchNames& names) {
    for (std::size_t b = 0; b < kBankCount; ++b)
        if (names.programs[b].size() >= kBankSize || names.combis[b].size() >= kBankSize)
            return true;
    return false;
}

// The drum kits of the source: all four, or a single kit file standing for the kit asked for.
std::optional<DrumKitTable> drumsOf(const DumpFileContents& c, int kit) {
    // A complete table is preferred; a single kit is copied into slot `kit` of a zeroed table, so
    // with kit 2 it starts at 2 * kDrumKitSize and the other slots stay zero.
    if (c.drums)
        return c.drums;
    if (!c.kit)
        return std::nullopt;
    DrumKitTable drums{};
    std::copy(c.kit->begin(), c.kit->end(), drums.begin() + static_cast<std::ptrdiff_t>(kit) * kDrumKitSize);
    return drums;
}

std::optional<DrumMapTemplate> templateNamed(const std::string& name) {
    // Names must match exactly and in lowercase; any other value yields no template.
    if (name == "gm64")
        return DrumMapTemplate::Gm64;
    if (name == "gm88")
        return DrumMapTemplate::Gm88;
    if (name == "expanded")
        return DrumMapTemplate::Expanded;
    return std::nullopt;
}

} // namespace

int exportSequencerFile(const CliOptions& o, std::ostream& out, std::ostream& err) {
    // Exactly export KIND SOURCE OUT, four words.
    if (o.positional.size() != 4) {
        err << kCliUsage;
        return kExitBadInput;
    }
    const std::string& kind = o.positional[1];
    const std::string& in = o.positional[2];
    const std::string& outPath = o.positional[3];
    const bool patches = kind == "cubase" || kind == "cakewalk" || kind == "midnam";
    const bool drumsOnly = kind == "cakewalk-drums" || kind == "drum-map";
    if (!patches && !drumsOnly) {
        err << "quillon-cli: export KIND is cubase, cakewalk, cakewalk-drums, drum-map or midnam\n";
        return kExitBadInput;
    }
    // gm64 is the default; the template is checked for every kind, so a bad --template fails
    // before the source file is read, even where it is not used.
    const auto mapTemplate = templateNamed(o.drumMapTemplate.empty() ? "gm64" : o.drumMapTemplate);
    if (!mapTemplate) {
        err << "quillon-cli: --template takes gm64, gm88 or expanded\n";
        return kExitBadInput;
    }
    const auto c = readDumpFileOrReport(in, err);
    if (!c)
        return kExitBadInput;
    // A file carries neither the Pro option nor the card's names: they come as the editor has them, from
    // --pro and the card names kept in the data folder.
    const NameTable drumSounds =
        buildDrumNames(o.proModel, readCardNameFile(resolveDataFolder(o.dataDir) / kDrumCardFile));
    std::string text;
    if (patches) {
        const PatchNames names = patchNames(c->programs, c->combis);
        // Every patch-list format needs at least one full bank; otherwise the export is refused
        // rather than writing a partial list.
        if (!anyFullBank(names)) {
            err << "quillon-cli: " << kind << " needs a full bank of 100 programs or combinations, but " << in
                << " (" << describe(c->kind) << ") holds none\n";
            return kExitRefused;
        }
        if (kind == "cubase") {
            text = cubaseScript(names);
        } else if (kind == "cakewalk") {
            text = cakewalkInstruments(names);
        } else {
            // A midnam is written even when the file has no drum kits: a table whose entries all
            // carry 0xFF in byte 1 stands in for them.
            DrumKitTable silent{};
            for (DrumKitEntry& e : silent)
                e[1] = 0xFF; // without drum kits no note is named
            text = midnamDocument(names, c->drums.value_or(silent), drumSounds);
        }
    } else {
        // o.kit both selects the kit from a full table and places a single .drk kit in that same
        // slot.
        const auto drums = drumsOf(*c, o.kit);
        if (!drums) {
            err << "quillon-cli: " << kind
                << " needs drum kits (all data, a drum kits message or a .drk kit), but " << in << " is a "
                << describe(c->kind) << "\n";
            return kExitRefused;
        }
        const DrumKit kit = drumKit(*drums, o.kit);
        if (kind == "cakewalk-drums") {
            text = cakewalkDrumMap(kit, drumSounds);
        } else {
            const Bytes image =
                DrumMap::fromTemplate(*mapTemplate, drumMapSoundNames(kit, drumSounds)).image();
            // The binary drum map image is copied into `text`, so both branches share the one
            // atomic write below.
            text.assign(image.begin(), image.end());
        }
    }
    // The file is replaced atomically from the text's raw bytes.
    if (!writeFileAtomically(outPath, ByteView(reinterpret_cast<const Byte*>(text.data()), text.size()))) {
        err << "quillon-cli: cannot write " << outPath << "\n";
        return kExitRefused;
    }
    out << "wrote " << outPath << " (" << text.size() << " bytes)\n";
    return kExitOk;
}

} // namespace quillon
