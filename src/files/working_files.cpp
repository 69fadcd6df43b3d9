// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/working_files.h"

#include "files/file_io.h"
#include "model/all_data.h"

namespace quillon {

namespace fs = std::filesystem;

std::string programBankFileName(int bank) {
    return "01wprg" + std::to_string(bank) + ".dat";
}
std::string combiBankFileName(int bank) {
    return "01wcmb" + std::to_string(bank) + ".dat";
}

template <typename Record> std::optional<Bank<Record>> readBankFile(const fs::path& path) {
    const auto bytes = readWholeFile(path, kBankSize * sizeof(Record));
    if (!bytes || bytes->size() != kBankSize * sizeof(Record))
        return std::nullopt;
    Bank<Record> bank;
    for (std::size_t i = 0; i < kBankSize; ++i)
        bank[i] = recordAt<Record>(*bytes, i * sizeof(Record));
    return bank;
}
template std::optional<ProgramBank> readBankFile<ProgramRecord>(const fs::path&);
template std::optional<CombiBank> readBankFile<CombiRecord>(const fs::path&);

std::optional<std::string> loadAllDataFile(DataModel& model, const fs::path& path) {
    const auto bytes = readWholeFile(path, kAllDataSize);
    if (!bytes)
        return std::nullopt;
    const auto image = allDataImageFrom(*bytes);
    if (!image)
        return std::nullopt;
    applyAllData(model, *image);
    return " Loaded - " + path.string() + " - All Data";
}

std::optional<fs::path> commandLineFile(const std::string& commandLine) {
    if (commandLine.size() <= 4)
        return std::nullopt;
    if (commandLine.front() == '"')
        return fs::path(commandLine.substr(1, commandLine.size() - 2));
    return fs::path(commandLine);
}

namespace {

// A working file that is there but cannot be used is renamed out of the way, so that the initial data
// taking its place cannot overwrite it at exit; an earlier ".bad" file of the same name is kept too.
std::string setAside(const fs::path& path, std::uintmax_t expectedSize) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    const std::string what =
        "The working file " + path.string() +
        (ec || size == expectedSize
             ? std::string(" could not be read")
             : " is " + std::to_string(size) + " bytes long, not " + std::to_string(expectedSize));
    fs::path target = path.string() + ".bad";
    for (int n = 2; fs::symlink_status(target, ec).type() != fs::file_type::not_found; ++n)
        target = path.string() + "." + std::to_string(n) + ".bad";
    fs::rename(path, target, ec);
    if (ec)
        return what + ", and it could not be renamed (" + ec.message() +
               "). The initial data are used instead.";
    return what + ". It was renamed to " + target.filename().string() +
           " and the initial data are used instead.";
}

bool isThere(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

template <typename Record>
Bank<Record> readBankFileOrSetAside(const fs::path& path, const Bank<Record>& initial,
                                    std::vector<std::string>* problems) {
    if (auto bank = readBankFile<Record>(path))
        return *bank;
    if (isThere(path)) {
        std::string message = setAside(path, kBankSize * sizeof(Record));
        if (problems)
            problems->push_back(std::move(message));
    }
    return initial;
}

} // namespace

std::string readWorkingFiles(DataModel& model, const fs::path& dataFolder, const std::string& commandLine,
                             std::vector<std::string>* problems) {
    for (int bank = 2; bank <= 3; ++bank) {
        const auto b = static_cast<std::size_t>(bank);
        model.programs[b] =
            readBankFileOrSetAside(dataFolder / programBankFileName(bank), initialProgramBank(), problems);
        model.combis[b] =
            readBankFileOrSetAside(dataFolder / combiBankFileName(bank), initialCombiBank(), problems);
    }
    if (const auto file = commandLineFile(commandLine))
        if (auto status = loadAllDataFile(model, *file))
            return *status;
    const fs::path image = dataFolder / kAllDataWorkingFile;
    if (auto status = loadAllDataFile(model, image))
        return *status;
    if (isThere(image)) {
        std::string message = setAside(image, kAllDataSize);
        if (problems)
            problems->push_back(std::move(message));
    }
    model.global = defaultGlobalBlock();
    for (std::size_t b = 0; b < 2; ++b) {
        model.programs[b] = initialProgramBank();
        model.combis[b] = initialCombiBank();
    }
    model.drums.fill(kFreshDrumEntry);
    return {};
}

bool writeWorkingFiles(DataModel& model, const fs::path& dataFolder) {
    std::error_code ec;
    fs::create_directories(dataFolder, ec);
    model.allData = buildAllData(model);
    bool ok = writeFileAtomically(dataFolder / kAllDataWorkingFile, model.allData);
    for (int bank = 2; bank <= 3; ++bank) {
        const auto b = static_cast<std::size_t>(bank);
        ok = writeFileAtomically(dataFolder / programBankFileName(bank), concatRecords(model.programs[b])) &&
             ok;
        ok = writeFileAtomically(dataFolder / combiBankFileName(bank), concatRecords(model.combis[b])) && ok;
    }
    return ok;
}

} // namespace quillon
