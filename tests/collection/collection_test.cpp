// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>

#include "collection/collection.h"
#include "collection/sound_category.h"
#include "collection/sound_features.h"
#include "collection/sound_search.h"
#include "collection/sqlite.h"
#include "model/dump_codec.h"
#include "model/program_parameters.h"
#include "session/session.h"
#include "support/cli_run.h"
#include "support/fixtures.h"
#include "support/ports.h"

// A namespace of its own: in a unity build this file shares a translation unit with other tests'
// helpers of the same names.
namespace quillon::collection_tests {

namespace fs = std::filesystem;

// A sample sound under a name; byte 142 carries no sound, so it may differ between copies.
ProgramRecord program(const std::string& name, int sound, Byte unused = 0) {
    ProgramRecord p = test::sampleProgram(sound);
    setRecordName(p, name);
    p[142] = unused;
    return p;
}

// Same as program(): the sample combination with the name replaced. It has no spare byte, so
// copies of one sound are identical.
CombiRecord combi(const std::string& name, int sound) {
    CombiRecord c = test::sampleCombi(sound);
    setRecordName(c, name);
    return c;
}

// The parent folders are created first, because the tests write into subfolders that do not exist
// yet.
template <typename Record> void writeRecords(const fs::path& path, const std::vector<Record>& records) {
    fs::create_directories(path.parent_path());
    test::writeBytes(path, concatRecords(records));
}

class CollectionTest : public ::testing::Test {
protected:
    // Opening fails the test if Collection::open reports any message, such as a set-aside
    // database, because these tests expect a clean open.
    std::unique_ptr<Collection> open() {
        auto opened = Collection::open(db);
        EXPECT_EQ(opened.message, "");
        return std::move(opened.collection);
    }
    // Returns the first sound with exactly this name, or nullptr. The pointer points into the
    // given vector and is only valid while that vector is.
    const SoundEntry* named(const std::vector<SoundEntry>& sounds, const std::string& name) {
        for (const SoundEntry& s : sounds)
            if (s.name == name)
                return &s;
        return nullptr;
    }

    test::TempFolder folder;
    fs::path db = folder / "data" / "collection.db";
};

// Warm Pad in a.1pl and Warm Copy in b.1pl are both program(…, 1) and differ only in byte 142, so
// they are one sound with two places. The combination with the same name and sound number is a
// separate sound. That gives 4 programs read, 3 distinct program sounds and 5 places.
TEST_F(CollectionTest, ASoundIsStoredOnceWithEveryPlaceAndName) {
    writeRecords(folder / "in/a.1pl", std::vector{program("Warm Pad", 1), program("Other", 2)});
    writeRecords(folder / "in/b.1pl", std::vector{program("Copy", 3), program("Warm Copy", 1, 0x55)});
    writeRecords(folder / "in/c.1cl", std::vector{combi("Warm Pad", 1)}); // a combination is another sound
    auto c = open();
    const ScanResult r = c->add({folder / "in"});
    EXPECT_EQ(r.filesRead, 3u);
    EXPECT_EQ(r.programs, 4u);
    EXPECT_EQ(r.combis, 1u);
    EXPECT_EQ(r.newSounds, 4u);
    const CollectionStats s = c->stats();
    EXPECT_EQ(s.programs, 3u);
    EXPECT_EQ(s.combis, 1u);
    EXPECT_EQ(s.places, 5u);

    const auto sounds = c->sounds();
    const SoundEntry* pad = named(sounds, "Warm Pad");
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->kind, SoundKind::Program);
    EXPECT_EQ(pad->placeCount, 2u);
    const auto places = c->places(pad->id);
    ASSERT_EQ(places.size(), 2u);
    // Places are listed in file order, positions count from 0 within a file, and each place keeps
    // the name stored there.
    EXPECT_EQ(places[0].source, (folder / "in/a.1pl").string());
    EXPECT_EQ(places[0].position, 0u);
    EXPECT_EQ(places[1].source, (folder / "in/b.1pl").string());
    EXPECT_EQ(places[1].position, 1u);
    EXPECT_EQ(places[1].name, "Warm Copy");
    // Found under either name.
    SoundFilter byOtherName;
    // The lower-case text matches the name at the second place, so the search covers every name a
    // sound has.
    byOtherName.text = "warm copy";
    const auto found = findSounds(sounds, byOtherName);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(sounds[found[0]].id, pad->id);
}

