// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "cli/cli_collection.h"
#include "cli/cli_export.h"
#include "cli/cli_find.h"
#include "cli/cli_generate.h"
#include "cli/cli_library.h"
#include "cli/cli_midi.h"
#include "cli/cli_monitor.h"
#include "cli/cli_options.h"
#include "files/bank_files.h"
#include "files/dump_file.h"
#include "files/file_io.h"
#include "model/drum_kit.h"
#include "model/dump_codec.h"
#include "model/global_parameters.h"
#include "model/text_format.h"

namespace quillon {

namespace fs = std::filesystem;

namespace {

// No file the program loads comes near this; it keeps a wrong path (a disk image, say) from eating memory.
constexpr std::uintmax_t kMaxInputSize = std::uintmax_t{1} << 30;

// A name as it may be shown on a terminal: control bytes would move the cursor or worse.
void appendName(std::string& line, ByteView name) {
    for (const Byte b : name)
        line.push_back(b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '?');
}

std::string libraryIndex(std::size_t n) {
    std::string s = std::to_string(n);
    return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

template <typename Record>
void listRecords(std::string& text, char letter, const std::vector<Record>& records, DumpFileKind kind) {
    const bool banked = isBanked(kind);
    const bool single = kind == DumpFileKind::SingleProgram || kind == DumpFileKind::SingleCombi;
    for (std::size_t i = 0; i < records.size(); ++i) {
        text.push_back(letter);
        if (banked)
            text += std::string(" ") + bankLetter(i / kBankSize) + " " + twoDigits(i % kBankSize);
        else if (single)
            text += " - --"; // an edit-buffer dump belongs to no slot
        else
            text += " L " + libraryIndex(i);
        text += "  ";
        appendName(text, ByteView(records[i].data(), kNameSize));
        text.push_back('\n');
    }
}

std::string padRight(std::string text, std::size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string padLeft(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string signedColumn(int v) {
    return padLeft((v > 0 ? "+" : "") + std::to_string(v), 5);
}

// "D A1 07  Fat Kick     C1      +0   +0   +0  CNT   ---    1  1": kit, drum, sound, key, tune, level,
// decay, pan, exclusive group, send C, send D. A single kit has no place of its own: "--".
// What a drum line starts with: its kit and position, or its place in a drum sound library.
enum class DrumPlace { Kit, WholeTable, Library };

void listDrums(std::string& text, const std::vector<DrumKitEntry>& entries, DrumPlace place,
               const NameTables& tables) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const DrumKitEntry& e = entries[i];
        const int position = static_cast<int>(i % kDrumKitSize);
        std::string sound = drumListLine(tables.drumSounds, position, e).substr(4);
        for (char& c : sound)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                c = '?';
        text += "D ";
        if (place == DrumPlace::Library)
            text += "L " + libraryIndex(i) + "  ";
        else
            text += (place == DrumPlace::WholeTable ? kitName(static_cast<int>(i / kDrumKitSize)) : "--") +
                    " " + twoDigits(static_cast<std::size_t>(position)) + "  ";
        text += padRight(sound, 12) + " ";
        text += padRight(drumKeyText(e[1]), 5);
        text += signedColumn(drumField(e, DrumField::Tune));
        text += signedColumn(drumField(e, DrumField::Level));
        text += signedColumn(drumField(e, DrumField::Decay));
        text += "  " + padRight(drumPanText(tables, drumField(e, DrumField::Pan)), 4);
        text += "  " + padRight(trimmed(drumGroupText(drumField(e, DrumField::Group))), 4);
        text += padLeft(drumSendText(drumField(e, DrumField::SendC)), 3);
        text += padLeft(drumSendText(drumField(e, DrumField::SendD)), 3);
        text.push_back('\n');
    }
}

// "G Master Tune        -1 (439.75 Hz)": one line per setting, the user scale on one line.
void listGlobal(std::string& text, const GlobalBlock& g) {
    using namespace global_offset;
    const auto line = [&](const std::string& name, const std::string& value) {
        text += "G " + padRight(name, 18) + " " + value + "\n";
    };
    const auto& p = globalParameters();
    line(p[kMasterTune].name,
         globalValueText(g, kMasterTune) + " (" + masterTuneFrequency(globalValue(g, kMasterTune)) + " Hz)");
    for (const std::size_t offset :
         {kTranspose, kDamperPolarity, kAssignPedal1, kAssignPedal2, kScaleType, kScaleKey})
        line(p[offset].name, globalValueText(g, offset));
    std::string scale;
    for (std::size_t n = 0; n < 12; ++n)
        scale += (n ? " " : "") + scaleKeyNames()[n] + " " + globalValueText(g, kUserScale + n);
    line("User Scale", scale);
    line(p[kVelocityCurve].name, globalValueText(g, kVelocityCurve));
    line(p[kAfterTouchCurve].name, globalValueText(g, kAfterTouchCurve));
}

} // namespace

std::optional<DumpFileContents> readDumpFileOrReport(const std::string& path, std::ostream& err) {
    const auto bytes = readWholeFile(path, kMaxInputSize);
    if (!bytes) {
        err << "quillon-cli: cannot read " << path << "\n";
        return std::nullopt;
    }
    const std::string ext = fs::path(path).extension().string();
    const RecognizedFile recognized = recognizeDumpFile(*bytes, ext);
    if (recognized.kind == DumpFileKind::Unknown) {
        err << "quillon-cli: " << path << ": not a file Quillon can load: " << recognized.reason << "\n";
        return std::nullopt;
    }
    return readDumpFile(*bytes, ext);
}

namespace {

// "effect library, 400 effect entries", then "F L 0000  label" for each entry; a drum sound library lists
// its drums as a kit's are listed, each with its place in the library.
int entryLibraryInfo(const std::string& path, bool effects, std::ostream& out, std::ostream& err) {
    const auto library = readEntryLibraryFile(path, effects, err);
    if (!library)
        return kExitBadInput;
    std::string text;
    if (effects) {
        text = "effect library, " + std::to_string(library->effectEntries.size()) + " effect entries\n";
        for (std::size_t i = 0; i < library->effectEntries.size(); ++i) {
            std::string label;
            appendName(label, ByteView(library->effectEntries[i].data(), kEffectLabelSize));
            text += "F L " + libraryIndex(i) + "  " + trimmed(label) + "\n";
        }
    } else {
        text = "drum sound library, " + std::to_string(library->drumEntries.size()) + " drum sounds\n";
        listDrums(text, library->drumEntries, DrumPlace::Library, buildNameTables(false, {}, {}));
    }
    out << text;
    return kExitOk;
}

int info(const CliOptions& o, std::ostream& out, std::ostream& err) {
    if (o.positional.size() != 2) {
        err << kCliUsage;
        return kExitBadInput;
    }
    // Effect and drum sound libraries have no header to tell them by: their extension does.
    const std::string extension = lowercase(fs::path(o.positional[1]).extension().string());
    if (extension == LibraryRecord<EffectEntry>::kExtension ||
        extension == LibraryRecord<DrumKitEntry>::kExtension)
        return entryLibraryInfo(o.positional[1], extension == LibraryRecord<EffectEntry>::kExtension, out,
                                err);
    const auto c = readDumpFileOrReport(o.positional[1], err);
    if (!c)
        return kExitBadInput;
    std::string text(describe(c->kind));
    if (!c->programs.empty())
        text += ", " + std::to_string(c->programs.size()) + " programs";
    if (!c->combis.empty())
        text += ", " + std::to_string(c->combis.size()) + " combinations";
    if (c->global)
        text += ", global data";
    if (c->drums)
        text += ", 4 drum kits";
    if (c->kit)
        text += ", 60 entries";
    text.push_back('\n');
    text.reserve(text.size() + (c->programs.size() + c->combis.size()) * 24);
    listRecords(text, 'P', c->programs, c->kind);
    listRecords(text, 'C', c->combis, c->kind);
    const bool allData = c->kind == DumpFileKind::AllDataImage || c->kind == DumpFileKind::AllDataMessage;
    if (c->global && (!allData || o.global))
        listGlobal(text, *c->global);
    if ((c->drums && (!allData || o.drums)) || c->kit) {
        const NameTables tables = buildNameTables(false, {}, {});
        if (c->kit)
            listDrums(text, std::vector<DrumKitEntry>(c->kit->begin(), c->kit->end()), DrumPlace::Kit,
                      tables);
        else
            listDrums(text, std::vector<DrumKitEntry>(c->drums->begin(), c->drums->end()),
                      DrumPlace::WholeTable, tables);
    }
    out << text;
    return kExitOk;
}

struct Target {
    std::string extension;
    bool wantsCombis;
    std::size_t recordsNeeded; // 0: any number, at least one
    bool needsImage;
};

std::optional<Target> targetFor(const std::string& extension, bool combis) {
    if (extension == ".01w")
        return Target{extension, false, 0, true};
    if (extension == ".01b" || extension == ".01a")
        return Target{extension, extension == ".01a", 2 * kBankSize, false};
    if (extension == ".1pb" || extension == ".1cb")
        return Target{extension, extension == ".1cb", kBankSize, false};
    if (extension == ".1pl" || extension == ".1cl")
        return Target{extension, extension == ".1cl", 0, false};
    if (extension == ".syx")
        return Target{extension, combis, 2 * kBankSize, false};
    return std::nullopt;
}

template <typename Record> Bytes banksMessage(const std::vector<Record>& records, int channel) {
    Bank<Record> banks[2];
    std::copy_n(records.begin(), kBankSize, banks[0].begin());
    std::copy_n(records.begin() + kBankSize, kBankSize, banks[1].begin());
    if constexpr (std::is_same_v<Record, ProgramRecord>)
        return buildProgramBanksDump(banks[0], banks[1], channel);
    else
        return buildCombiBanksDump(banks[0], banks[1], channel);
}

template <typename Record>
Bytes targetBytes(const Target& t, const std::vector<Record>& records, int channel) {
    if (t.extension == ".1pb" || t.extension == ".1cb")
        return concatRecords(std::vector<Record>(records.begin(), records.begin() + kBankSize));
    if (t.extension == ".1pl" || t.extension == ".1cl")
        return concatRecords(records);
    return banksMessage(records, channel);
}

// The record --item names: "A07" in banked sources, a position in lists; the first without --item.
std::optional<std::size_t> itemIndex(const std::string& item, const DumpFileContents& c) {
    if (item.empty())
        return 0;
    if (std::isalpha(static_cast<unsigned char>(item[0]))) {
        const int bank = std::toupper(static_cast<unsigned char>(item[0])) - 'A';
        const std::string digits = item.substr(1);
        if (!isBanked(c.kind) || bank < 0 || bank > 3 || digits.size() != 2 ||
            !std::all_of(digits.begin(), digits.end(),
                         [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }))
            return std::nullopt;
        return static_cast<std::size_t>(bank) * kBankSize + static_cast<std::size_t>(std::stoi(digits));
    }
    if (!std::all_of(item.begin(), item.end(),
                     [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }) ||
        item.size() > 9)
        return std::nullopt;
    return static_cast<std::size_t>(std::stoul(item));
}

// Single items and drum kits: .01p, .01c, .01d, .drk.
std::optional<int> convertItemOrKit(const CliOptions& o, const std::string& ext, const DumpFileContents& c,
                                    Bytes& bytes, std::ostream& err) {
    const std::string& in = o.positional[1];
    const int channel = o.channel.value_or(0);
    if (ext == ".01p" || ext == ".01c") {
        const bool combi = ext == ".01c";
        const std::size_t have = combi ? c.combis.size() : c.programs.size();
        const auto index = itemIndex(o.item, c);
        if (!index) {
            err << "quillon-cli: --item " << o.item << " names no record of " << in << "\n";
            return kExitBadInput;
        }
        if (*index >= have) {
            err << "quillon-cli: " << in << " (" << describe(c.kind) << ") holds " << have
                << (combi ? " combinations" : " programs") << ", none at " << (o.item.empty() ? "0" : o.item)
                << "\n";
            return kExitRefused;
        }
        bytes =
            combi ? buildCombiDump(c.combis[*index], channel) : buildProgramDump(c.programs[*index], channel);
        return kExitOk;
    }
    if (ext == ".drk") {
        if (c.kit) {
            bytes = concatRecords(*c.kit);
            return kExitOk;
        }
        if (c.drums) {
            bytes = drumKitFile(*c.drums, o.kit);
            return kExitOk;
        }
    }
    if (ext == ".01d" && c.drums) {
        DrumKitTable drums = *c.drums;
        bytes = buildDrumKitsDump(drums, channel);
        return kExitOk;
    }
    err << "quillon-cli: " << o.positional[2] << " needs drum kits (all data, a drum kits message"
        << (ext == ".drk" ? " or a .drk kit" : "") << "), but " << in << " is a " << describe(c.kind) << "\n";
    return kExitRefused;
}

int convert(const CliOptions& o, std::ostream& out, std::ostream& err) {
    if (o.positional.size() != 3) {
        err << kCliUsage;
        return kExitBadInput;
    }
    const std::string& outPath = o.positional[2];
    const std::string ext = lowercase(fs::path(outPath).extension().string());
    if (o.import05w || ext == ".01p" || ext == ".01c" || ext == ".01d" || ext == ".drk") {
        Bytes bytes;
        std::optional<DumpFileContents> c;
        if (o.import05w) {
            // A 05R/W kit: 60 entries of 7 bytes, converted entry by entry.
            const auto raw = readWholeFile(o.positional[1], kMaxInputSize);
            if (!raw || raw->size() != kDrumKitSize * kDrumEntrySize || ext != ".drk") {
                err << "quillon-cli: --import-05w reads a 420-byte 05R/W drum kit and writes a .drk kit\n";
                return kExitBadInput;
            }
            DrumKitTable drums{};
            import05WKit(drums, 0, *raw);
            bytes = drumKitFile(drums, 0);
        } else {
            c = readDumpFileOrReport(o.positional[1], err);
            if (!c)
                return kExitBadInput;
            if (const auto status = convertItemOrKit(o, ext, *c, bytes, err); *status != kExitOk)
                return *status;
        }
        if (!writeFileAtomically(outPath, bytes)) {
            err << "quillon-cli: cannot write " << outPath << "\n";
            return kExitRefused;
        }
        out << "wrote " << outPath << " (" << bytes.size() << " bytes)\n";
        return kExitOk;
    }
    const auto target = targetFor(ext, o.combis);
    if (!target) {
        err << "quillon-cli: " << outPath
            << ": unknown target format (use .01w .01b .01a .1pb .1cb .1pl .1cl .syx .01p .01c .01d .drk)\n";
        return kExitBadInput;
    }
    const auto c = readDumpFileOrReport(o.positional[1], err);
    if (!c)
        return kExitBadInput;
    const std::string source(describe(c->kind));
    Bytes bytes;
    if (target->needsImage) {
        if (!c->image) {
            err << "quillon-cli: " << outPath
                << " needs all data (an .01w image or an all-data message), but " << o.positional[1]
                << " is a " << source << "\n";
            return kExitRefused;
        }
        bytes.assign(c->image->begin(), c->image->end());
    } else {
        const std::size_t have = target->wantsCombis ? c->combis.size() : c->programs.size();
        const std::size_t need = std::max<std::size_t>(target->recordsNeeded, 1);
        const char* what = target->wantsCombis ? "combinations" : "programs";
        if (have < need) {
            err << "quillon-cli: " << outPath << " needs " << need << " " << what << ", but "
                << o.positional[1] << " (" << source << ") holds " << have << "\n";
            return kExitRefused;
        }
        bytes = target->wantsCombis ? targetBytes(*target, c->combis, o.channel.value_or(0))
                                    : targetBytes(*target, c->programs, o.channel.value_or(0));
    }
    if (!writeFileAtomically(outPath, bytes)) {
        err << "quillon-cli: cannot write " << outPath << "\n";
        return kExitRefused;
    }
    out << "wrote " << outPath << " (" << bytes.size() << " bytes)\n";
    return kExitOk;
}

} // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const CliContext& context) {
    const auto options = parseCliOptions(args, err);
    if (!options)
        return kExitBadInput;
    if (options->positional.empty()) {
        err << kCliUsage;
        return kExitBadInput;
    }
    const std::string& verb = options->positional[0];
    if (verb == "info")
        return info(*options, out, err);
    if (verb == "convert")
        return convert(*options, out, err);
    if (verb == "library")
        return libraryCommand(*options, out, err);
    if (verb == "collection")
        return collectionCommand(*options, out, err, context);
    if (verb == "ports")
        return listPorts(*options, out, err, context);
    if (verb == "find")
        return findInstrument(*options, out, err, context);
    if (verb == "receive")
        return receiveDump(*options, out, err, context);
    if (verb == "send")
        return sendFile(*options, out, err, context);
    if (verb == "monitor")
        return monitorInput(*options, out, err, context);
    if (verb == "diff")
        return diffItems(*options, out, err);
    if (verb == "breed")
        return breed(*options, out, err);
    if (verb == "export")
        return exportSequencerFile(*options, out, err);
    if (verb == "help") {
        out << kCliUsage;
        return kExitOk;
    }
    if (verb == "version") {
        out << kCliVersion;
        return kExitOk;
    }
    err << "quillon-cli: unknown command " << verb << "\n" << kCliUsage;
    return kExitBadInput;
}

} // namespace quillon
