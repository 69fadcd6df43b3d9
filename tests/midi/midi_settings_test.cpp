// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "midi/midi_settings.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

// Reads the file bytes as characters so whole files can be compared as strings.
std::string text(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// A missing file makes the read return false, leaves the defaults in place and writes a new file:
// the header line plus lines up to 22 CRLF endings.
TEST(MidiSettings, MissingFileGivesTheDefaultsAndIsCreated) {
    test::TempFolder folder;
    MidiSettings s;
    EXPECT_FALSE(readMidiSettings(s, folder.path()));
    EXPECT_TRUE(s.portAccess);
    EXPECT_TRUE(s.startMidiAtStartup);
    EXPECT_EQ(s.globalChannel, 0);
    EXPECT_EQ(s.sysexInPort, 0);
    EXPECT_EQ(s.inputBufferSize(), 10000);
    EXPECT_EQ(s.outputChunkSize, 2000);
    const std::string file = text(test::readBytes(folder / kSettingsFile));
    EXPECT_EQ(file.substr(0, 15), "[Korg editor]\r\n");
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 22);
}

// Lines are taken by their position after the header: " 2" and " 11 " read as 2 and 11 despite
// their spaces, the empty joystick lines give their defaults, and the line "0" for the output
// chunk size reads as 2000.
TEST(MidiSettings, LinesAreReadByPositionAndGarbledOnesReadAsZero) {
    test::TempFolder folder;
    const std::string file =
        "[Korg editor]\r\nkeep one\r\nkeep two\r\n 2\r\n3\r\nx7\r\n1\r\n1\r\n0\r\n0\r\n 11 \r\n"
        "\r\n\r\n1\r\n1\r\n0\r\n-1\r\n5\r\nC:\\cubase.txt\r\n/combi/path\r\n/ins.ins\r\n0\r\n";
    test::writeBytes(folder / kSettingsFile, Bytes(file.begin(), file.end()));
    MidiSettings s;
    AppSettings app;
    EXPECT_TRUE(readMidiSettings(s, app, folder.path()));
    EXPECT_EQ(s.sysexInPort, 2);
    EXPECT_EQ(s.outPort, 3);
    EXPECT_EQ(s.keyboardInPort, 0); // "x7" is garbled
    EXPECT_TRUE(s.keyboardRemap);
    EXPECT_FALSE(s.portAccess);
    EXPECT_EQ(s.globalChannel, 11);
    EXPECT_TRUE(s.proModel);
    EXPECT_EQ(s.inputBufferSize(), 5000);
    EXPECT_EQ(app.keyboardLayout, 1);
    // The 3D graphics preference is stored inverted: 0 in the file means on.
    EXPECT_TRUE(app.threeDGraphics);    // the file says 0
    EXPECT_FALSE(app.preload);          // the file says 5: only 0 preloads
    EXPECT_EQ(s.outputChunkSize, 2000); // 0 means 2000
    EXPECT_EQ(s.cakewalkPath, "/ins.ins");

    // Writing back keeps lines the reader does not interpret, such as 1, 18 and 19, as their
    // original text.
    s.outputChunkSize = 3500;
    ASSERT_TRUE(writeMidiSettings(s, folder.path()));
    MidiSettings again;
    readMidiSettings(again, folder.path());
    EXPECT_EQ(again.outputChunkSize, 3500);
    EXPECT_EQ(again.lines[1], "keep one");
    EXPECT_EQ(again.lines[18], "C:\\cubase.txt");
    EXPECT_EQ(again.lines[19], "/combi/path");
    EXPECT_EQ(again.globalChannel, 11);
}