TEST_F(CollectionTest, ARescanReadsChangedFilesAndMarksRemovedOnes) {
    const fs::path a = folder / "in/a.1pl", b = folder / "in/sub/b.1pl", gone = folder / "in/gone.1pl";
    writeRecords(a, std::vector{program("A", 1)});
    writeRecords(b, std::vector{program("B", 2)});
    writeRecords(gone, std::vector{program("Gone", 3), program("Gone 2", 4)});
    auto c = open();
    c->add({folder / "in"});

    // b keeps its size but gets new bytes and a new time; gone disappears.
    writeRecords(b, std::vector{program("B2", 5)});
    // Moving the modification time forward by 2 s makes the rescan see a change even though the
    // size is the same.
    fs::last_write_time(b, fs::last_write_time(b) + std::chrono::seconds(2));
    fs::remove(gone);
    const ScanResult r = c->add({folder / "in"});
    // Only b is read again. a is skipped as unchanged, and gone's two places are marked gone
    // rather than deleted.
    EXPECT_EQ(r.filesRead, 1u);
    EXPECT_EQ(r.filesUnchanged, 1u);
    EXPECT_EQ(r.placesGone, 2u);
    EXPECT_EQ(r.newSounds, 1u);
    const CollectionStats s = c->stats();
    EXPECT_EQ(s.places, 2u);   // a and the new b
    EXPECT_EQ(s.programs, 5u); // sounds stay, with what was said of them
    const auto sounds = c->sounds();
    const auto places = c->places(named(sounds, "Gone")->id);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_TRUE(places[0].gone);
    EXPECT_EQ(c->places(named(sounds, "B2")->id).size(), 1u);
    // B's only place was in b, which now holds B2, so B keeps its record with no places left.
    EXPECT_TRUE(c->places(named(sounds, "B")->id).empty());
}

TEST_F(CollectionTest, MalformedFilesAreRefusedOneByOneAndTheScanGoesOn) {
    writeRecords(folder / "in/a.1pl", std::vector{program("A", 1)});
    // 171 bytes is one short of a single 172-byte record, so the file is refused with that reason.
    test::writeBytes(folder / "in/b.1pl", Bytes(171, 0));
    test::writeBytes(folder / "in/c.syx", Bytes{0xF0, 0x42, 0xF7});
    test::writeBytes(folder / "in/notes.txt", Bytes(10, 'x')); // no 01W file: not looked at
    writeRecords(folder / "in/z.1pl", std::vector{program("Z", 2)});
    auto c = open();
    // A path that does not exist is refused with its own reason. notes.txt is neither read nor
    // refused. The refusals come in the order b.1pl, c.syx, then the missing path.
    const ScanResult r = c->add({folder / "in", folder / "missing.1pl"});
    EXPECT_EQ(r.filesRead, 2u);
    ASSERT_EQ(r.refused.size(), 3u);
    EXPECT_EQ(r.refused[0].path, (folder / "in/b.1pl").string());
    EXPECT_NE(r.refused[0].reason.find("172-byte records"), std::string::npos);
    EXPECT_EQ(r.refused[1].path, (folder / "in/c.syx").string());
    EXPECT_EQ(r.refused[2].reason, "no such file or folder");
    EXPECT_EQ(c->stats().programs, 2u);
}

