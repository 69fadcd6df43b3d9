// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "model/data_model.h"

namespace quillon {

// "Quillon  -   Ver.0.1 Rev.0" for version 0.1.0.
std::string mainWindowTitle(int major, int minor, int revision);
std::string mainWindowTitle(); // of this build

// Which main-menu items can be used, and what they read, in the current mode.
struct MainMenuState {
    bool openBanks = false; // "&Open  Program Banks", "&New Bank", "&Save  Program Banks", effects
    bool combiProgramsLoader = false;
    bool editItems = false; // "&New", "&Copy", "&Paste"
    std::string newCaption = "&New";
    bool midiItems = false; // write, send, get, pull
    std::string sendCaption = "&Send Current to 01W";
    bool genetics = false;
};
MainMenuState mainMenuState(Mode mode, const std::string& nameBox);

// The windows that belong to one mode. A switch to another mode puts away those of the others, so that no
// stale editor, clicked, sends its own mode or edits the other mode's buffer.
enum class ShellWindow {
    CombiWithPrograms,
    EffectsEditor,
    ProgramEditor,
    ProgramSubEditors, // oscillator, pitch envelope, filter, amplifier, program mode and wave shaping
    ProgramLibrary,
    ProgramSelector,
    ProgramMutation,
    CombiEditor,
    CombiLibrary,
    CombiMutation,
    EffectLibrary,
    DrumKitEditor,
    DrumSoundLibrary,
    DrumSoundSelector,
};
// The windows hidden or closed when the main window switches to `mode` from another mode.
std::vector<ShellWindow> windowsClosedBySwitchTo(Mode mode);

} // namespace quillon
