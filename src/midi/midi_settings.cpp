// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/midi_settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "files/file_io.h"

namespace quillon {

namespace {

constexpr const char* kFirstLine = "[Korg editor]";

// Truncates toward zero through lineValue: "12.7" gives 12, "-3.9" gives -3, and "abc" or an empty
// line gives 0.
int intLine(const std::string& line) {
    const double v = lineValue(line);
    // Out-of-range numbers are garbled lines too; they must not overflow an int.
    return std::abs(v) < 1e9 ? static_cast<int>(v) : 0;
}

// A joystick controller: 0 is a choice of its own (nothing is sent), so only a line that is missing,
// blank or out of range takes the default.
int controllerLine(const std::string& line, int fallback) {
    // An empty line, or one of only spaces and tabs, counts as missing; "0" is not blank and stays
    // 0.
    if (line.find_first_not_of(" \t") == std::string::npos)
        return fallback;
    const int v = intLine(line);
    // "150" or "-1" fall back to the default, but a garbled "x" reads as 0 through intLine and so
    // is kept as 0, which sends nothing.
    return v >= 0 && v <= 99 ? v : fallback;
}

// The file says yes to the 3-D look and to preloading with 0. A value other than 0 or 1 read from it goes
// back as it came for as long as its meaning is kept.
bool yesWhenZero(const std::string& line) {
    // A missing or garbled line reads as 0 and therefore means yes.
    return intLine(line) == 0;
}

std::string yesWhenZeroLine(const std::string& line, bool yes) {
    // The old number is kept when its meaning already matches: "2" with yes false stays "2", while
    // "2" with yes true becomes "0". Only a change of meaning writes 0 or 1.
    const int was = intLine(line);
    return std::to_string(yesWhenZero(line) == yes ? was : (yes ? 0 : 1));
}

// Reads only the three preference lines, so the overloads without AppSettings can carry the
// preferences through from s.lines.
AppSettings appSettingsFrom(const std::array<std::string, MidiSettings::kLineCount>& lines) {
    AppSettings a;
    a.keyboardLayout = intLine(lines[13]);
    a.threeDGraphics = yesWhenZero(lines[15]);
    a.preload = yesWhenZero(lines[17]);
    return a;
}

// Whole values print without a decimal part, so 2000.0 gives "2000"; any other value gets
// std::to_string's six decimals.
std::string numberText(double v) {
    if (v == std::floor(v))
        return std::to_string(static_cast<long long>(v));
    return std::to_string(v);
}

} // namespace

// The accepted prefix is found by hand before strtod sees it, so exponents, hex or "inf" stop at
// the plain digits: "1e3" gives 1 and "0x10" gives 0. A lone "-" has no digits and gives 0.
double lineValue(const std::string& line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    std::size_t end = i;
    if (end < line.size() && (line[end] == '-' || line[end] == '+'))
        ++end;
    bool digits = false;
    while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) {
        ++end;
        digits = true;
    }
    // A fractional part alone counts as digits: ".5" gives 0.5, and "5." gives 5.
    if (end < line.size() && line[end] == '.') {
        ++end;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) {
            ++end;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    return std::strtod(line.substr(i, end - i).c_str(), nullptr);
}

// When the file cannot be opened, it is first written from the current s and a, so a first run
// puts the defaults on disk, and then it is read back like any other file.
bool readMidiSettings(MidiSettings& s, AppSettings& a, const std::filesystem::path& dataFolder) {
    const auto path = dataFolder / kSettingsFile;
    bool existed = true;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        existed = false;
        writeMidiSettings(s, a, dataFolder);
        in.open(path, std::ios::binary);
        if (!in)
            return false; // nowhere to keep settings: run on the current values
    }
    // Lines past the file's end stay empty and read as 0. Lines after the first kLineCount are
    // ignored.
    std::array<std::string, MidiSettings::kLineCount> lines{};
    std::string line;
    for (std::size_t n = 0; n < lines.size() && std::getline(in, line); ++n) {
        // The file is written with CRLF, and getline removes only the LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines[n] = line;
    }
    s.lines = lines;
    s.sysexInPort = intLine(lines[3]);
    s.outPort = intLine(lines[4]);
    s.keyboardInPort = intLine(lines[5]);
    s.keyboardRemap = intLine(lines[6]) != 0;
    s.channelThru = intLine(lines[7]) != 0;
    s.portAccess = intLine(lines[8]) != 0;
    s.startMidiAtStartup = intLine(lines[9]) != 0;
    s.globalChannel = std::clamp(intLine(lines[10]), 0, 15);
    s.joystickRightController = controllerLine(lines[11], 7);
    s.joystickLeftController = controllerLine(lines[12], 10);
    a = appSettingsFrom(lines);
    s.proModel = intLine(lines[14]) == 1;
    s.inputBufferStep = std::clamp(intLine(lines[16]), -1, 18);
    s.cubaseScriptPath = lines[18];
    s.cakewalkPath = lines[20];
    const int chunk = intLine(lines[21]);
    // The value is rounded down to a multiple of 500 and then clamped: 1234 gives 1000, 250 gives
    // 0 and then 500, -700 gives -500 and then 500, and 20000 gives 10000. A missing or garbled
    // line gives 2000.
    s.outputChunkSize = chunk == 0 ? 2000 : std::clamp(chunk / 500 * 500, 500, 10000);
    return existed;
}

bool readMidiSettings(MidiSettings& s, const std::filesystem::path& dataFolder) {
    // The preferences parsed by the read are dropped along with a, and the file's preference lines
    // stay in s.lines.
    AppSettings a = appSettingsFrom(s.lines);
    return readMidiSettings(s, a, dataFolder);
}

bool writeMidiSettings(const MidiSettings& s, const std::filesystem::path& dataFolder) {
    return writeMidiSettings(s, appSettingsFrom(s.lines), dataFolder);
}

bool writeMidiSettings(const MidiSettings& s, const AppSettings& a, const std::filesystem::path& dataFolder) {
    std::array<std::string, MidiSettings::kLineCount> lines = s.lines;
    lines[0] = kFirstLine;
    lines[3] = std::to_string(s.sysexInPort);
    lines[4] = std::to_string(s.outPort);
    lines[5] = std::to_string(s.keyboardInPort);
    lines[6] = std::to_string(s.keyboardRemap ? 1 : 0);
    lines[7] = std::to_string(s.channelThru ? 1 : 0);
    lines[8] = std::to_string(s.portAccess ? 1 : 0);
    lines[9] = std::to_string(s.startMidiAtStartup ? 1 : 0);
    lines[10] = std::to_string(s.globalChannel);
    lines[11] = std::to_string(s.joystickRightController);
    lines[12] = std::to_string(s.joystickLeftController);
    lines[13] = std::to_string(a.keyboardLayout);
    lines[14] = std::to_string(s.proModel ? 1 : 0);
    // The comparison is against s.lines, the file as last read, so an odd value survives only
    // while its meaning is unchanged.
    lines[15] = yesWhenZeroLine(s.lines[15], a.threeDGraphics);
    lines[16] = std::to_string(s.inputBufferStep);
    lines[17] = yesWhenZeroLine(s.lines[17], a.preload);
    lines[18] = s.cubaseScriptPath;
    lines[20] = s.cakewalkPath;
    lines[21] = numberText(s.outputChunkSize);
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    // A failure to create the folder is not reported here; the result comes only from the write.
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    return writeFileAtomically(dataFolder / kSettingsFile, Bytes(text.begin(), text.end()));
}

} // namespace quillon
