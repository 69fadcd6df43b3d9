// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "model/data_model.h"
#include "model/records.h"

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
// The windows hidden or closed when the main window switches to `mode` (0 program, 1 combination, 2 drum
// kit, 3 sequencer) from another mode.
std::vector<ShellWindow> windowsClosedBySwitchTo(int mode);

// The front-panel sliders: slider i (0-7) at value v as a parameter change.
Bytes frontPanelMessage(int slider, int value, int channel);

// "F0,42,30,2B,41,0,5,2,10,0,F7": the last-command window's form of a message.
std::string lastCommandText(ByteView message);

// The popup slider's scale marks for its range (0 when the range has none of its own).
int sliderScaleMarks(int minimum, int maximum);

// A popup slider sends a value only when it differs from the last one it sent.
class SliderSendRule {
public:
    static constexpr int kNothingSent = 1000;
    void reset() { m_last = kNothingSent; }
    // True (and remembered) when `value` should be sent.
    bool take(int value) {
        if (value == m_last)
            return false;
        m_last = value;
        return true;
    }

private:
    int m_last = kNothingSent;
};

// A program or combination name as a file name the dialog can propose: the padding blanks at the end
// dropped, and every character that a file system would take as a folder separator or refuses in a name
// (/ \ : * ? " < > | and control characters) replaced by "_", as are leading dots and names that Windows
// keeps for devices ("CON", "COM1", ...). Bytes of 80h and above stay as they are (the caller shows them as
// Latin-1). Empty for a name of blanks only.
std::string proposedFileName(const std::string& name);

} // namespace quillon
