// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/records.h"

namespace quillon {

namespace sql {
class Database;
}

enum class SoundKind { Program = 0, Combi = 1 };

// How far a scan has come, for a progress line or bar.
struct ScanProgress {
    std::size_t filesSeen = 0; // files looked at so far, unchanged ones included
    std::string current;       // the file being read
};

struct ScanHooks {
    std::function<void(const ScanProgress&)> progress;
    // Asked between two files; true stops the scan, keeping what was read so far.
    std::function<bool()> cancelled;
};

// A file refused by a scan, and why, in words for the user.
struct RefusedFile {
    std::string path;
    std::string reason;
};

struct ScanResult {
    std::size_t filesRead = 0;
    std::size_t filesUnchanged = 0; // skipped: same size and time as when last read
    std::size_t programs = 0;       // records found in the files read, copies included
    std::size_t combis = 0;
    std::size_t newSounds = 0; // of those, sounds the collection did not hold
    std::size_t placesGone = 0;
    std::vector<RefusedFile> refused;
    bool cancelled = false;
    std::string error; // set when the database failed; what was committed before stays
};

struct CollectionStats {
    std::size_t programs = 0; // distinct sounds
    std::size_t combis = 0;
    std::size_t places = 0; // places in files that are still there
};

// One place a sound was found: a file (or a received memory) and its position and name there.
struct SoundPlace {
    std::string source;
    std::size_t position = 0;
    std::string name;
    bool gone = false; // the file is no longer there, or no longer holds this
};

// What the collection window and the searches show of a sound, read in one go.
struct SoundEntry {
    std::int64_t id = 0;
    SoundKind kind = SoundKind::Program;
    std::string name;     // at its first place
    std::string category; // set by hand, else proposed
    bool categoryByHand = false;
    bool favourite = false;
    int rating = 0; // 0-5
    std::string note;
    std::vector<std::string> tags;
    std::string firstSource; // the file of its first place, "" when it has none
    std::size_t firstPosition = 0;
    std::size_t placeCount = 0;
    std::string searchText;  // every name it was found under, its tags and note, in lower case
    int oscillatorMode = -1; // programs: 0 SINGLE, 1 DOUBLE, 2 DRUMS
    int multisound = -1;     // programs: oscillator 1's
    int effectType = -1;     // effect 1's type
    Bytes features;          // see sound_features.h; empty unless asked for
};

// The user's sound collection: one SQLite database holding each distinct sound once (two records are the
// same sound as the libraries' duplicate rule says), every place it was found, and what the user said of
// it. Source files are only ever read. Every call returns its result; a failure of the database is a text
// (error()), never an exception.
class Collection {
public:
    struct Opened {
        std::unique_ptr<Collection> collection; // empty when the database cannot be used at all
        std::string message;                    // for the user: a database set aside, or why it failed
    };
    // Opens the database at `path`, creating it and its folder when missing. One that cannot be opened or
    // fails its integrity check is renamed to `path` + ".bad" and built again: what can be read of it
    // (its sources, and the favourites, ratings, tags, notes and categories) is carried over and its
    // sources are read again.
    static Opened open(const std::filesystem::path& path);

    ~Collection();
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;

    // Reads files and folders (recursively; links are not followed). A folder gives only the files whose
    // extension is one the instrument's files use; a file named itself is always tried.
    ScanResult add(const std::vector<std::filesystem::path>& paths, const ScanHooks& hooks = {});
    // The instrument's banks as received: one source named "01W memory, received WHEN".
    ScanResult addReceived(const std::string& when, std::span<const ProgramRecord> programs,
                           std::span<const CombiRecord> combis);

    CollectionStats stats();
    // Every sound, with its places' names, tags and first place; ordered by id. The features for find
    // similar are worked out only when asked for.
    enum class WithFeatures { No, Yes };
    std::vector<SoundEntry> sounds(WithFeatures features = WithFeatures::No);
    std::vector<SoundPlace> places(std::int64_t sound);
    // The sound's record bytes (172 or 128), empty when there is none of that id.
    Bytes soundBytes(std::int64_t sound);
    // The sound of these record bytes, when the collection holds it.
    std::optional<std::int64_t> soundOf(SoundKind kind, ByteView record);

    bool setFavourite(std::int64_t sound, bool favourite);
    bool setRating(std::int64_t sound, int rating);
    bool setNote(std::int64_t sound, const std::string& note);
    // An empty category gives the sound back its proposed one.
    bool setCategory(std::int64_t sound, const std::string& category);
    bool addTags(std::int64_t sound, const std::vector<std::string>& tags);
    bool removeTag(std::int64_t sound, const std::string& tag);

    const std::string& error() const { return m_error; }
    const std::filesystem::path& path() const { return m_path; }

private:
    Collection(std::filesystem::path path, std::unique_ptr<sql::Database> db);
    class Scan;

    std::filesystem::path m_path;
    std::unique_ptr<sql::Database> m_db;
    std::string m_error;
};

// The user's collection in a data folder: the one quillon and quillon-cli share.
inline std::filesystem::path collectionPath(const std::filesystem::path& dataFolder) {
    return dataFolder / "collection.db";
}

// The name a received memory is listed under.
std::string receivedSourceName(const std::string& when);

} // namespace quillon
