// SPDX-License-Identifier: GPL-3.0-or-later
#include "collection/collection.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "collection/sound_category.h"
#include "collection/sound_features.h"
#include "collection/sqlite.h"
#include "files/dump_file.h"
#include "files/file_io.h"
#include "generate/combi_breeding.h"
#include "generate/program_breeding.h"
#include "library/library_records.h"
#include "model/effect_parameters.h"
#include "model/program_parameters.h"

namespace quillon {

namespace fs = std::filesystem;

namespace {

// Each step brings the schema from the version before it to its own (the first from none to 1). A step,
// once released, never changes: a new version adds a step.
constexpr const char* kMigrations[] = {
    R"(
    CREATE TABLE sources(
        id INTEGER PRIMARY KEY,
        path TEXT NOT NULL UNIQUE,
        size INTEGER,                  -- NULL for a received memory, which is no file
        mtime INTEGER,
        state INTEGER NOT NULL DEFAULT 0,
        reason TEXT);
    CREATE TABLE sounds(
        id INTEGER PRIMARY KEY,
        kind INTEGER NOT NULL,
        hash INTEGER NOT NULL,
        bytes BLOB NOT NULL,
        name TEXT NOT NULL,
        proposed TEXT NOT NULL DEFAULT '',
        category TEXT,                 -- set by hand; NULL: the proposed one
        favourite INTEGER NOT NULL DEFAULT 0,
        rating INTEGER NOT NULL DEFAULT 0,
        note TEXT NOT NULL DEFAULT '',
        mode INTEGER NOT NULL,
        multisound INTEGER NOT NULL,
        fxtype INTEGER NOT NULL);
    CREATE INDEX sounds_by_hash ON sounds(hash);
    CREATE TABLE places(
        source INTEGER NOT NULL REFERENCES sources(id),
        kind INTEGER NOT NULL,
        position INTEGER NOT NULL,
        sound INTEGER NOT NULL REFERENCES sounds(id),
        name TEXT NOT NULL,
        PRIMARY KEY(source, kind, position)) WITHOUT ROWID;
    CREATE INDEX places_by_sound ON places(sound);
    CREATE TABLE tags(
        sound INTEGER NOT NULL REFERENCES sounds(id),
        tag TEXT NOT NULL,
        PRIMARY KEY(sound, tag)) WITHOUT ROWID;
    )",
};
// The schema version is the number of steps, so adding a step raises it by one.
constexpr int kSchemaVersion = static_cast<int>(std::size(kMigrations));

// The value kept in sources.state; kRead is 0, the column's default, and the value the stats query
// counts.
enum SourceState { kRead = 0, kGone = 1, kRefused = 2 };

// A database written by a later version: it is the user's, and left alone.
struct NewerSchema {
    // Thrown by migrate and caught in Collection::open, which then leaves the file untouched.
    int version;
};

// The largest file a scan reads: a library of half a million programs. Larger files are no 01W data.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{96} << 20;
// A scan commits what it has at a file boundary this often, so that a killed scan loses little and
// another program sees its progress.
constexpr auto kCommitEvery = std::chrono::seconds(1);

// Files whose extension the instrument's data comes in; a folder scan reads these and no others.
bool soundFileExtension(const fs::path& path) {
    // Compared after lowercasing the extension, so ".SYX" counts as well.
    static const char* const kExtensions[] = {".01w", ".01b", ".01a", ".1pb", ".1cb", ".1pl",
                                              ".1cl", ".syx", ".cop", ".01p", ".01c"};
    const std::string ext = lowercase(path.extension().string());
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                       [&](const char* e) { return ext == e; });
}

// The raw tick count of the file clock; a scan only compares it for equality with what an earlier
// scan stored, so its unit and epoch do not matter.
std::int64_t timeOf(const fs::path& path, std::error_code& ec) {
    return static_cast<std::int64_t>(fs::last_write_time(path, ec).time_since_epoch().count());
}

// The name as stored: the record's bytes without the padding.
std::string storedName(ByteView record) {
    // Only the first kNameSize bytes are read, and trailing spaces are cut: a name of all spaces
    // gives npos + 1 = 0 and an empty name.
    std::string name(record.begin(), record.begin() + kNameSize);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

// Copies at most a record's size: a shorter blob leaves the rest zero from value-initialization,
// and a longer one is cut off.
template <typename Record> Record recordOf(ByteView bytes) {
    Record r{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), r.size()), r.begin());
    return r;
}

std::uint64_t hashOf(SoundKind kind, ByteView bytes) {
    return kind == SoundKind::Program ? soundHash(recordOf<ProgramRecord>(bytes))
                                      : soundHash(recordOf<CombiRecord>(bytes));
}

// Sizes must match exactly, so a blob that recordOf would pad or cut never counts as the same
// sound.
bool sameSoundBytes(SoundKind kind, ByteView a, ByteView b) {
    const std::size_t size = kind == SoundKind::Program ? kProgramSize : kCombiSize;
    if (a.size() != size || b.size() != size)
        return false;
    return kind == SoundKind::Program ? sameSound(recordOf<ProgramRecord>(a), recordOf<ProgramRecord>(b))
                                      : sameSound(recordOf<CombiRecord>(a), recordOf<CombiRecord>(b));
}