TEST_F(CollectionTest, RemarksAreKeptBySoundAndAHandSetCategoryWins) {
    writeRecords(folder / "a.1pl", std::vector{program("Fat Bass", 1)});
    auto c = open();
    c->add({folder / "a.1pl"});
    std::int64_t id = c->sounds().at(0).id;
    EXPECT_EQ(c->sounds().at(0).category, "Bass");
    ASSERT_TRUE(c->setCategory(id, "Lead"));
    // A rating of 9 comes back below as 5.
    ASSERT_TRUE(c->setRating(id, 9));
    ASSERT_TRUE(c->addTags(id, {"dark", "mono"}));
    ASSERT_TRUE(c->setFavourite(id, true));
    // A renamed copy in a changed file is the same sound with the same remarks.
    writeRecords(folder / "a.1pl", std::vector{program("Other", 2), program("Renamed", 1)});
    c->add({folder / "a.1pl"});
    const auto sounds = c->sounds();
    const SoundEntry* s = named(sounds, "Renamed");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->id, id);
    EXPECT_EQ(s->category, "Lead");
    EXPECT_TRUE(s->categoryByHand);
    EXPECT_EQ(s->rating, 5);
    EXPECT_TRUE(s->favourite);
    EXPECT_EQ(s->tags, (std::vector<std::string>{"dark", "mono"}));
    // An empty category removes the hand-set one, and the proposed "Bass" returns.
    ASSERT_TRUE(c->setCategory(id, ""));
    EXPECT_EQ(named(c->sounds(), "Renamed")->category, "Bass");
}

TEST(SoundCategory, TheNameSpeaksFirstThenOscillatorOnesMultisound) {
    struct Case {
        const char* name;
        int multisound;
        const char* category;
    };
    const Case cases[] = {
        {"Synth Bass", 0, "Bass"}, {"Str Pad", 0, "Pad"},      {"OrchStr", 0, "Strings"},
        {"Nice One", 0, "Piano"},  {"Nice One", 121, "Brass"}, {"Nice One", 254, "Synth"},
    };
    // With a name that says nothing, multisound 0 gives Piano, 121 gives Brass and 254 gives
    // Synth. A telling name wins whatever the multisound is.
    for (const Case& k : cases) {
        ProgramRecord p = program(k.name, 1);
        setProgramParameter(p, -1, 0, 0);
        p[13] = 0; // an internal multisound
        setProgramParameter(p, 0, 100, k.multisound);
        EXPECT_EQ(proposeCategory(p), k.category) << k.name << " " << k.multisound;
    }
    EXPECT_EQ(proposeCategory(combi("Big Brass", 1)), "Brass");
    // A combination whose name says nothing gets an empty category.
    EXPECT_EQ(proposeCategory(combi("Split 1", 1)), "");
}

TEST_F(CollectionTest, SoundsWithAFewValuesChangedAreTheNearest) {
    const ProgramRecord base = program("Base", 7);
    ProgramRecord one = base, two = base;
    setRecordName(one, "One");
    setRecordName(two, "Two");
    // Each ternary picks a value different from base's, so One differs from base in exactly one
    // value and Two in exactly two.
    setProgramParameter(one, -1, 9, shownValue(base, -1, 9) == 0 ? 40 : 0); // Delay
    setProgramParameter(two, -1, 9, shownValue(base, -1, 9) == 0 ? 3 : 0);
    // Adding 50 modulo 100 keeps the value between 0 and 99 while moving it by 50.
    setProgramParameter(two, 0, 3, (shownValue(base, 0, 3) + 50) % 100); // OSC1 Pitch MG Frequency
    std::vector<ProgramRecord> all{base, two, one};
    for (int seed = 20; seed < 60; ++seed)
        all.push_back(program("Unrelated", seed));
    writeRecords(folder / "a.1pl", all);
    auto c = open();
    c->add({folder / "a.1pl"});
    const auto sounds = c->sounds(Collection::WithFeatures::Yes);
    // Passing base's own sound id leaves base out of the results. Of the 40 unrelated seeds, only
    // the nearest one fills the third place, and a distance of 2.0 separates it from One and Two.
    const auto near = similarSounds(sounds, SoundKind::Program, programFeatures(base), 3,
                                    c->soundOf(SoundKind::Program, base));
    ASSERT_EQ(near.size(), 3u);
    EXPECT_EQ(sounds[near[0].entry].name, "One");
    EXPECT_EQ(sounds[near[1].entry].name, "Two");
    EXPECT_EQ(sounds[near[2].entry].name, "Unrelated");
    EXPECT_LT(near[1].distance, 2.0);
    EXPECT_GT(near[2].distance, 2.0);
}

