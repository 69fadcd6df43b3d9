#include "cli/cli_library.h"

#include <algorithm>
#include <filesystem>
#include <type_traits>

#include "cli/cli.h"
#include "cli/cli_midi.h"
#include "files/dump_file.h"
#include "library/duplicates.h"
#include "library/library_file.h"
#include "library/library_search.h"
#include "library/record_library.h"
#include "model/name_tables.h"

namespace quillon {

namespace fs = std::filesystem;

namespace {

enum class RecordKind { Programs, Combis };

template <typename Record> constexpr RecordKind kindOf() {
    return std::is_same_v<Record, ProgramRecord> ? RecordKind::Programs : RecordKind::Combis;
}

const char* plural(RecordKind kind) {
    return kind == RecordKind::Programs ? "programs" : "combinations";
}

struct Loaded {
    std::string path;
    DumpFileContents contents;
};

template <typename Record> struct Source {
    std::string path;
    std::vector<Record> records;
};

// "FILE:INDEX  name", the name as a terminal can show it and without its padding.
template <typename Record> std::string member(const std::string& path, std::size_t index, const Record& r) {
    std::string name;
    for (std::size_t i = 0; i < kNameSize; ++i)
        name.push_back(r[i] >= 0x20 && r[i] < 0x7F ? static_cast<char>(r[i]) : '?');
    name.erase(name.find_last_not_of(' ') + 1);
    return path + ":" + std::to_string(index) + "  " + name;
}

// The kind a library file of this name holds; nothing for another extension.
std::optional<RecordKind> kindOfLibrary(const std::string& path) {
    const std::string ext = lowercase(fs::path(path).extension().string());
    if (ext == ".1pl")
        return RecordKind::Programs;
    if (ext == ".1cl")
        return RecordKind::Combis;
    return std::nullopt;
}

std::optional<std::vector<Loaded>> readAll(const std::vector<std::string>& paths, std::ostream& err) {
    std::vector<Loaded> loaded;
    for (const std::string& path : paths) {
        auto c = readDumpFileOrReport(path, err);
        if (!c)
            return std::nullopt;
        loaded.push_back({path, std::move(*c)});
    }
    return loaded;
}

// Without --combis a command that writes no library works on programs, unless every source holds
// combinations only.
RecordKind kindOfSources(const CliOptions& o, const std::vector<Loaded>& loaded) {
    if (o.combis)
        return RecordKind::Combis;
    for (const Loaded& l : loaded)
        if (!l.contents.programs.empty() || l.contents.combis.empty())
            return RecordKind::Programs;
    return RecordKind::Combis;
}

// The records of the kind from every source; a source that holds none of them is refused by name, so that
// programs and combinations are never mixed.
template <typename Record>
std::optional<std::vector<Source<Record>>> recordsOf(std::vector<Loaded>& loaded, std::ostream& err) {
    constexpr RecordKind kind = kindOf<Record>();
    std::vector<Source<Record>> sources;
    for (Loaded& l : loaded) {
        DumpFileContents& c = l.contents;
        std::vector<Record>* records = nullptr;
        if constexpr (kind == RecordKind::Programs)
            records = &c.programs;
        else
            records = &c.combis;
        if (records->empty()) {
            const bool other = kind == RecordKind::Programs ? !c.combis.empty() : !c.programs.empty();
            err << "quillon-cli: " << l.path << " (" << describe(c.kind) << ") holds no " << plural(kind);
            if (other)
                err << ", only "
                    << plural(kind == RecordKind::Programs ? RecordKind::Combis : RecordKind::Programs)
                    << ": programs and combinations cannot be mixed";
            err << "\n";
            return std::nullopt;
        }
        sources.push_back({l.path, std::move(*records)});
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
int merge(const CliOptions& o, std::vector<Loaded>& loaded, std::ostream& out, std::ostream& err) {
    auto sources = recordsOf<Record>(loaded, err);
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

template <typename Record> int dupes(std::vector<Loaded>& loaded, std::ostream& out, std::ostream& err) {
    auto sources = recordsOf<Record>(loaded, err);
    if (!sources)
        return kExitRefused;
    const Joined<Record> all = join(*sources);
    std::string text;
    for (const auto& group : duplicateGroups<Record>(all.records)) {
        for (std::size_t k = 0; k < group.size(); ++k) {
            // The source a position lies in, and the index within it.
            const auto s = static_cast<std::size_t>(
                std::upper_bound(all.starts.begin(), all.starts.end(), group[k]) - all.starts.begin() - 1);
            text +=
                (k ? "\t" : "") + member((*sources)[s].path, group[k] - all.starts[s], all.records[group[k]]);
        }
        text.push_back('\n');
    }
    out << text;
    return kExitOk;
}

template <typename Record>
int find(const std::string& search, std::vector<Loaded>& loaded, std::ostream& out, std::ostream& err) {
    auto sources = recordsOf<Record>(loaded, err);
    if (!sources)
        return kExitRefused;
    std::string text;
    for (const auto& s : *sources) {
        std::vector<std::size_t> found;
        if constexpr (kindOf<Record>() == RecordKind::Programs)
            found = filterPrograms(s.records, search, buildMultisoundNames(false, {}));
        else
            found = filterByName<Record>(s.records, search);
        for (std::size_t i : found)
            text += member(s.path, i, s.records[i]) + "\n";
    }
    out << text;
    return kExitOk;
}

template <typename Record>
int sort(const CliOptions& o, std::vector<Loaded>& loaded, std::ostream& out, std::ostream& err) {
    auto sources = recordsOf<Record>(loaded, err);
    if (!sources)
        return kExitRefused;
    RecordLibrary<Record> library;
    library.reset(std::move(sources->front().records), {});
    library.sortByName();
    return writeLibrary(o.positional[3], library.records(), out, err);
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
                << ": a library is written as .1pl (programs) or .1cl (combinations)\n";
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
    const bool programs = *kind == RecordKind::Programs;
    if (verb == "merge")
        return programs ? merge<ProgramRecord>(o, *loaded, out, err)
                        : merge<CombiRecord>(o, *loaded, out, err);
    if (verb == "dupes")
        return programs ? dupes<ProgramRecord>(*loaded, out, err) : dupes<CombiRecord>(*loaded, out, err);
    if (verb == "find")
        return programs ? find<ProgramRecord>(p[2], *loaded, out, err)
                        : find<CombiRecord>(p[2], *loaded, out, err);
    return programs ? sort<ProgramRecord>(o, *loaded, out, err) : sort<CombiRecord>(o, *loaded, out, err);
}

} // namespace quillon
