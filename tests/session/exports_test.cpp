// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "files/file_io.h"
#include "midi/loopback_backend.h"
#include "session/exports.h"
#include "session/instrument_link.h"
#include "session/session.h"
#include "support/fixtures.h"
#include "support/ports.h"

namespace quillon {
namespace {

using test::fileText;

// The members are initialised in declaration order, so folder and loopback already exist when the
// constructor body builds the session on the loopback port and fills the model.
class ExportsTest : public ::testing::Test {
protected:
    ExportsTest() {
        auto catalog = test::catalogOf({loopback});
        session = std::make_unique<Session>(folder.path(), catalog);
        session->midi().openPorts();
        test::fillModel(session->model());
    }
    Exports& exports() { return session->exports(); }

    test::TempFolder folder;
    std::shared_ptr<LoopbackBackend> loopback = std::make_shared<LoopbackBackend>();
    std::unique_ptr<Session> session;
};

TEST_F(ExportsTest, CubaseScriptGoesToTheStoredPathAndIntoTheSettings) {
    // With no stored path the script is still produced and returned in text, but nothing is
    // written and the invalid-path message is given.
    const ExportResult noPath = exports().updateCubaseScript();
    EXPECT_FALSE(noPath.written);
    EXPECT_EQ(noPath.message, export_texts::kInvalidCubasePath);
    EXPECT_EQ(noPath.text, cubaseScript(patchNames(session->model())));

    const auto path = folder / "01w.txt";
    const ExportResult made = exports().createCubaseScript(path);
    EXPECT_TRUE(made.written);
    EXPECT_TRUE(made.message.empty());
    EXPECT_EQ(fileText(path), made.text);
    // Writing the settings and reading them back shows the path of the created script kept under
    // cubaseScriptPath.
    ASSERT_TRUE(session->instrument().writeSettings());
    MidiSettings read;
    readMidiSettings(read, folder.path());
    EXPECT_EQ(read.cubaseScriptPath, path.string());

    // After a write to the instrument the script follows only when asked to.
    setRecordName(session->model().programs[1][4], "Renamed");
    // afterWrite returns false and leaves the file as it was while updateScriptAfterWrite is off.
    EXPECT_FALSE(exports().afterWrite());
    EXPECT_EQ(fileText(path), made.text);
    exports().updateScriptAfterWrite = true;
    ASSERT_TRUE(exports().afterWrite());
    // After the rename, the script line for bank B, entry 4 carries the new name padded to 10
    // characters and ends in CR LF.
    EXPECT_NE(fileText(path).find("[p2, 4, -1, 1] B04  Renamed   \r\n"), std::string::npos);
}

TEST_F(ExportsTest, CakewalkFileReportsWhatReachedTheDisk) {
    // Before any write, the offered path is the bare default file name. After a successful write
    // it becomes the full path written to.
    EXPECT_EQ(exports().cakewalkPathOffered(), "Korg 01w.ins");
    const auto path = folder / "Korg 01w.ins";
    const ExportResult made = exports().writeCakewalkInstruments(path);
    EXPECT_TRUE(made.written);
    EXPECT_EQ(made.message, "Cakewalk Instrument File created in: \r\n" + path.string());
    EXPECT_EQ(fileText(path), made.text);
    EXPECT_EQ(exports().cakewalkPathOffered(), path.string());

    // A bare file name and a path into a folder that does not exist both fail with the same
    // message.
    const ExportResult shortPath = exports().writeCakewalkInstruments("a.ins");
    EXPECT_FALSE(shortPath.written);
    EXPECT_EQ(shortPath.message, "Invalid Path\r\nUse PatchView's File Menu to set new path to Cakewalk INS");
    const ExportResult noFolder = exports().writeCakewalkInstruments(folder / "missing" / "x.ins");
    EXPECT_FALSE(noFolder.written);
    EXPECT_EQ(noFolder.message, shortPath.message);
}

TEST_F(ExportsTest, PatchViewShowsAtMost32000Characters) {
    EXPECT_EQ(Exports::patchViewText("short"), "short");
    // 40000 characters are cut to the first 32000, followed by CR LF and the cut marker line. Text
    // within the limit comes back unchanged.
    const std::string shown = Exports::patchViewText(std::string(40000, 'x'));
    EXPECT_EQ(shown, std::string(32000, 'x') + "\r\n--------------Cut--------------");
}

TEST_F(ExportsTest, DrumMapFromTheKitSavedLoadedAndRefused) {
    DataModel& m = session->model();
    // Byte 1 of every kit entry is set to 200, then entry 120 is given its own values, so the
    // map's text rests on that one entry.
    for (DrumKitEntry& e : m.drums)
        e[1] = 200;
    m.drums[120] = {1, 47, 0, 0, 0, 0, 0}; // kit B1
    m.programBank = 1;
    exports().createDrumMap(DrumMapTemplate::Gm64, 2);
    ASSERT_TRUE(exports().drumMap());
    EXPECT_EQ(exports().drumMap()->cellText(12, DrumMapColumn::Sound), "Fat Kick   ");

    const auto path = folder / "kit.drm";
    ASSERT_TRUE(exports().saveDrumMap(path));
    EXPECT_EQ(test::readBytes(path), exports().drumMap()->image());
    // Besides the two-character path, loadDrumMap returns an error text that is empty on success,
    // and the checks below depend on that.
    EXPECT_FALSE(exports().saveDrumMap("x")); // a path of two characters or fewer writes nothing

    test::writeBytes(folder / "junk.drm", Bytes(1630, 'D'));
    // A file of 1630 'D' bytes and a missing file both fail with a message, and the map created
    // before stays in place.
    EXPECT_FALSE(exports().loadDrumMap(folder / "junk.drm").empty());
    EXPECT_FALSE(exports().loadDrumMap(folder / "none.drm").empty());
    EXPECT_EQ(exports().drumMap()->cellText(12, DrumMapColumn::Sound), "Fat Kick   "); // the map stays

    exports().createDrumMap(DrumMapTemplate::Expanded, 0);
    // Loading the saved file over a new Expanded map succeeds with an empty message. It brings
    // back the saved map's 64 rows and remembers its path.
    EXPECT_EQ(exports().loadDrumMap(path), "");
    EXPECT_EQ(exports().drumMap()->rowCount(), 64);
    EXPECT_EQ(exports().drumMapPath(), path);
}

TEST_F(ExportsTest, AuditionReleasesTheNoteItPlayed) {
    exports().createDrumMap(DrumMapTemplate::Gm64, 0);
    // Row 0 is set to channel 10, so its note goes out with status 0x99, while the later rows use
    // channel 1 (0x90/0x80).
    exports().editedDrumMap()->setChannel(0, 10, false);
    loopback->clearSent();
    exports().auditionDrumMapRow(0, DrumMapColumn::Level2);
    exports().releaseDrumMapNote();
    exports().releaseDrumMapNote(); // nothing more is sounding
    exports().auditionDrumMapRow(1, DrumMapColumn::Play);
    exports().auditionDrumMapRow(2, DrumMapColumn::Row); // a new press ends the note before it
    // Note 35 plays at velocity 90 and is released once. Note 36 is released by the next press,
    // and note 37 is still sounding at the end, so no note-off follows it.
    EXPECT_EQ(
        loopback->sent(),
        (std::vector<Bytes>{{0x99, 35, 90}, {0x89, 35, 0}, {0x90, 36, 127}, {0x80, 36, 0}, {0x90, 37, 127}}));
}

} // namespace
} // namespace quillon