// SQLite integers are signed 64-bit, so a hash above 2^63 is stored as a negative number; the Scan
// constructor casts it back to unsigned, which gives the same hash.
std::int64_t asStored(std::uint64_t hash) {
    return static_cast<std::int64_t>(hash);
}

// The version table is created when missing, so the query does not fail on a new file.
int schemaVersion(sql::Database& db) {
    db.exec("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
    return static_cast<int>(db.scalar("SELECT max(version) FROM schema_version"));
}

// Each step runs in its own transaction together with its version row, so a failure leaves the
// database at the last step completed. From version 0 with one step: kMigrations[0] runs, then
// version 1 is written.
void migrate(sql::Database& db) {
    int version = schemaVersion(db);
    if (version > kSchemaVersion)
        throw NewerSchema{version};
    for (; version < kSchemaVersion; ++version) {
        sql::Transaction t(db);
        db.exec(kMigrations[version]);
        // Deleting before inserting keeps the table at a single row.
        db.exec("DELETE FROM schema_version; INSERT INTO schema_version VALUES(" +
                std::to_string(version + 1) + ")");
        t.commit();
    }
}

// Order matters: setting the journal mode is the first read, so a file that is no database throws
// here; then the integrity check, then the sync level, then migration. It throws sql::Error for
// damage and NewerSchema for a later version.
std::unique_ptr<sql::Database> openChecked(const fs::path& path) {
    auto db = std::make_unique<sql::Database>(path);
    // A file that is no database fails here, on its first read.
    db->exec("PRAGMA journal_mode=WAL");
    {
        sql::Statement check = db->prepare("PRAGMA quick_check");
        // quick_check gives the single row "ok" when it finds nothing; otherwise the first problem
        // it reports becomes the error.
        if (check.step() && check.text(0) != "ok")
            throw sql::Error(0, "its integrity check found: " + check.text(0));
    }
    // In WAL mode NORMAL loses no committed scan on a crash of the program, only on one of the machine.
    db->exec("PRAGMA synchronous=NORMAL");
    migrate(*db);
    return db;
}

// What a damaged database still gives: the files it had read, the memories it had received, and what the
// user said of its sounds.
struct Salvage {
    // One place of a received memory, with the sound's bytes, since received memories cannot be
    // read again from a file.
    struct Memory {
        std::string source;
        SoundKind kind;
        std::size_t position;
        std::string name;
        Bytes bytes;
    };
    // A sound the user remarked on, kept with its bytes, because sound ids in the new database
    // differ from those in the damaged one.
    struct Remarks {
        SoundKind kind;
        Bytes bytes;
        std::string name;
        bool favourite;
        int rating;
        std::string note;
        std::optional<std::string> category;
        std::vector<std::string> tags;
    };
    std::vector<fs::path> files;
    std::vector<Memory> memories;
    std::vector<Remarks> remarks;
    // These tell "read and found nothing" apart from "could not be read", for the message
    // Collection::open builds.
    bool sourcesRead = false;
    bool remarksRead = false;
};

// Reads the sources and the remarks in separate tries, so that damage in one part still lets the
// other be carried over.
Salvage salvage(const fs::path& bad) {
    Salvage s;
    std::unique_ptr<sql::Database> db;
    try {
        // Read and write, so that the pages its write-ahead log still holds are read too.
        db = std::make_unique<sql::Database>(bad);
    } catch (const sql::Error&) {
        // A file that cannot even be opened gives an empty salvage with both flags false.
        return s;
    }
    try {
        // A non-NULL size marks a real file; received memories are stored with a NULL size.
        sql::Statement files = db->prepare("SELECT path FROM sources WHERE size IS NOT NULL ORDER BY id");
        while (files.step())
            s.files.emplace_back(files.text(0));
        sql::Statement memories = db->prepare(
            "SELECT s.path, p.kind, p.position, p.name, o.bytes FROM places p JOIN sources s ON s.id = "
            "p.source "
            "JOIN sounds o ON o.id = p.sound WHERE s.size IS NULL ORDER BY s.id, p.kind, p.position");
        while (memories.step()) {
            const ByteView b = memories.blob(4);
            s.memories.push_back({memories.text(0), static_cast<SoundKind>(memories.integer(1)),
                                  static_cast<std::size_t>(memories.integer(2)), memories.text(3),
                                  Bytes(b.begin(), b.end())});
        }
        s.sourcesRead = true;
    } catch (const sql::Error&) {
        // Partial lists are dropped, so the rebuild never works from half a list; sourcesRead
        // stays false.
        s.files.clear();
        s.memories.clear();
    }
    try {
        // Tags are gathered first, by old sound id, and joined to each remarked sound below.
        std::unordered_map<std::int64_t, std::vector<std::string>> tags;
        sql::Statement t = db->prepare("SELECT sound, tag FROM tags");
        while (t.step())
            tags[t.integer(0)].push_back(t.text(1));
        // Only sounds that carry some remark of the user's: a favourite mark, a rating, a note, a
        // category set by hand, or a tag.
        sql::Statement r = db->prepare(
            "SELECT id, kind, bytes, name, favourite, rating, note, category FROM sounds WHERE favourite != "
            "0 OR "
            "rating != 0 OR note != '' OR category IS NOT NULL OR id IN (SELECT sound FROM tags)");
        while (r.step()) {
            const ByteView b = r.blob(2);
            std::optional<std::string> category;
            if (!r.isNull(7))
                category = r.text(7);
            s.remarks.push_back({static_cast<SoundKind>(r.integer(1)), Bytes(b.begin(), b.end()), r.text(3),
                                 r.integer(4) != 0, static_cast<int>(r.integer(5)), r.text(6), category,
                                 std::move(tags[r.integer(0)])});
        }
        s.remarksRead = true;
    } catch (const sql::Error&) {
        s.remarks.clear();
    }
    return s;
}

// Where a damaged database is put: beside it, under a name no earlier one took.
fs::path setAsideName(const fs::path& path) {
    // Tries "NAME.bad", then "NAME.bad2", "NAME.bad3" and so on, until a name is free.
    fs::path bad = path.string() + ".bad";
    for (int n = 2; fs::exists(bad); ++n)
        bad = path.string() + ".bad" + std::to_string(n);
    return bad;
}

bool setAside(const fs::path& path, const fs::path& bad) {
    std::error_code ec;
    // When the database itself cannot be renamed, nothing is moved and the caller reports failure.
    fs::rename(path, bad, ec);
    if (ec)
        return false;
    // The write-ahead log holds committed pages not yet in the file: it goes with it. The shared-memory
    // index is rebuilt from the log.
    fs::rename(path.string() + "-wal", bad.string() + "-wal", ec);
    // Errors in moving the log or removing the index are not reported; the return value depends
    // only on the database's own rename.
    fs::remove(path.string() + "-shm", ec);
    return true;
}

} // namespace

