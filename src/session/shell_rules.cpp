#include "session/shell_rules.h"

#include <cstdio>
#include <fstream>

#include "files/file_io.h"
#include "midi/catalogue.h"

namespace quillon {

std::string mainWindowTitle(int major, int minor, int revision) {
    return "Quillon  -   Ver." + std::to_string(major) + "." + std::to_string(minor) + " Rev." +
           std::to_string(revision);
}

std::string mainWindowTitle() {
    int major = 0, minor = 0, revision = 0;
    std::sscanf(QUILLON_VERSION, "%d.%d.%d", &major, &minor, &revision);
    return mainWindowTitle(major, minor, revision);
}

MainMenuState mainMenuState(Mode mode, const std::string& nameBox) {
    MainMenuState s;
    const bool program = mode == Mode::Program;
    const bool combi = mode == Mode::Combi;
    s.openBanks = program || combi;
    s.combiProgramsLoader = combi;
    s.editItems = program || combi;
    s.newCaption = program ? "&New Program" : combi ? "&New Combination" : "&New";
    s.midiItems = program || combi;
    s.sendCaption = "&Send " + nameBox + "  Program to 01W";
    s.genetics = program || combi;
    return s;
}

Bytes frontPanelMessage(int slider, int value, int channel) {
    return parameterChange(0x00, 0x05, static_cast<Byte>(slider), value, channel);
}

std::string lastCommandText(ByteView message) {
    std::string text;
    char hex[4];
    for (std::size_t i = 0; i < message.size(); ++i) {
        std::snprintf(hex, sizeof hex, "%X", message[i]);
        text += (i ? "," : "") + std::string(hex);
    }
    return text;
}

int sliderScaleMarks(int minimum, int maximum) {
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

std::vector<std::string> readAllDataFileList(const std::filesystem::path& dataFolder) {
    std::vector<std::string> list;
    std::ifstream in(dataFolder / kAllDataListFile, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            list.push_back(line);
    }
    return list;
}

bool writeAllDataFileList(const std::filesystem::path& dataFolder, const std::vector<std::string>& list) {
    if (list.empty())
        return true;
    std::string text;
    for (const std::string& path : list)
        text += path + "\r\n";
    return writeFileAtomically(dataFolder / kAllDataListFile, Bytes(text.begin(), text.end()));
}

} // namespace quillon