// Overwrites the first page of a table or index with rubbish, as a failing disk might.
void spoilPage(const fs::path& db, const std::string& object) {
    std::int64_t page = 0, size = 0;
    {
        sql::Database d(db);
        page = d.scalar("SELECT rootpage FROM sqlite_master WHERE name = '" + object + "'");
        size = d.scalar("PRAGMA page_size");
    }
    std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
    // Pages are numbered from 1, so page p starts at (p - 1) × size bytes. For example, page 3
    // with 4096-byte pages starts at 8192.
    f.seekp((page - 1) * size);
    const std::string rubbish(static_cast<std::size_t>(size), '\x7F');
    f.write(rubbish.data(), static_cast<std::streamsize>(rubbish.size()));
}

TEST_F(CollectionTest, ADamagedDatabaseIsSetAsideAndRebuiltWithItsRemarks) {
    writeRecords(folder / "in/a.1pl", std::vector{program("Keep", 1), program("Other", 2)});
    {
        auto c = open();
        c->add({folder / "in"});
        // A received memory with one program adds a third sound and a place that has no file
        // behind it.
        c->addReceived("2026-12-14 10:00", std::vector{program("In Memory", 9)}, {});
        ASSERT_TRUE(c->addTags(c->soundOf(SoundKind::Program, program("Keep", 1)).value(), {"mine"}));
    }
    // Only the hash index is spoiled. The rebuild must still recover the sounds, their places and
    // the tag.
    spoilPage(db, "sounds_by_hash");
    auto opened = Collection::open(db);
    ASSERT_TRUE(opened.collection);
    EXPECT_NE(opened.message.find("set aside as " + db.string() + ".bad"), std::string::npos)
        << opened.message;
    // Only Keep had a remark, its tag, so the message counts one sound carried over.
    EXPECT_NE(opened.message.find("of 1 sounds were carried over"), std::string::npos) << opened.message;
    EXPECT_TRUE(fs::exists(db.string() + ".bad"));
    auto& c = *opened.collection;
    // Keep, Other and In Memory come back as three programs with three places, so the rebuild also
    // restores the received memory.
    EXPECT_EQ(c.stats().programs, 3u);
    EXPECT_EQ(c.stats().places, 3u);
    SoundFilter mine;
    mine.text = "mine";
    const auto sounds = c.sounds();
    const auto found = findSounds(sounds, mine);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(sounds[found[0]].name, "Keep");
    EXPECT_EQ(sounds[found[0]].firstSource, (folder / "in/a.1pl").string());
    // The received program's place is named with receivedSourceName, the same as when it was first
    // added.
    EXPECT_EQ(named(sounds, "In Memory")->firstSource, receivedSourceName("2026-12-14 10:00"));
}

TEST_F(CollectionTest, AFileThatIsNoDatabaseIsSetAsideUntouched) {
    fs::create_directories(db.parent_path());
    // 5000 bytes of one repeated value are not a database. The file must be moved aside unchanged
    // and a new, empty collection opened.
    test::writeBytes(db, Bytes(5000, 0x41));
    auto opened = Collection::open(db);
    ASSERT_TRUE(opened.collection);
    EXPECT_NE(opened.message.find("could not be read back"), std::string::npos) << opened.message;
    EXPECT_EQ(test::readBytes(db.string() + ".bad"), Bytes(5000, 0x41));
    EXPECT_EQ(opened.collection->stats().programs, 0u);
}

TEST_F(CollectionTest, TwoProgramsShareOneDatabase) {
    writeRecords(folder / "a.1pl", std::vector{program("A", 1)});
    auto window = open();
    // Two collections open on one file: what one writes, the other sees without being reopened.
    auto tool = open();
    EXPECT_EQ(tool->add({folder / "a.1pl"}).newSounds, 1u);
    EXPECT_EQ(window->stats().programs, 1u);
    EXPECT_TRUE(window->setFavourite(window->sounds().at(0).id, true));
    EXPECT_TRUE(tool->sounds().at(0).favourite);
}