// The source path of a received memory; receiving again with the same `when` reaches the same
// source row, whose places memory() then replaces kind by kind.
std::string receivedSourceName(const std::string& when) {
    return "01W memory, received " + when;
}

// One scan: the sources and sounds known when it began, the statements it reuses for every record, and the
// transaction it writes in.
class Collection::Scan {
public:
    // Prepares every statement once, loads all known sources and sound hashes into memory, and
    // opens the first transaction; every write of the scan goes through these.
    Scan(sql::Database& db, const ScanHooks& hooks, ScanResult& result)
        : m_db(db), m_hooks(hooks), m_result(result),
          m_insertSource(
              db.prepare("INSERT INTO sources(path, size, mtime, state, reason) VALUES(?, ?, ?, ?, ?)")),
          m_updateSource(
              db.prepare("UPDATE sources SET size = ?, mtime = ?, state = ?, reason = ? WHERE id = ?")),
          m_markGone(db.prepare("UPDATE sources SET state = 1 WHERE id = ?")),
          m_countPlaces(db.prepare("SELECT count(*) FROM places WHERE source = ?")),
          m_deletePlaces(db.prepare("DELETE FROM places WHERE source = ?")),
          m_deletePlacesOfKind(db.prepare("DELETE FROM places WHERE source = ? AND kind = ?")),
          m_insertPlace(db.prepare("INSERT OR REPLACE INTO places(source, kind, position, sound, name) "
                                   "VALUES(?, ?, ?, ?, ?)")),
          m_soundBytes(db.prepare("SELECT kind, bytes FROM sounds WHERE id = ?")),
          m_insertSound(
              db.prepare("INSERT INTO sounds(kind, hash, bytes, name, proposed, mode, multisound, fxtype) "
                         "VALUES(?, ?, ?, ?, ?, ?, ?, ?)")) {
        // A missing size or time, as for a received memory, is taken as 0 by integer(); each
        // source starts as not yet seen in this scan.
        sql::Statement sources = db.prepare("SELECT id, path, size, mtime, state FROM sources");
        while (sources.step())
            m_sources.emplace(sources.text(1),
                              Known{sources.integer(0), sources.integer(2), sources.integer(3),
                                    static_cast<int>(sources.integer(4)), false});
        sql::Statement sounds = db.prepare("SELECT id, hash FROM sounds");
        while (sounds.step())
            m_sounds.emplace(static_cast<std::uint64_t>(sounds.integer(1)), sounds.integer(0));
        begin();
    }

    bool stopped() const { return m_stopped; }

    // Paths are made absolute and normalized, so the same file named in different ways maps to one
    // source. A folder marks its vanished files as gone only after a scan that was not stopped,
    // since a stopped scan has not met every file.
    void named(const fs::path& given) {
        const fs::path path = fs::absolute(given).lexically_normal();
        std::error_code ec;
        const auto status = fs::status(path, ec);
        if (fs::is_directory(status)) {
            folder(path);
            if (!m_stopped)
                markGoneUnder(path);
        } else if (fs::exists(status)) {
            file(path);
        } else if (const auto it = m_sources.find(path.string()); it != m_sources.end()) {
            markGone(it->second);
        } else {
            m_result.refused.push_back({given.string(), "no such file or folder"});
        }
    }

