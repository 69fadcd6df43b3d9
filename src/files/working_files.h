// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/data_model.h"

namespace quillon {

inline constexpr const char* kAllDataWorkingFile = "01w.dat";

// "01wprg2.dat", "01wcmb3.dat": the working files of banks C (2) and D (3).
std::string programBankFileName(int bank);
std::string combiBankFileName(int bank);

// A bank working file of exactly 100 records, or nothing.
template <typename Record> std::optional<Bank<Record>> readBankFile(const std::filesystem::path& path);

// An all-data image file of exactly 61701 bytes: split into the model. Returns the status text
// (" Loaded - <path> - All Data") or nothing when the file does not hold an image.
std::optional<std::string> loadAllDataFile(DataModel& model, const std::filesystem::path& path);

// The command-line argument as a path: a text of 4 characters or fewer is no file name, and a leading
// double quote means the text is quoted (its first and last characters are dropped).
std::optional<std::filesystem::path> commandLineFile(const std::string& commandLine);

// Start-up: banks C and D from their files (or initial records), then the all-data image from the
// command-line file, else "01w.dat", else the defaults. Returns the status text of a loaded image.
// A working file that is there but unreadable or of the wrong size is renamed with a ".bad" suffix (the
// initial data take its place) and a message saying so is added to `problems`.
std::string readWorkingFiles(DataModel& model, const std::filesystem::path& dataFolder,
                             const std::string& commandLine, std::vector<std::string>* problems = nullptr);

// Shut-down: "01w.dat" from a freshly built image, then banks C and D. Each file is replaced atomically;
// returns false when any of them could not be written (the others are still written).
bool writeWorkingFiles(DataModel& model, const std::filesystem::path& dataFolder);

} // namespace quillon
