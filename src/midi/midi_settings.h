// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace quillon {

inline constexpr const char* kSettingsFile = "Quillon.ini";

// The settings file: one value per line, by position, no keys. Line 0 is "[Korg editor]"; lines 1, 2 and
// 19 belong to other parts of the program and are written back as they were read. Lines 13, 15 and 17 hold
// the program's own preferences (AppSettings); the rest are the MIDI settings.
struct MidiSettings {
    static constexpr std::size_t kLineCount = 22;

    int sysexInPort = 0;
    int outPort = 0; // 0 is the system's default output
    int keyboardInPort = 0;
    bool keyboardRemap = false;
    bool channelThru = false;
    bool portAccess = true;
    bool startMidiAtStartup = true;
    int globalChannel = 0; // 0-15
    // The joystick window's controllers, 0-99; 0 sends nothing. Volume and Panpot until the file says.
    int joystickRightController = 7;
    int joystickLeftController = 10;
    bool proModel = false;
    int inputBufferStep = 0;      // -1..18: 10000 + 5000 v bytes
    std::string cubaseScriptPath; // line 18
    std::string cakewalkPath;     // line 20
    int outputChunkSize = 2000;   // 500..10000

    std::array<std::string, kLineCount> lines{}; // the file as read, for the lines kept verbatim

    int inputBufferSize() const { return 10000 + 5000 * inputBufferStep; }
};

// The program's preferences that are no MIDI matter, kept in the same file.
struct AppSettings {
    int keyboardLayout = 0;     // the computer keyboard's layout: 0 QWERTY, 1 QWERTZ
    bool threeDGraphics = true; // the main window's textured background
    bool preload = true;        // the editors are built at start-up
};

// Reads the file. A missing or unreadable file is created from the current values and read again; a
// missing or garbled line reads as 0 (or empty). Returns false when the file had to be created.
bool readMidiSettings(MidiSettings& settings, AppSettings& app, const std::filesystem::path& dataFolder);
// Writes lines 0-21 atomically; false when the file could not be written.
bool writeMidiSettings(const MidiSettings& settings, const AppSettings& app,
                       const std::filesystem::path& dataFolder);
// The same for a caller that changes no preference: their lines are written back with what they said.
bool readMidiSettings(MidiSettings& settings, const std::filesystem::path& dataFolder);
bool writeMidiSettings(const MidiSettings& settings, const std::filesystem::path& dataFolder);

// The numeric value of a settings line: leading blanks skipped, digits (with a sign and a decimal part)
// read as far as they go; anything else is 0.
double lineValue(const std::string& line);

} // namespace quillon