    // Cancellation is checked before each file, so a cancelled scan stops at a file boundary. A
    // file whose size and time match what was stored, and whose source is not marked gone, counts
    // as unchanged without being read; this includes a file that was refused before.
    void file(const fs::path& path) {
        if (m_hooks.cancelled && m_hooks.cancelled()) {
            m_stopped = m_result.cancelled = true;
            return;
        }
        ++m_progress.filesSeen;
        m_progress.current = path.string();
        if (m_hooks.progress)
            m_hooks.progress(m_progress);
        std::error_code sizeError, timeError;
        // On error file_size returns the all-ones value, which becomes -1 here; sizeError keeps
        // that value from being used.
        const auto size = static_cast<std::int64_t>(fs::file_size(path, sizeError));
        const std::int64_t time = timeOf(path, timeError);
        const auto known = m_sources.find(path.string());
        if (known != m_sources.end()) {
            known->second.seen = true;
            if (!sizeError && !timeError && known->second.size == size && known->second.mtime == time &&
                known->second.state != kGone) {
                ++m_result.filesUnchanged;
                return;
            }
        }
        // Not read when its size is unknown; readWholeFile is given the size limit.
        const auto bytes = sizeError ? std::nullopt : readWholeFile(path, kMaxFileSize);
        if (!bytes) {
            m_result.refused.push_back(
                {path.string(), !sizeError && static_cast<std::uintmax_t>(size) > kMaxFileSize
                                    ? "too large for a file of 01W data"
                                    : "cannot be read"});
            return;
        }
        const std::string ext = path.extension().string();
        const RecognizedFile recognized = recognizeDumpFile(*bytes, ext);
        if (recognized.kind == DumpFileKind::Unknown) {
            m_result.refused.push_back({path.string(), recognized.reason});
            // Remembered with its size and time, so that it is not read again until it changes.
            const std::int64_t id = source(path.string(), size, time, kRefused, recognized.reason);
            // A file that once held sounds and is now unrecognized keeps no places, so its old
            // sounds no longer count it.
            m_deletePlaces.bind(1, id).run();
            commitNow();
            return;
        }
        const auto contents = readDumpFile(*bytes, ext);
        const std::int64_t id = source(path.string(), size, time, kRead, {});
        // The old places go before the new ones are written, so a file that shrank leaves no
        // positions past its new end.
        m_deletePlaces.bind(1, id).run();
        places(id, contents->programs, contents->combis);
        ++m_result.filesRead;
        commitNow();
    }

    // Writes within the scan's transaction without commitNow; the caller's finish commits it.
    void memory(const std::string& name, std::span<const ProgramRecord> programs,
                std::span<const CombiRecord> combis) {
        const std::int64_t id = source(name, std::nullopt, std::nullopt, kRead, {});
        // The instrument sends programs and combinations in dumps of their own, which may arrive within the
        // same second: each replaces only its own kind.
        if (!programs.empty())
            m_deletePlacesOfKind.bind(1, id).bind(2, static_cast<int>(SoundKind::Program)).run();
        if (!combis.empty())
            m_deletePlacesOfKind.bind(1, id).bind(2, static_cast<int>(SoundKind::Combi)).run();
        places(id, programs, combis);
        ++m_result.filesRead;
    }

    // One place of a record carried over from a damaged database.
    void place(const std::string& name, SoundKind kind, std::size_t position, const std::string& placeName,
               ByteView bytes) {
        // Each call goes through source(), so the first call for a memory name creates its source
        // and later calls update it.
        const std::int64_t source = this->source(name, std::nullopt, std::nullopt, kRead, {});
        const std::int64_t sound = soundFor(kind, bytes, placeName);
        m_insertPlace.bind(1, source)
            .bind(2, static_cast<int>(kind))
            .bind(3, static_cast<std::int64_t>(position));
        m_insertPlace.bind(4, sound).bind(5, placeName).run();
    }

    // The sound of these bytes, added when the collection does not hold it yet.
    std::int64_t soundFor(SoundKind kind, ByteView bytes, const std::string& name) {
        const std::uint64_t hash = hashOf(kind, bytes);
        const auto [first, last] = m_sounds.equal_range(hash);
        for (auto it = first; it != last; ++it) {
            m_soundBytes.bind(1, it->second);
            const bool same = m_soundBytes.step() && m_soundBytes.integer(0) == static_cast<int>(kind) &&
                              sameSoundBytes(kind, m_soundBytes.blob(1), bytes);
            // Reset so the statement can be bound again for the next candidate.
            m_soundBytes.reset();
            if (same)
                return it->second;
        }
        std::string proposed;
        int mode = -1, multisound = -1;
        EffectsBlock effects;
        if (kind == SoundKind::Program) {
            const auto p = recordOf<ProgramRecord>(bytes);
            proposed = proposeCategory(p);
            mode = shownValue(p, -1, 0);
            multisound = multisoundOf(p, 0).number;
            effects = programEffects(p);
        } else {
            const auto c = recordOf<CombiRecord>(bytes);
            proposed = proposeCategory(c);
            effects = combiEffects(c);
        }
        m_insertSound.bind(1, static_cast<int>(kind)).bind(2, asStored(hash)).bind(3, bytes).bind(4, name);
        m_insertSound.bind(5, proposed).bind(6, mode).bind(7, multisound);
        // Only the type of the first effect slot is stored.
        m_insertSound.bind(8, readEffectsBlock(effects).fx[0].type).run();
        const std::int64_t id = m_db.lastInsertId();
        // Added to the map, so that a later record in the same scan finds this sound without
        // querying the database.
        m_sounds.emplace(hash, id);
        ++m_result.newSounds;
        return id;
    }

