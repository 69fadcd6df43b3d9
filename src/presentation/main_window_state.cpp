// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/main_window_state.h"

#include <cstdio>

#include "model/version.h"

namespace quillon {

// Version 2.3.4 gives "Quillon  -   Ver.2.3 Rev.4", with two blanks before the dash and three
// after it.
std::string mainWindowTitle(int major, int minor, int revision) {
    return "Quillon  -   Ver." + std::to_string(major) + "." + std::to_string(minor) + " Rev." +
           std::to_string(revision);
}

std::string mainWindowTitle() {
    // A field sscanf cannot read keeps its 0, so a version string "0.1" gives revision 0.
    int major = 0, minor = 0, revision = 0;
    std::sscanf(kQuillonVersion, "%d.%d.%d", &major, &minor, &revision);
    return mainWindowTitle(major, minor, revision);
}

// Only Program and Combi modes enable items, and only Combi enables the combination-with-programs
// loader. Every other mode keeps all flags off and the plain "&New" caption.
MainMenuState mainMenuState(Mode mode, const std::string& nameBox) {
    MainMenuState s;
    const bool program = mode == Mode::Program;
    const bool combi = mode == Mode::Combi;
    s.openBanks = program || combi;
    s.combiProgramsLoader = combi;
    s.editItems = program || combi;
    s.newCaption = program ? "&New Program" : combi ? "&New Combination" : "&New";
    s.midiItems = program || combi;
    // This is set in every mode from the name box: "A:07" gives "&Send A:07  Program to 01W".
    s.sendCaption = "&Send " + nameBox + "  Program to 01W";
    s.genetics = program || combi;
    return s;
}

std::vector<ShellWindow> windowsClosedBySwitchTo(Mode mode) {
    using W = ShellWindow;
    // Every switch: the loader of a combination with its programs and the effects editor (which shows the
    // effects of the item it was opened on).
    std::vector<W> closed{W::CombiWithPrograms, W::EffectsEditor};
    // A mode other than the four listed closes nothing, not even the two windows above.
    std::vector<W> more;
    if (mode == Mode::Program)
        more = {W::CombiLibrary,  W::CombiEditor,      W::ProgramSelector,   W::EffectLibrary,
                W::DrumKitEditor, W::DrumSoundLibrary, W::DrumSoundSelector, W::CombiMutation};
    else if (mode == Mode::Combi)
        more = {W::ProgramLibrary, W::ProgramSubEditors, W::ProgramEditor,    W::ProgramMutation,
                W::EffectLibrary,  W::DrumKitEditor,     W::DrumSoundLibrary, W::DrumSoundSelector};
    else if (mode == Mode::DrumKit)
        more = {W::ProgramLibrary,    W::CombiLibrary,  W::CombiEditor,
                W::ProgramSubEditors, W::ProgramEditor, W::ProgramSelector,
                W::ProgramMutation,   W::CombiMutation, W::EffectLibrary};
    else if (mode == Mode::Sequencer)
        more = {W::ProgramSelector}; // its edits would reach a combination the instrument no longer plays
    else
        return {};
    // The two windows every switch closes come first, then the ones of this mode.
    closed.insert(closed.end(), more.begin(), more.end());
    return closed;
}

} // namespace quillon
