#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillon {

class Session;

// Every file the user opens or saves.
class FileCommands {
public:
    explicit FileCommands(Session& session) : m_session(session) {}

    // A file opened or dropped: recognised and loaded into `targetBank` as far as it goes there. Returns
    // the status text (empty for a file of no known kind, which changes nothing).
    std::string loadDumpFile(const std::filesystem::path& path, int targetBank);
    bool saveAllData(const std::filesystem::path& path);

    std::vector<std::string> allDataFileList; // read from "all_lib.ini" when first needed

private:
    Session& m_session;
};

} // namespace quillon