    // Commits the open transaction and ends it.
    void finish() {
        m_transaction->commit();
        m_transaction.reset();
    }

private:
    // The stored state of a source; `seen` marks sources met by this scan, which markGoneUnder
    // skips.
    struct Known {
        std::int64_t id, size, mtime;
        int state;
        bool seen;
    };

    void begin() {
        m_transaction.emplace(m_db);
        m_lastCommit = std::chrono::steady_clock::now();
    }

    // Commits at most once a second: 300 small files read within one second share one transaction.
    void commitNow() {
        if (std::chrono::steady_clock::now() - m_lastCommit < kCommitEvery)
            return;
        finish();
        begin();
    }

    // Inserts or updates the source row. Memories pass no size or time, which are stored as NULL
    // and cached as 0; an empty reason is stored as NULL. A new source is cached as already seen.
    std::int64_t source(const std::string& path, std::optional<std::int64_t> size,
                        std::optional<std::int64_t> time, int state, const std::string& reason) {
        const auto bindRest = [&](sql::Statement& s, int first) {
            size ? s.bind(first, *size) : s.bindNull(first);
            time ? s.bind(first + 1, *time) : s.bindNull(first + 1);
            s.bind(first + 2, state);
            reason.empty() ? s.bindNull(first + 3) : s.bind(first + 3, reason);
        };
        auto it = m_sources.find(path);
        if (it != m_sources.end()) {
            bindRest(m_updateSource, 1);
            m_updateSource.bind(5, it->second.id).run();
        } else {
            m_insertSource.bind(1, path);
            bindRest(m_insertSource, 2);
            m_insertSource.run();
            it = m_sources.emplace(path, Known{m_db.lastInsertId(), 0, 0, 0, true}).first;
        }
        it->second.size = size.value_or(0);
        it->second.mtime = time.value_or(0);
        it->second.state = state;
        return it->second.id;
    }

    // A position is the record's index within its own kind, from 0; INSERT OR REPLACE keyed on
    // source, kind and position overwrites an existing row there.
    void places(std::int64_t source, std::span<const ProgramRecord> programs,
                std::span<const CombiRecord> combis) {
        const auto add = [&](SoundKind kind, std::size_t position, ByteView bytes) {
            const std::string name = storedName(bytes);
            const std::int64_t sound = soundFor(kind, bytes, name);
            m_insertPlace.bind(1, source).bind(2, static_cast<int>(kind));
            m_insertPlace.bind(3, static_cast<std::int64_t>(position)).bind(4, sound).bind(5, name).run();
        };
        for (std::size_t i = 0; i < programs.size(); ++i)
            add(SoundKind::Program, i, programs[i]);
        for (std::size_t i = 0; i < combis.size(); ++i)
            add(SoundKind::Combi, i, combis[i]);
        m_result.programs += programs.size();
        m_result.combis += combis.size();
    }

    // Lists the whole folder first: when listing fails partway, the folder is refused and none of
    // its files are read. Only files with a known extension are read here, whereas a file named
    // directly is read whatever its extension.
    void folder(const fs::path& path) {
        std::vector<fs::directory_entry> entries;
        std::error_code ec;
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
            entries.push_back(*it);
        if (ec) {
            m_result.refused.push_back({path.string(), "the folder cannot be read: " + ec.message()});
            return;
        }
        // In name order, so that the first place of a sound does not depend on the file system.
        std::sort(entries.begin(), entries.end());
        for (const fs::directory_entry& e : entries) {
            if (m_stopped)
                return;
            std::error_code kindError;
            // Links to files and folders are both skipped, which also keeps a link to a parent
            // folder from recursing without end.
            if (e.is_symlink(kindError))
                continue;
            if (e.is_directory(kindError))
                folder(e.path());
            else if (e.is_regular_file(kindError) && soundFileExtension(e.path()))
                file(e.path());
        }
    }

    // The places themselves are kept; only the source's state changes, and their count goes into
    // the result. A source already gone is not counted twice.
    void markGone(Known& known) {
        if (known.state == kGone)
            return;
        m_countPlaces.bind(1, known.id);
        m_countPlaces.step();
        m_result.placesGone += static_cast<std::size_t>(m_countPlaces.integer(0));
        m_countPlaces.reset();
        m_markGone.bind(1, known.id).run();
        known.state = kGone;
    }

