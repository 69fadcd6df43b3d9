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

// The all-data file list, one path per line in "all_lib.ini".
inline constexpr const char* kAllDataListFile = "all_lib.ini";
std::vector<std::string> readAllDataFileList(const std::filesystem::path& dataFolder);
// Written only when the list holds entries; an empty list leaves the file as it was.
bool writeAllDataFileList(const std::filesystem::path& dataFolder, const std::vector<std::string>& list);

} // namespace quillon
