// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_collection.h"

#include <cstdio>
#include <filesystem>

#include "cli/cli.h"
#include "cli/cli_generate.h"
#include "collection/collection.h"
#include "collection/sound_features.h"
#include "collection/sound_search.h"
#include "files/data_folder.h"
#include "files/dump_file.h"
#include "library/library_file.h"
#include "platform/stop_signals.h"

namespace quillon {

namespace fs = std::filesystem;

// A namespace of their own: in a unity build this file shares one translation unit with the other verbs.
namespace collection_verbs {

// Names may hold the instrument's own symbols: a terminal is shown '?' for them.
std::string shownName(const std::string& name) {
    // Each byte below 0x20 or from 0x7F upward becomes '?', so every byte of a multi-byte
    // character is replaced on its own; "Pi\x01no" shows as "Pi?no".
    std::string text = name;
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            c = '?';
    return text;
}

// "FILE:INDEX" of a sound's first place; "-" for a sound no file holds any more.
std::string firstPlace(const SoundEntry& s) {
    return s.firstSource.empty() ? "-" : s.firstSource + ":" + std::to_string(s.firstPosition);
}

// Only two kinds are told apart: anything that is not a program is printed as "combi".
const char* kindWord(SoundKind kind) {
    return kind == SoundKind::Program ? "program" : "combi";
}

std::unique_ptr<Collection> openCollection(const CliOptions& o, std::ostream& err) {
    // --database names the file outright and wins; without it the collection file is looked for in
    // the data folder resolved from --data-dir.
    const fs::path path = o.database ? fs::path(*o.database) : collectionPath(resolveDataFolder(o.dataDir));
    auto opened = Collection::open(path);
    // The message is printed whenever open returns one, even when a collection still opened; a
    // null collection makes collectionCommand return kExitRefused.
    if (!opened.message.empty())
        err << "quillon-cli: " << opened.message << "\n";
    return std::move(opened.collection);
}

SoundFilter filterOf(const CliOptions& o, std::string text) {
    SoundFilter f;
    f.text = std::move(text);
    // "programs" selects programs and any other non-empty value selects combinations; an empty
    // option leaves the filter's kind at its default.
    if (!o.soundKind.empty())
        f.kind = o.soundKind == "programs" ? SoundKind::Program : SoundKind::Combi;
    f.category = o.category;
    f.favouritesOnly = o.favourites;
    return f;
}

// The sounds that pass, by name.
std::vector<SoundEntry> found(Collection& c, const SoundFilter& filter) {
    // The list is a local copy, so entries can be moved out of it; sorting after filtering makes
    // the output order independent of the order findSounds returns.
    std::vector<SoundEntry> all = c.sounds();
    std::vector<SoundEntry> kept;
    for (const std::size_t i : findSounds(all, filter))
        kept.push_back(std::move(all[i]));
    sortByName(kept);
    return kept;
}

int add(Collection& c, const std::vector<std::string>& paths, std::ostream& out, std::ostream& err,
        const CliContext& context) {
    ScanHooks hooks;
    bool shown = false;
    // Progress appears only on a terminal and is redrawn in place with '\r' at files 1, 65, 129
    // and so on; `shown` records that a line was started, so a newline closes it afterwards.
    if (context.terminal)
        hooks.progress = [&](const ScanProgress& p) {
            if (p.filesSeen % 64 == 1) {
                err << "\r  " << p.filesSeen << " files" << std::flush;
                shown = true;
            }
        };
    // Tests answer through the context; a real run asks the process stop signal.
    hooks.cancelled = [&] { return context.stopRequested ? context.stopRequested() : stopSignal() != 0; };
    const ScanResult r = c.add(std::vector<fs::path>(paths.begin(), paths.end()), hooks);
    if (shown)
        err << "\n";
    // A stopped scan is not an error: the counts are still printed and the exit status stays
    // kExitOk unless the collection itself failed.
    if (r.cancelled)
        err << "quillon-cli: stopped; what was read so far is kept, and adding again carries on\n";
    for (const RefusedFile& f : r.refused)
        err << "quillon-cli: " << f.path << ": " << f.reason << "\n";
    // Refused files never change the exit status; only a failure of the collection database gives
    // kExitRefused.
    if (!r.error.empty()) {
        err << "quillon-cli: the collection " << c.path().string() << " failed: " << r.error << "\n";
        return kExitRefused;
    }
    out << r.filesRead << " files read, " << r.refused.size() << " refused; " << r.programs
        << " programs and " << r.combis << " combinations, " << r.newSounds << " of them new\n";
    return kExitOk;
}

int find(Collection& c, const CliOptions& o, std::ostream& out) {
    std::string text;
    // positional[2] is the search text, which collectionCommand guarantees by requiring exactly
    // three words for find; each line is kind, shown name and first place, separated by tabs.
    for (const SoundEntry& s : found(c, filterOf(o, o.positional[2])))
        text += std::string(kindWord(s.kind)) + "\t" + shownName(s.name) + "\t" + firstPlace(s) + "\n";
    out << text;
    return kExitOk;
}

int similar(Collection& c, const CliOptions& o, std::ostream& out, std::ostream& err) {
    // The sound is named as FILE, FILE:A07 or FILE:12, and --combis asks for a combination even
    // when the file also holds programs.
    const auto record = readNamedRecord(o.positional[2], o.combis, err);
    if (!record)
        return kExitBadInput;
    const SoundKind kind = record->isCombi ? SoundKind::Combi : SoundKind::Program;
    const ByteView bytes = record->isCombi ? ByteView(record->combi) : ByteView(record->program);
    // The query's features come from its own bytes, while the stored sounds carry theirs only
    // because they are fetched WithFeatures::Yes.
    const Bytes features = record->isCombi ? combiFeatures(record->combi) : programFeatures(record->program);
    const std::vector<SoundEntry> all = c.sounds(Collection::WithFeatures::Yes);
    std::string text;
    // o.count is handed on as the limit, together with the collection's own entry for these exact
    // bytes when it holds one; s.entry indexes into `all`.
    for (const SimilarSound& s : similarSounds(all, kind, features, o.count, c.soundOf(kind, bytes))) {
        char distance[32];
        // Three decimals, so a distance of 0.12345 prints as "0.123".
        std::snprintf(distance, sizeof distance, "%.3f", s.distance);
        text += std::string(distance) + "\t" + shownName(all[s.entry].name) + "\t" +
                firstPlace(all[s.entry]) + "\n";
    }
    out << text;
    return kExitOk;
}

int stats(Collection& c, std::ostream& out) {
    const CollectionStats s = c.stats();
    // One "name value" pair per line, in the order programs, combis, places.
    out << "programs " << s.programs << "\ncombis " << s.combis << "\nplaces " << s.places << "\n";
    return kExitOk;
}

int tag(Collection& c, const CliOptions& o, std::ostream& out, std::ostream& err) {
    const auto record = readNamedRecord(o.positional[2], o.combis, err);
    if (!record)
        return kExitBadInput;
    const SoundKind kind = record->isCombi ? SoundKind::Combi : SoundKind::Program;
    // The sound is looked up by its bytes, so only a record already added from some file,
    // unchanged, can be tagged.
    const auto sound = c.soundOf(kind, record->isCombi ? ByteView(record->combi) : ByteView(record->program));
    if (!sound) {
        err << "quillon-cli: " << o.positional[2]
            << ": the collection does not hold this sound; add its file\n";
        return kExitRefused;
    }
    // Every word after the sound is a tag; collectionCommand requires at least one, since tag
    // needs four or more words.
    if (!c.addTags(*sound, std::vector<std::string>(o.positional.begin() + 3, o.positional.end()))) {
        err << "quillon-cli: the collection " << c.path().string() << " failed: " << c.error() << "\n";
        return kExitRefused;
    }
    out << "tagged " << o.positional[2] << "\n";
    return kExitOk;
}

template <typename Record>
int exportAs(Collection& c, const std::vector<SoundEntry>& sounds, const std::string& path, const char* what,
             std::ostream& out, std::ostream& err) {
    std::vector<Record> records;
    for (const SoundEntry& s : sounds) {
        const Bytes bytes = c.soundBytes(s.id);
        // Stored bytes whose length does not match the record type are skipped without a message,
        // so the count written can be smaller than the number found.
        if (bytes.size() != std::tuple_size_v<Record>)
            continue;
        Record r = recordAt<Record>(bytes, 0);
        // The name kept in the collection is written into the record before it goes into the
        // library.
        setRecordName(r, s.name);
        records.push_back(r);
    }
    if (!writeLibraryFile(path, records)) {
        err << "quillon-cli: cannot write " << path << "\n";
        return kExitRefused;
    }
    out << "wrote " << path << " (" << records.size() << " " << what << ")\n";
    return kExitOk;
}

int exportLibrary(Collection& c, const CliOptions& o, std::ostream& out, std::ostream& err) {
    const std::string& path = o.positional[2];
    // The extension is lowercased first, so "BANK.1PL" is accepted as a program library.
    const std::string ext = lowercase(fs::path(path).extension().string());
    if (ext != ".1pl" && ext != ".1cl") {
        err << "quillon-cli: " << path
            << ": the collection exports a .1pl (programs) or .1cl (combinations)\n";
        return kExitBadInput;
    }
    // An optional fourth word filters by text; the extension then overrides any kind chosen by
    // option, so a .1pl never receives combinations.
    SoundFilter filter = filterOf(o, o.positional.size() > 3 ? o.positional[3] : std::string());
    filter.kind = ext == ".1pl" ? SoundKind::Program : SoundKind::Combi;
    const auto sounds = found(c, filter);
    return ext == ".1pl" ? exportAs<ProgramRecord>(c, sounds, path, "programs", out, err)
                         : exportAs<CombiRecord>(c, sounds, path, "combinations", out, err);
}

} // namespace collection_verbs

int collectionCommand(const CliOptions& o, std::ostream& out, std::ostream& err, const CliContext& context) {
    using namespace collection_verbs;
    const auto& p = o.positional;
    const std::string verb = p.size() > 1 ? p[1] : std::string();
    // Word counts are checked for each verb before the database is opened, so a usage error never
    // touches the collection; "collection stats" is two words, "collection tag FILE t1" four.
    const bool usable = (verb == "add" && p.size() >= 3) || (verb == "find" && p.size() == 3) ||
                        (verb == "similar" && p.size() == 3) || (verb == "stats" && p.size() == 2) ||
                        (verb == "tag" && p.size() >= 4) ||
                        (verb == "export" && (p.size() == 3 || p.size() == 4));
    if (!usable) {
        err << kCliUsage;
        return kExitBadInput;
    }
    const auto collection = openCollection(o, err);
    if (!collection)
        return kExitRefused;
    if (verb == "add")
        return add(*collection, std::vector<std::string>(p.begin() + 2, p.end()), out, err, context);
    if (verb == "find")
        return find(*collection, o, out);
    if (verb == "similar")
        return similar(*collection, o, out, err);
    if (verb == "stats")
        return stats(*collection, out);
    if (verb == "tag")
        return tag(*collection, o, out, err);
    // Only export can remain here, as every other verb has returned and the usability check
    // rejects unknown ones.
    return exportLibrary(*collection, o, out, err);
}

} // namespace quillon