    // Sources in the folder tree that this scan did not meet are gone, once the file is truly missing.
    void markGoneUnder(const fs::path& root) {
        // The trailing separator keeps "/a/b" from matching sources under "/a/bc".
        const std::string prefix = (root / "").string();
        for (auto& [path, known] : m_sources) {
            std::error_code ec;
            // A source counts as gone only when the existence check succeeds and says no; a path
            // that cannot be checked is left as it is.
            if (!known.seen && path.rfind(prefix, 0) == 0 && !fs::exists(path, ec) && !ec)
                markGone(known);
        }
    }

    sql::Database& m_db;
    const ScanHooks& m_hooks;
    ScanResult& m_result;
    sql::Statement m_insertSource, m_updateSource, m_markGone, m_countPlaces, m_deletePlaces,
        m_deletePlacesOfKind, m_insertPlace, m_soundBytes, m_insertSound;
    std::unordered_map<std::string, Known> m_sources;
    // A multimap, because distinct sounds may share a hash.
    std::unordered_multimap<std::uint64_t, std::int64_t> m_sounds;
    // Optional, so that commitNow can end one transaction and begin the next.
    std::optional<sql::Transaction> m_transaction;
    std::chrono::steady_clock::time_point m_lastCommit;
    ScanProgress m_progress;
    bool m_stopped = false;
};

Collection::Collection(fs::path path, std::unique_ptr<sql::Database> db)
    : m_path(std::move(path)), m_db(std::move(db)) {}

Collection::~Collection() = default;

// Errors creating the parent folder are ignored; opening then fails and is handled below. A later
// schema is refused untouched. A damaged file is set aside, salvaged, replaced by a new database,
// and given back its memories and remarks before its files are scanned again.
Collection::Opened Collection::open(const fs::path& path) {
    std::error_code ec;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ec);
    std::string problem;
    try {
        return {std::unique_ptr<Collection>(new Collection(path, openChecked(path))), {}};
    } catch (const NewerSchema& newer) {
        return {nullptr, "The collection " + path.string() +
                             " was made by a later version of Quillon (schema " +
                             std::to_string(newer.version) + "); it is left as it is."};
    } catch (const sql::Error& e) {
        problem = e.what();
    }
    const fs::path bad = setAsideName(path);
    if (!setAside(path, bad))
        return {nullptr, "The collection " + path.string() + " cannot be used (" + problem +
                             ") and cannot be set aside."};
    // Salvaged from the set-aside copy, which carries its write-ahead log with it.
    const Salvage saved = salvage(bad);
    std::unique_ptr<Collection> collection;
    try {
        collection.reset(new Collection(path, openChecked(path)));
    } catch (const sql::Error& e) {
        return {nullptr, "The collection " + path.string() + " cannot be created: " + e.what()};
    } catch (const NewerSchema&) {
        return {nullptr, "The collection " + path.string() + " cannot be created."};
    }
    std::string message = "The collection " + path.string() + " could not be used (" + problem +
                          "); it was set aside as " + bad.string() + " and rebuilt";
    try {
        // The carry-over runs in one Scan transaction; memories come first, so that remarks on
        // their sounds find those sounds already added.
        ScanResult ignored;
        const ScanHooks none;
        Scan scan(*collection->m_db, none, ignored);
        for (const auto& m : saved.memories)
            scan.place(m.source, m.kind, m.position, m.name, m.bytes);
        for (const auto& r : saved.remarks) {
            // soundFor adds the sound when no memory held it; the rescan of files below then finds
            // the same bytes and reuses this id, so the remarks stay with the sound.
            const std::int64_t id = scan.soundFor(r.kind, r.bytes, r.name);
            sql::Statement set = collection->m_db->prepare(
                "UPDATE sounds SET favourite = ?, rating = ?, note = ?, category = ? WHERE id = ?");
            set.bind(1, r.favourite ? 1 : 0).bind(2, r.rating).bind(3, r.note);
            r.category ? set.bind(4, *r.category) : set.bindNull(4);
            set.bind(5, id).run();
            sql::Statement tag =
                collection->m_db->prepare("INSERT OR IGNORE INTO tags(sound, tag) VALUES(?, ?)");
            for (const std::string& t : r.tags)
                tag.bind(1, id).bind(2, t).run();
        }
        scan.finish();
    } catch (const sql::Error& e) {
        message += "; carrying over what it held failed: " + std::string(e.what());
    }
    // Files are scanned again after the carry-over; add catches its own database errors and keeps
    // them in m_error.
    const ScanResult rescan = collection->add(saved.files);
    message += " from " + std::to_string(saved.files.size()) + " files (" + std::to_string(rescan.filesRead) +
               " read again)";
    if (!saved.memories.empty())
        message += " and its received memories";
    if (!saved.sourcesRead)
        message += "; the list of files it had read could not be read back";
    message += saved.remarksRead
                   ? "; the favourites, ratings, tags, notes and categories of " +
                         std::to_string(saved.remarks.size()) + " sounds were carried over"
                   : "; its favourites, ratings, tags, notes and categories could not be read back";
    message += ".";
    return {std::move(collection), message};
}