// The preferences read as plain yes or no; the file keeps its own numbers, so a file read and written back
// without a change is the same file, and a changed preference writes the number the file uses for it.
TEST(MidiSettings, PreferencesKeepTheFileAsItWas) {
    test::TempFolder folder;
    const std::string file = "[Korg editor]\r\nkeep one\r\n\r\n2\r\n3\r\n0\r\n1\r\n0\r\n1\r\n1\r\n11\r\n"
                             "7\r\n10\r\n1\r\n0\r\n1\r\n-1\r\n5\r\n\r\n/combi/path\r\n\r\n3500\r\n";
    test::writeBytes(folder / kSettingsFile, Bytes(file.begin(), file.end()));
    MidiSettings s;
    AppSettings app;
    ASSERT_TRUE(readMidiSettings(s, app, folder.path()));
    EXPECT_FALSE(app.threeDGraphics);
    EXPECT_FALSE(app.preload);
    ASSERT_TRUE(writeMidiSettings(s, app, folder.path()));
    EXPECT_EQ(text(test::readBytes(folder / kSettingsFile)), file);
    // The overload without AppSettings keeps the file's preference lines untouched, so the file
    // again comes out byte for byte.
    ASSERT_TRUE(writeMidiSettings(s, folder.path()));
    EXPECT_EQ(text(test::readBytes(folder / kSettingsFile)), file);

    app.threeDGraphics = true;
    app.preload = true;
    app.keyboardLayout = 0;
    ASSERT_TRUE(writeMidiSettings(s, app, folder.path()));
    std::string changed = file;
    // The 18 replaced characters cover the lines for keyboard layout, 3D graphics and preload: all
    // three changes write 0, and the -1 between them is unchanged.
    changed.replace(changed.find("\r\n1\r\n0\r\n1\r\n-1\r\n5\r\n"), 18, "\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n");
    EXPECT_EQ(text(test::readBytes(folder / kSettingsFile)), changed);
    app.threeDGraphics = false;
    app.preload = false;
    // Turning both off again writes numbers that read back as off, not necessarily the ones the
    // file had before.
    ASSERT_TRUE(writeMidiSettings(s, app, folder.path()));
    AppSettings again;
    readMidiSettings(s, again, folder.path());
    EXPECT_FALSE(again.threeDGraphics);
    EXPECT_FALSE(again.preload);
}

// Joystick controllers: 0 is kept as None, a blank line falls back to 7 or 10, and values such as
// -3 or 150 that the reader rejects fall back too, while 64 and 99 are kept.
TEST(MidiSettings, JoystickControllersKeepNoneAndDefaultOnlyWhenTheLineIsMissing) {
    test::TempFolder folder;
    MidiSettings fresh;
    readMidiSettings(fresh, folder.path());
    EXPECT_EQ(fresh.joystickRightController, 7);
    EXPECT_EQ(fresh.joystickLeftController, 10);

    struct Case {
        const char* right;
        const char* left;
        int rightRead, leftRead;
    } cases[] = {{"0", "0", 0, 0}, {"", " ", 7, 10}, {"64", "150", 64, 10}, {"-3", "99", 7, 99}};
    for (const Case& c : cases) {
        std::string file = "[Korg editor]\r\n";
        // Ten lines of zeros after the header put the right and left controllers at positions 11
        // and 12.
        for (int line = 1; line < 11; ++line)
            file += "0\r\n";
        file += std::string(c.right) + "\r\n" + c.left + "\r\n";
        test::writeBytes(folder / kSettingsFile, Bytes(file.begin(), file.end()));
        MidiSettings s;
        readMidiSettings(s, folder.path());
        EXPECT_EQ(s.joystickRightController, c.rightRead) << c.right;
        EXPECT_EQ(s.joystickLeftController, c.leftRead) << c.left;
    }

    // " None" chosen is still None after a restart.
    MidiSettings none;
    // Writing 0 must keep None across a restart rather than read back as the defaults.
    none.joystickRightController = 0;
    none.joystickLeftController = 0;
    ASSERT_TRUE(writeMidiSettings(none, folder.path()));
    MidiSettings again;
    readMidiSettings(again, folder.path());
    EXPECT_EQ(again.joystickRightController, 0);
    EXPECT_EQ(again.joystickLeftController, 0);
}

// lineValue skips leading spaces, takes a sign and decimals, ignores whatever follows the number
// ("7x" is 7) and gives 0 when no number starts the line.
TEST(MidiSettings, LineValues) {
    const std::pair<const char*, double> cases[] = {{"  12", 12}, {"-1", -1}, {"2000.5", 2000.5}, {"abc", 0},
                                                    {"", 0},      {"7x", 7},  {"+3", 3}};
    for (const auto& [line, value] : cases)
        EXPECT_EQ(lineValue(line), value) << line;
}

} // namespace
} // namespace quillon
