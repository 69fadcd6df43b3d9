// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

#include "model/data_model.h"

namespace quillon::test {

// A program whose bytes run through every value 0-255 (so the top bits are exercised), named after `seed`.
ProgramRecord sampleProgram(int seed);
CombiRecord sampleCombi(int seed);
ProgramBank sampleProgramBank(int bank);
CombiBank sampleCombiBank(int bank);
GlobalBlock sampleGlobal();
DrumKitTable sampleDrums();
// A model whose every container differs from the initial one.
void fillModel(DataModel& model);

// A fresh empty folder, removed with its content at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

void writeBytes(const std::filesystem::path& path, ByteView bytes);
Bytes readBytes(const std::filesystem::path& path);
// A file's bytes as text, line ends as they stand.
std::string fileText(const std::filesystem::path& path);

} // namespace quillon::test
