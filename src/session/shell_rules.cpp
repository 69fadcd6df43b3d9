// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/shell_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "midi/catalogue.h"

namespace quillon {

std::string mainWindowTitle(int major, int minor, int revision) {
    return "Quillon  -   Ver." + std::to_string(major) + "." + std::to_string(minor) + " Rev." +
           std::to_string(revision);
}

std::string mainWindowTitle() {
    int major = 0, minor = 0, revision = 0;
    // Parts missing from the version string, or failing to parse, stay 0, so "2.5" gives revision
    // 0.
    std::sscanf(QUILLON_VERSION, "%d.%d.%d", &major, &minor, &revision);
    return mainWindowTitle(major, minor, revision);
}

MainMenuState mainMenuState(Mode mode, const std::string& nameBox) {
    MainMenuState s;
    const bool program = mode == Mode::Program;
    const bool combi = mode == Mode::Combi;
    // Bank, edit, MIDI and genetics items are usable only in program and combination mode; every
    // other mode leaves them false.
    s.openBanks = program || combi;
    s.combiProgramsLoader = combi;
    s.editItems = program || combi;
    s.newCaption = program ? "&New Program" : combi ? "&New Combination" : "&New";
    s.midiItems = program || combi;
    // The name box text goes into the caption as it is, and the caption says "Program" in
    // combination mode as well.
    s.sendCaption = "&Send " + nameBox + "  Program to 01W";
    s.genetics = program || combi;
    return s;
}

std::vector<ShellWindow> windowsClosedBySwitchTo(int mode) {
    using W = ShellWindow;
    // Every switch: the loader of a combination with its programs and the effects editor (which shows the
    // effects of the item it was opened on).
    std::vector<W> closed{W::CombiWithPrograms, W::EffectsEditor};
    // A mode outside 0-3 returns an empty list before the two windows above are added, so such a
    // switch closes nothing.
    std::vector<W> more;
    if (mode == 0)
        more = {W::CombiLibrary,  W::CombiEditor,      W::ProgramSelector,   W::EffectLibrary,
                W::DrumKitEditor, W::DrumSoundLibrary, W::DrumSoundSelector, W::CombiMutation};
    else if (mode == 1)
        more = {W::ProgramLibrary, W::ProgramSubEditors, W::ProgramEditor,    W::ProgramMutation,
                W::EffectLibrary,  W::DrumKitEditor,     W::DrumSoundLibrary, W::DrumSoundSelector};
    else if (mode == 2)
        more = {W::ProgramLibrary,    W::CombiLibrary,  W::CombiEditor,
                W::ProgramSubEditors, W::ProgramEditor, W::ProgramSelector,
                W::ProgramMutation,   W::CombiMutation, W::EffectLibrary};
    else if (mode == 3)
        more = {W::ProgramSelector}; // its edits would reach a combination the instrument no longer plays
    else
        return {};
    // The mode's own windows follow the two closed on every switch; neither list repeats an entry
    // of the other.
    closed.insert(closed.end(), more.begin(), more.end());
    return closed;
}

Bytes frontPanelMessage(int slider, int value, int channel) {
    return parameterChange(0x00, 0x05, static_cast<Byte>(slider), value, channel);
}

std::string lastCommandText(ByteView message) {
    std::string text;
    char hex[4];
    for (std::size_t i = 0; i < message.size(); ++i) {
        // Each byte is printed in uppercase hex with no leading zero, so the bytes F0 00 F7 read
        // "F0,0,F7"; an empty message gives an empty string.
        std::snprintf(hex, sizeof hex, "%X", message[i]);
        text += (i ? "," : "") + std::string(hex);
    }
    return text;
}

int sliderScaleMarks(int minimum, int maximum) {
    // Only these five exact ranges have marks: 0-99 and 0-127 both get 11, and any other pair gets
    // 0.
    if (minimum == 0 && maximum == 99)
        return 11;
    if (minimum == -99 && maximum == 99)
        return 21;
    if (minimum == -12 && maximum == 12)
        return 25;
    if (minimum == 0 && maximum == 9)
        return 10;
    if (minimum == 0 && maximum == 127)
        return 11;
    return 0;
}

std::string proposedFileName(const std::string& name) {
    std::string file = name;
    // Trailing blanks and dots vanish from a name on Windows, and trailing blanks are only padding.
    while (!file.empty() && (file.back() == ' ' || file.back() == '.'))
        file.pop_back();
    // After the trim, a name made only of blanks and dots is empty, and this test returns the
    // empty result for it.
    if (file.find_first_not_of(' ') == std::string::npos)
        return {};
    for (char& c : file) {
        // The unsigned cast keeps bytes of 80h and above from reading as negative, so they pass
        // through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
            c = '_';
    }
    // ".hidden" would hide the file and ".." would name a folder.
    for (std::size_t i = 0; i < file.size() && file[i] == '.'; ++i)
        file[i] = '_';
    std::string upper;
    // The device check looks at the part before the first remaining dot, uppercased: "com1.txt"
    // yields "COM1", while "...con" has already become "___con".
    for (char c : file.substr(0, file.find('.')))
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Blanks before the dot are dropped as well, so "CON .txt" still counts as a device name.
    while (!upper.empty() && upper.back() == ' ')
        upper.pop_back();
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
    bool device =
        std::any_of(std::begin(kDevices), std::end(kDevices), [&](const char* d) { return upper == d; });
    if (upper.size() == 4 && (upper.rfind("COM", 0) == 0 || upper.rfind("LPT", 0) == 0) && upper[3] >= '1' &&
        upper[3] <= '9')
        device = true;
    // "Nul" becomes "_Nul"; COM and LPT count only with a digit 1-9, so "COM0" stays as it is.
    if (device)
        file.insert(0, "_");
    return file;
}

} // namespace quillon