TEST_F(CollectionTest, BanksReceivedFromTheInstrumentAreAMemoryOfTheirOwn) {
    // A session on the data folder with an empty port catalog records received banks in the
    // collection at db.
    Session session(db.parent_path(), test::catalogOf({}));
    session.feedReceived(buildProgramBanksDump(test::sampleProgramBank(1), test::sampleProgramBank(2), 0));
    session.feedReceived(buildCombiBanksDump(test::sampleCombiBank(1), test::sampleCombiBank(2), 0));
    auto c = open();
    EXPECT_EQ(c->stats().programs, 200u);
    EXPECT_EQ(c->stats().combis, 200u);
    EXPECT_EQ(c->stats().places, 400u); // the combinations did not replace the programs received before
    const auto places = c->places(c->soundOf(SoundKind::Combi, test::sampleCombiBank(2)[7]).value());
    ASSERT_EQ(places.size(), 1u);
    // rfind at position 0 checks that the source starts with the received-memory prefix.
    EXPECT_EQ(places[0].source.rfind("01W memory, received 20", 0), 0u) << places[0].source;
    // Combination bank 2 slot 7 is at position 107: bank 1 fills positions 0 to 99, so 100 + 7.
    EXPECT_EQ(places[0].position, 107u);
}

TEST_F(CollectionTest, TheCommandLineLines) {
    writeRecords(folder / "in/a.1pl", std::vector{program("Zeta", 1), program("Alpha Bass", 2)});
    writeRecords(folder / "in/b.1pl", std::vector{program("Alpha copy", 2), program("Near Zeta", 1, 3)});
    writeRecords(folder / "in/c.1cl", std::vector{combi("Split", 1)});
    test::writeBytes(folder / "in/bad.1cl", Bytes(5, 0));
    const std::string d = db.string(), a = (folder / "in/a.1pl").string(), b = (folder / "in/b.1pl").string();
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> out;
    };
    // The cases run in order on one database, and each relies on the state left by the ones before
    // it. The second add reads and refuses nothing because no file changed. Alpha copy is the same
    // sound as Alpha Bass, and Near Zeta is the same as Zeta, so only 3 of the 5 sounds are new.
    // Results are sorted by name, and a tag set with file:position can be found in any case.
    const Case cases[] = {
        {{"add", (folder / "in").string()},
         {"3 files read, 1 refused; 4 programs and 1 combinations, 3 of them new"}},
        {{"add", (folder / "in").string()},
         {"0 files read, 0 refused; 0 programs and 0 combinations, 0 of them new"}},
        {{"stats"}, {"programs 2", "combis 1", "places 5"}},
        {{"find", "a"}, {"program\tAlpha Bass\t" + a + ":1", "program\tZeta\t" + a + ":0"}},
        {{"find", "", "--kind", "combis"}, {"combi\tSplit\t" + (folder / "in/c.1cl").string() + ":0"}},
        {{"find", "", "--category", "bass"}, {"program\tAlpha Bass\t" + a + ":1"}},
        {{"tag", a + ":1", "warm"}, {"tagged " + a + ":1"}},
        {{"find", "WARM"}, {"program\tAlpha Bass\t" + a + ":1"}},
        {{"find", "", "--favourites"}, {}},
        {{"similar", b + ":1", "--count", "3"}, {}},
        {{"export", (folder / "out.1pl").string(), "warm"},
         {"wrote " + (folder / "out.1pl").string() + " (1 programs)"}},
    };
    for (const Case& k : cases) {
        std::vector<std::string> args{"collection", "--db", d};
        args.insert(args.end(), k.args.begin(), k.args.end());
        const auto run = test::cli(args);
        EXPECT_EQ(run.status, kExitOk) << k.args[0] << run.err;
        std::vector<std::string> out = test::lines(run.out);
        if (k.args[0] == "similar") {
            // The sound itself (Near Zeta is Zeta) is left out; the distance has three decimals.
            ASSERT_EQ(out.size(), 1u);
            const std::size_t tab = out[0].find('\t');
            EXPECT_EQ(out[0].substr(tab), "\tAlpha Bass\t" + a + ":1");
            // The point four characters before the tab means the distance is printed with three
            // decimals.
            EXPECT_EQ(out[0].find('.'), tab - 4) << out[0];
        } else {
            EXPECT_EQ(out, k.out) << k.args[0];
        }
    }
    // The export found one tagged sound, so the library holds exactly one program record.
    EXPECT_EQ(test::readBytes(folder / "out.1pl").size(), kProgramSize);
}

} // namespace quillon::collection_tests