// A single Scan over all the paths; on cancellation it stops before the next path and still
// commits what it read. On a database error the result keeps the counts made so far, and the
// message is kept in both the result and m_error.
ScanResult Collection::add(const std::vector<fs::path>& paths, const ScanHooks& hooks) {
    ScanResult result;
    try {
        Scan scan(*m_db, hooks, result);
        for (const fs::path& p : paths) {
            if (scan.stopped())
                break;
            scan.named(p);
        }
        scan.finish();
    } catch (const sql::Error& e) {
        result.error = m_error = e.what();
    }
    return result;
}

// Stores one received dump as a source named after `when`, without cancellation or progress hooks.
ScanResult Collection::addReceived(const std::string& when, std::span<const ProgramRecord> programs,
                                   std::span<const CombiRecord> combis) {
    ScanResult result;
    try {
        const ScanHooks none;
        Scan scan(*m_db, none, result);
        scan.memory(receivedSourceName(when), programs, combis);
        scan.finish();
    } catch (const sql::Error& e) {
        result.error = m_error = e.what();
    }
    return result;
}

// Sounds are counted by kind, however many places they have; places are counted only where the
// source's state is kRead.
CollectionStats Collection::stats() {
    CollectionStats s;
    try {
        sql::Statement kinds = m_db->prepare("SELECT kind, count(*) FROM sounds GROUP BY kind");
        while (kinds.step())
            (kinds.integer(0) == static_cast<int>(SoundKind::Program) ? s.programs : s.combis) =
                static_cast<std::size_t>(kinds.integer(1));
        s.places = static_cast<std::size_t>(m_db->scalar(
            "SELECT count(*) FROM places p JOIN sources s ON s.id = p.source WHERE s.state = 0"));
    } catch (const sql::Error& e) {
        m_error = e.what();
    }
    return s;
}

// Builds every entry from four queries joined in memory by sound id. The first place, and the name
// shown, come from the first place found in an existing file when there is one, otherwise from the
// first place found at all.
std::vector<SoundEntry> Collection::sounds(WithFeatures features) {
    std::vector<SoundEntry> entries;
    try {
        std::unordered_map<std::int64_t, std::size_t> at;
        sql::Statement s =
            m_db->prepare("SELECT id, kind, name, proposed, category, favourite, rating, note, mode, "
                          "multisound, fxtype, bytes FROM sounds ORDER BY id");
        while (s.step()) {
            SoundEntry e;
            e.id = s.integer(0);
            e.kind = static_cast<SoundKind>(s.integer(1));
            e.name = s.text(2);
            e.categoryByHand = !s.isNull(4);
            // A category set by hand wins; when that column is NULL the proposed one is shown.
            e.category = s.text(e.categoryByHand ? 4 : 3);
            e.favourite = s.integer(5) != 0;
            e.rating = static_cast<int>(s.integer(6));
            e.note = s.text(7);
            e.oscillatorMode = static_cast<int>(s.integer(8));
            e.multisound = static_cast<int>(s.integer(9));
            e.effectType = static_cast<int>(s.integer(10));
            // Worked out here rather than kept: they would double the database's size.
            const ByteView b = s.blob(11);
            if (features == WithFeatures::Yes)
                e.features = e.kind == SoundKind::Program ? programFeatures(recordOf<ProgramRecord>(b))
                                                          : combiFeatures(recordOf<CombiRecord>(b));
            at.emplace(e.id, entries.size());
            entries.push_back(std::move(e));
        }
        std::unordered_map<std::int64_t, std::pair<std::string, bool>> sources;
        sql::Statement src = m_db->prepare("SELECT id, path, state FROM sources");
        while (src.step())
            sources.emplace(src.integer(0), std::pair{src.text(1), src.integer(2) == kRead});
        // In the order the places were found, so the first met is the first place; one whose file is there
        // comes before one whose file is gone.
        std::vector<bool> firstIsThere(entries.size(), false);
        std::vector<std::string> names(entries.size());
        sql::Statement p =
            m_db->prepare("SELECT sound, source, position, name FROM places ORDER BY source, kind, position");
        while (p.step()) {
            const auto found = at.find(p.integer(0));
            const auto source = sources.find(p.integer(1));
            if (found == at.end() || source == sources.end())
                continue;
            SoundEntry& e = entries[found->second];
            const bool there = source->second.second;
            if (e.placeCount++ == 0 || (there && !firstIsThere[found->second])) {
                e.firstSource = source->second.first;
                e.firstPosition = static_cast<std::size_t>(p.integer(2));
                e.name = p.text(3);
                firstIsThere[found->second] = there;
            }
            std::string& all = names[found->second];
            const std::string name = p.text(3);
            // A place name is added only when it does not already occur in the text gathered so
            // far, so names repeated across files are listed once.
            if (all.find(name) == std::string::npos)
                all += name + "\n";
        }
        sql::Statement t = m_db->prepare("SELECT sound, tag FROM tags ORDER BY sound, tag");
        while (t.step())
            if (const auto found = at.find(t.integer(0)); found != at.end())
                entries[found->second].tags.push_back(t.text(1));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            SoundEntry& e = entries[i];
            // The search text holds the name, each distinct place name, the tags and the note,
            // separated by newlines, with every byte case-folded.
            std::string text = e.name + "\n" + names[i];
            for (const std::string& tag : e.tags)
                text += tag + "\n";
            text += e.note;
            std::transform(text.begin(), text.end(), text.begin(),
                           [](char c) { return static_cast<char>(foldCase(static_cast<Byte>(c))); });
            e.searchText = std::move(text);
        }
    } catch (const sql::Error& e) {
        m_error = e.what();
    }
    return entries;
}

