// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_library.h"

#include <algorithm>
#include <filesystem>
#include <type_traits>

#include "cli/cli.h"
#include "cli/cli_midi.h"
#include "files/dump_file.h"
#include "library/duplicates.h"
#include "library/effect_entries.h"
#include "library/library_file.h"
#include "library/library_search.h"
#include "library/record_library.h"
#include "model/drum_kit.h"
#include "model/name_tables.h"

namespace quillon {

namespace fs = std::filesystem;

namespace {

enum class RecordKind { Programs, Combis, Effects, Drums };

template <typename Record> constexpr RecordKind kindOf() {
    if constexpr (std::is_same_v<Record, ProgramRecord>)
        return RecordKind::Programs;
    else if constexpr (std::is_same_v<Record, CombiRecord>)
        return RecordKind::Combis;
    else if constexpr (std::is_same_v<Record, EffectEntry>)
        return RecordKind::Effects;
    else
        return RecordKind::Drums;
}

const char* plural(RecordKind kind) {
    switch (kind) {
    case RecordKind::Programs:
        return "programs";
    case RecordKind::Combis:
        return "combinations";
    case RecordKind::Effects:
        return "effect entries";
    default:
        return "drum sounds";
    }
}

// A source file: a dump, bank or all-data file as `info` reads it, or an effect or drum sound library,
// which have no header to tell them by and are known by their extension.
struct Loaded {
    std::string path;
    DumpFileContents contents;
    std::optional<RecordKind> library;
    std::vector<EffectEntry> effects;
    std::vector<DrumKitEntry> drums;
};

template <typename Record> struct Source {
    std::string path;
    std::vector<Record> records;
};

// A name as a terminal can show it and without its padding.
std::string printable(ByteView bytes) {
    std::string name;
    for (Byte b : bytes)
        name.push_back(b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '?');
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

// What a member is called in the lists: the name, an effect entry's label, a drum entry's drum sound
// (without the number the table puts in front).
template <typename Record> std::string nameOf(const Record& r, const NameTables& tables) {
    if constexpr (kindOf<Record>() == RecordKind::Drums)
        return std::string(
            multisoundNamePart(drumSoundText(tables.drumSounds, drumField(r, DrumField::Sound))));
    else
        return printable(ByteView(r.data(), LibraryRecord<Record>::kNameSize));
}

// "FILE:INDEX  name".
template <typename Record>
std::string member(const std::string& path, std::size_t index, const Record& r, const NameTables& tables) {
    return path + ":" + std::to_string(index) + "  " + nameOf(r, tables);
}

// The kind a library file of this name holds; nothing for another extension.
std::optional<RecordKind> kindOfLibrary(const std::string& path) {
    const std::string ext = lowercase(fs::path(path).extension().string());
    if (ext == LibraryRecord<ProgramRecord>::kExtension)
        return RecordKind::Programs;
    if (ext == LibraryRecord<CombiRecord>::kExtension)
        return RecordKind::Combis;
    if (ext == LibraryRecord<EffectEntry>::kExtension)
        return RecordKind::Effects;
    if (ext == LibraryRecord<DrumKitEntry>::kExtension)
        return RecordKind::Drums;
    return std::nullopt;
}

// An effect or drum sound library read as its window reads it: an effect library must be whole entries;
// a drum sound library must hold its tag, and a piece shorter than an entry at its end is left out (kept,
// it would shift every later entry once the library is written).
bool readEntryLibrary(Loaded& l, RecordKind kind, std::ostream& err) {
    LibraryReadError error = LibraryReadError::None;
    const auto bytes = readLibraryBytes(l.path, error);
    if (!bytes) {
        err << "quillon-cli: " << (error == LibraryReadError::TooLarge ? "too large: " : "cannot read ")
            << l.path << "\n";
        return false;
    }
    l.library = kind;
    if (kind == RecordKind::Effects) {
        auto entries = effectEntriesFromFile(*bytes);
        if (!entries) {
            err << "quillon-cli: " << l.path << ": not an effect library: " << bytes->size()
                << " bytes are no whole number of " << kEffectEntrySize << "-byte entries\n";
            return false;
        }
        l.effects = std::move(*entries);
        return true;
    }
    auto entries = drumEntriesFromFile(*bytes);
    if (!entries) {
        err << "quillon-cli: " << l.path << ": not a drum sound library: " << bytes->size()
            << " bytes, shorter than its " << kDrumLibraryTag.size() << "-byte tag\n";
        return false;
    }
    if (const std::size_t left = (bytes->size() - kDrumLibraryTag.size()) % kDrumEntrySize)
        err << "quillon-cli: " << l.path << ": the last " << left
            << " bytes are no whole drum sound and were left out\n";
    l.drums = std::move(*entries);
    return true;
}

std::optional<std::vector<Loaded>> readAll(const std::vector<std::string>& paths, std::ostream& err) {
    std::vector<Loaded> loaded;
    for (const std::string& path : paths) {
        Loaded l{path, {}, {}, {}, {}};
        const auto kind = kindOfLibrary(path);
        if (kind == RecordKind::Effects || kind == RecordKind::Drums) {
            if (!readEntryLibrary(l, *kind, err))
                return std::nullopt;
        } else {
            auto c = readDumpFileOrReport(path, err);
            if (!c)
                return std::nullopt;
            l.contents = std::move(*c);
        }
        loaded.push_back(std::move(l));
    }
    return loaded;
}

// The kind a source's own format fixes: a program file (single program, banks, bank, library) holds
// programs, a combination file combinations; an all-data file holds both and fixes nothing.
std::optional<RecordKind> fixedKindOf(const Loaded& l) {
    if (l.library)
        return l.library;
    switch (l.contents.kind) {
    case DumpFileKind::SingleProgram:
    case DumpFileKind::ProgramBanks:
    case DumpFileKind::ProgramBank:
    case DumpFileKind::ProgramLibrary:
        return RecordKind::Programs;
    case DumpFileKind::SingleCombi:
    case DumpFileKind::CombiBanks:
    case DumpFileKind::CombiBank:
    case DumpFileKind::CombiLibrary:
        return RecordKind::Combis;
    default:
        return std::nullopt;
    }
}

// Without an option naming the kind, a command that writes no library works on the entries of the first
// effect or drum sound library among the sources; failing that on the kind of the first source whose
// format fixes one, so an all-data file follows the program or combination files beside it; with none
// of those on programs. A source of another kind is then refused, never mixed in.
RecordKind kindOfSources(const CliOptions& o, const std::vector<Loaded>& loaded) {
    if (o.combis)
        return RecordKind::Combis;
    if (o.effects)
        return RecordKind::Effects;
    if (o.drums)
        return RecordKind::Drums;
    for (const Loaded& l : loaded)
        if (l.library)
            return *l.library;
    for (const Loaded& l : loaded)
        if (const auto kind = fixedKindOf(l))
            return *kind;
    return RecordKind::Programs;
}

std::string describe(const Loaded& l) {
    if (l.library)
        return *l.library == RecordKind::Effects ? "effect library" : "drum sound library";
    return std::string(describe(l.contents.kind));
}

// The entries of the kind a source holds or gives, moved out of it: an effect entry for every program and
// combination (labelled as the effect library labels them), a drum entry for every drum of every kit.
// Empty when it gives none; `other` then names what it holds instead, when that is a kind of its own.
template <typename Record>
std::vector<Record> entriesOf(Loaded& l, const NameTables& tables, std::optional<RecordKind>& other) {
    constexpr RecordKind kind = kindOf<Record>();
    DumpFileContents& c = l.contents;
    std::vector<Record> records;
    if (l.library) {
        if (*l.library != kind)
            other = l.library;
        else if constexpr (kind == RecordKind::Effects)
            records = std::move(l.effects);
        else if constexpr (kind == RecordKind::Drums)
            records = std::move(l.drums);
        return records;
    }
    if constexpr (kind == RecordKind::Programs) {
        records = std::move(c.programs);
        if (!c.combis.empty())
            other = RecordKind::Combis;
    } else if constexpr (kind == RecordKind::Combis) {
        records = std::move(c.combis);
        if (!c.programs.empty())
            other = RecordKind::Programs;
    } else if constexpr (kind == RecordKind::Effects) {
        records = programEffectEntries(c.programs, tables);
        const auto combis = combiEffectEntries(c.combis, tables);
        records.insert(records.end(), combis.begin(), combis.end());
        std::vector<ProgramRecord>().swap(c.programs);
        std::vector<CombiRecord>().swap(c.combis);
    } else {
        if (c.drums)
            records.assign(c.drums->begin(), c.drums->end());
        else if (c.kit)
            records.assign(c.kit->begin(), c.kit->end());
    }
    return records;
}

const char* wantedFrom(RecordKind kind) {
    switch (kind) {
    case RecordKind::Effects:
        return "programs or combinations to take effect entries from";
    case RecordKind::Drums:
        return "drum kits";
    default:
        return plural(kind);
    }
}

// The entries of the kind from every source; a source that gives none of them is refused by name, so that
// kinds are never mixed.
template <typename Record>
std::optional<std::vector<Source<Record>>> recordsOf(std::vector<Loaded>& loaded, const NameTables& tables,
                                                     std::ostream& err) {
    constexpr RecordKind kind = kindOf<Record>();
    std::vector<Source<Record>> sources;
    for (Loaded& l : loaded) {
        std::optional<RecordKind> other;
        std::vector<Record> records = entriesOf<Record>(l, tables, other);
        if (records.empty()) {
            err << "quillon-cli: " << l.path << " (" << describe(l) << ") holds no " << wantedFrom(kind);
            if (other)
                err << ", only " << plural(*other) << ": " << plural(kind) << " and " << plural(*other)
                    << " cannot be mixed";
            err << "\n";
            return std::nullopt;
        }
        sources.push_back({l.path, std::move(records)});
    }
    return sources;
}

template <typename Record>
int writeLibrary(const std::string& path, const std::vector<Record>& records, std::ostream& out,
                 std::ostream& err) {
    if (!writeLibraryFile(path, records)) {
        err << "quillon-cli: cannot write " << path << "\n";
        return kExitRefused;
    }
    out << "wrote " << path << " (" << records.size() << " " << plural(kindOf<Record>()) << ")\n";
    return kExitOk;
}

// Every source's records in one list, in order, moved rather than copied (a collection of 100,000
// programs is 17 MB), with the position at which each source starts.
template <typename Record> struct Joined {
    std::vector<Record> records;
    std::vector<std::size_t> starts;
};

template <typename Record> Joined<Record> join(std::vector<Source<Record>>& sources) {
    Joined<Record> joined;
    for (Source<Record>& s : sources) {
        joined.starts.push_back(joined.records.size());
        if (joined.records.empty()) {
            joined.records = std::move(s.records);
        } else {
            joined.records.insert(joined.records.end(), s.records.begin(), s.records.end());
            std::vector<Record>().swap(s.records);
        }
    }
    return joined;
}

template <typename Record>
int merge(const CliOptions& o, std::vector<Loaded>& loaded, const NameTables& tables, std::ostream& out,
          std::ostream& err) {
    auto sources = recordsOf<Record>(loaded, tables, err);
    if (!sources)
        return kExitRefused;
    std::vector<Record> all = join(*sources).records;
    if (o.unique) {
        // Later members of each group dropped in place: no second copy of the collection.
        const std::vector<std::size_t> later = laterDuplicates(duplicateGroups<Record>(all));
        std::size_t kept = 0, next = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (next < later.size() && later[next] == i) {
                ++next;
                continue;
            }
            all[kept++] = all[i];
        }
        all.resize(kept);
    }
    return writeLibrary(o.positional[2], all, out, err);
}

template <typename Record>
int dupes(std::vector<Loaded>& loaded, const NameTables& tables, std::ostream& out, std::ostream& err) {
    auto sources = recordsOf<Record>(loaded, tables, err);
    if (!sources)
        return kExitRefused;
    const Joined<Record> all = join(*sources);
    std::string text;
    for (const auto& group : duplicateGroups<Record>(all.records)) {
        for (std::size_t k = 0; k < group.size(); ++k) {
            // The source a position lies in, and the index within it.
            const auto s = static_cast<std::size_t>(
                std::upper_bound(all.starts.begin(), all.starts.end(), group[k]) - all.starts.begin() - 1);
            text += (k ? "\t" : "") +
                    member((*sources)[s].path, group[k] - all.starts[s], all.records[group[k]], tables);
        }
        text.push_back('\n');
    }
    out << text;
    return kExitOk;
}

template <typename Record>
int find(const std::string& search, std::vector<Loaded>& loaded, const NameTables& tables, std::ostream& out,
         std::ostream& err) {
    auto sources = recordsOf<Record>(loaded, tables, err);
    if (!sources)
        return kExitRefused;
    std::string text;
    for (const auto& s : *sources) {
        std::vector<std::size_t> found;
        if constexpr (kindOf<Record>() == RecordKind::Programs)
            found = filterPrograms(s.records, search, tables.multisounds);
        else if constexpr (kindOf<Record>() == RecordKind::Drums)
            found = filterDrumSounds(s.records, search, tables.drumSounds);
        else
            found = filterByName<Record>(s.records, search);
        for (std::size_t i : found)
            text += member(s.path, i, s.records[i], tables) + "\n";
    }
    out << text;
    return kExitOk;
}

template <typename Record>
int sort(const CliOptions& o, std::vector<Loaded>& loaded, const NameTables& tables, std::ostream& out,
         std::ostream& err) {
    auto sources = recordsOf<Record>(loaded, tables, err);
    if (!sources)
        return kExitRefused;
    RecordLibrary<Record> library;
    library.reset(std::move(sources->front().records), {});
    library.sortByName();
    return writeLibrary(o.positional[3], library.records(), out, err);
}

template <typename Record>
int run(const CliOptions& o, std::vector<Loaded>& loaded, std::ostream& out, std::ostream& err) {
    const NameTables tables = buildNameTables(false, {}, {});
    const std::string& verb = o.positional[1];
    if (verb == "merge")
        return merge<Record>(o, loaded, tables, out, err);
    if (verb == "dupes")
        return dupes<Record>(loaded, tables, out, err);
    if (verb == "find")
        return find<Record>(o.positional[2], loaded, tables, out, err);
    return sort<Record>(o, loaded, tables, out, err);
}

int usage(std::ostream& err) {
    err << kCliUsage;
    return kExitBadInput;
}

} // namespace

int libraryCommand(const CliOptions& o, std::ostream& out, std::ostream& err) {
    const auto& p = o.positional;
    if (p.size() < 2)
        return usage(err);
    const std::string& verb = p[1];
    // Where the sources start, and the library file written (its extension names the kind).
    std::size_t firstSource = 0;
    std::string written;
    if (verb == "merge" && p.size() >= 4) {
        written = p[2];
        firstSource = 3;
    } else if (verb == "dupes" && p.size() >= 3) {
        firstSource = 2;
    } else if (verb == "find" && p.size() >= 4) {
        firstSource = 3;
    } else if (verb == "sort" && p.size() == 4) {
        written = p[3];
        firstSource = 2;
    } else {
        return usage(err);
    }
    std::optional<RecordKind> kind;
    if (!written.empty()) {
        kind = kindOfLibrary(written);
        if (!kind) {
            err << "quillon-cli: " << written
                << ": a library is written as .1pl (programs), .1cl (combinations), .kfx (effect entries) "
                   "or .drl (drum sounds)\n";
            return kExitBadInput;
        }
        // A drum entry has no name, so its library keeps the order its entries were added in.
        if (verb == "sort" && *kind == RecordKind::Drums) {
            err << "quillon-cli: " << written << ": drum sounds have no names to sort by\n";
            return kExitBadInput;
        }
    }
    const std::vector<std::string> paths(p.begin() + static_cast<std::ptrdiff_t>(firstSource),
                                         p.begin() +
                                             static_cast<std::ptrdiff_t>(verb == "sort" ? 3 : p.size()));
    auto loaded = readAll(paths, err);
    if (!loaded)
        return kExitBadInput;
    if (!kind)
        kind = kindOfSources(o, *loaded);
    switch (*kind) {
    case RecordKind::Programs:
        return run<ProgramRecord>(o, *loaded, out, err);
    case RecordKind::Combis:
        return run<CombiRecord>(o, *loaded, out, err);
    case RecordKind::Effects:
        return run<EffectEntry>(o, *loaded, out, err);
    default:
        return run<DrumKitEntry>(o, *loaded, out, err);
    }
}

std::optional<EntryLibrary> readEntryLibraryFile(const std::string& path, bool effects, std::ostream& err) {
    Loaded l{path, {}, {}, {}, {}};
    if (!readEntryLibrary(l, effects ? RecordKind::Effects : RecordKind::Drums, err))
        return std::nullopt;
    return EntryLibrary{effects, std::move(l.effects), std::move(l.drums)};
}

} // namespace quillon