// A place counts as gone whenever its source's state is not kRead, which includes refused sources.
std::vector<SoundPlace> Collection::places(std::int64_t sound) {
    std::vector<SoundPlace> list;
    try {
        sql::Statement p =
            m_db->prepare("SELECT s.path, p.position, p.name, s.state FROM places p JOIN sources s ON "
                          "s.id = p.source WHERE p.sound = ? ORDER BY p.source, p.kind, p.position");
        p.bind(1, sound);
        while (p.step())
            list.push_back(
                {p.text(0), static_cast<std::size_t>(p.integer(1)), p.text(2), p.integer(3) != kRead});
    } catch (const sql::Error& e) {
        m_error = e.what();
    }
    return list;
}

// Empty when no sound has that id or the query fails.
Bytes Collection::soundBytes(std::int64_t sound) {
    try {
        sql::Statement s = m_db->prepare("SELECT bytes FROM sounds WHERE id = ?");
        s.bind(1, sound);
        if (s.step()) {
            const ByteView b = s.blob(0);
            return Bytes(b.begin(), b.end());
        }
    } catch (const sql::Error& e) {
        m_error = e.what();
    }
    return {};
}

// Finds candidates by hash and kind, then compares the bytes; nothing when the collection does not
// hold the record or the query fails.
std::optional<std::int64_t> Collection::soundOf(SoundKind kind, ByteView record) {
    try {
        sql::Statement s = m_db->prepare("SELECT id, bytes FROM sounds WHERE hash = ? AND kind = ?");
        s.bind(1, asStored(hashOf(kind, record))).bind(2, static_cast<int>(kind));
        while (s.step())
            if (sameSoundBytes(kind, s.blob(1), record))
                return s.integer(0);
    } catch (const sql::Error& e) {
        m_error = e.what();
    }
    return std::nullopt;
}

namespace {

// Runs one change of a sound's remarks; false (with the reason kept) when the database refused it or no
// sound has that id.
template <typename Bind>
bool change(sql::Database& db, std::string& error, std::string_view statement, Bind bind) {
    try {
        sql::Statement s = db.prepare(statement);
        bind(s);
        s.run();
        return db.scalar("SELECT changes()") > 0;
    } catch (const sql::Error& e) {
        error = e.what();
        return false;
    }
}

} // namespace

bool Collection::setFavourite(std::int64_t sound, bool favourite) {
    return change(*m_db, m_error, "UPDATE sounds SET favourite = ? WHERE id = ?",
                  [&](sql::Statement& s) { s.bind(1, favourite ? 1 : 0).bind(2, sound); });
}

bool Collection::setRating(std::int64_t sound, int rating) {
    // Ratings are clamped to 0-5: 7 is stored as 5, and -1 as 0.
    return change(*m_db, m_error, "UPDATE sounds SET rating = ? WHERE id = ?",
                  [&](sql::Statement& s) { s.bind(1, std::clamp(rating, 0, 5)).bind(2, sound); });
}

bool Collection::setNote(std::int64_t sound, const std::string& note) {
    return change(*m_db, m_error, "UPDATE sounds SET note = ? WHERE id = ?",
                  [&](sql::Statement& s) { s.bind(1, note).bind(2, sound); });
}

bool Collection::setCategory(std::int64_t sound, const std::string& category) {
    return change(*m_db, m_error, "UPDATE sounds SET category = ? WHERE id = ?", [&](sql::Statement& s) {
        // An empty category is stored as NULL, which gives the sound its proposed category again.
        category.empty() ? s.bindNull(1) : s.bind(1, category);
        s.bind(2, sound);
    });
}

// The sound's existence is checked first, because INSERT OR IGNORE by itself would not tell. All
// the tags go in one transaction; tags the sound already has are ignored, and the result is true
// even when every tag was already there.
bool Collection::addTags(std::int64_t sound, const std::vector<std::string>& tags) {
    try {
        if (m_db->prepare("SELECT 1 FROM sounds WHERE id = ?").bind(1, sound).step() == false)
            return false;
        sql::Transaction t(*m_db);
        sql::Statement s = m_db->prepare("INSERT OR IGNORE INTO tags(sound, tag) VALUES(?, ?)");
        for (const std::string& tag : tags)
            s.bind(1, sound).bind(2, tag).run();
        t.commit();
        return true;
    } catch (const sql::Error& e) {
        m_error = e.what();
        return false;
    }
}

bool Collection::removeTag(std::int64_t sound, const std::string& tag) {
    return change(*m_db, m_error, "DELETE FROM tags WHERE sound = ? AND tag = ?",
                  [&](sql::Statement& s) { s.bind(1, sound).bind(2, tag); });
}

} // namespace quillon
