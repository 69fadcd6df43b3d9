/*
 * Keeps the editor's state in a data folder between sessions. Banks C and D (indices 2 and 3) each
 * have a raw file of 100 records, and global, drums and banks A and B travel in one all-data file.
 * readWorkingFiles first fills C and D from their files or from initial banks. It then loads an
 * all-data file named on the command line, else the folder's own one, and falls back to defaults
 * for global, drums, A and B. Save_Working_Files rebuilds the all-data image from the model and
 * writes it together with the four bank files.
 */
#include "model/working_files.h"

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

template <typename Record> std::optional<Bank<Record>> Load_Bank_File(const fs::path& path) {
    // A bank file must hold exactly 100 records, 17200 or 12800 bytes. A file of any other size
    // gives nothing.
    const auto bytes = readWholeFile(path, kBankSize * sizeof(Record));
    if (!bytes || bytes->size() != kBankSize * sizeof(Record))
        return std::nullopt;
    Bank<Record> bank;
    for (std::size_t i = 0; i < kBankSize; ++i)
        bank[i] = recordAt<Record>(*bytes, i * sizeof(Record));
    return bank;
}
template std::optional<ProgramBank> Load_Bank_File<ProgramRecord>(const fs::path&);
template std::optional<CombiBank> Load_Bank_File<CombiRecord>(const fs::path&);

// The model changes only when the file reads and allDataImageFrom accepts its bytes. The returned
// text is the status line.
std::optional<std::string> Load_All_Data_File(DataModel& model, const fs::path& path) {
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
    // A command line of four characters or fewer names no file. When it starts with a quote, its
    // first and last characters are removed, so "a b.dat" in quotes becomes a b.dat.
    if (commandLine.size() <= 4)
        return std::nullopt;
    if (commandLine.front() == '"')
        return fs::path(commandLine.substr(1, commandLine.size() - 2));
    return fs::path(commandLine);
}

std::string readWorkingFiles(DataModel& model, const fs::path& dataFolder, const std::string& commandLine) {
    for (int bank = 2; bank <= 3; ++bank) {
        const auto b = static_cast<std::size_t>(bank);
        model.programs[b] = Load_Bank_File<ProgramRecord>(dataFolder / programBankFileName(bank))
                                .value_or(initialProgramBank());
        model.combis[b] =
            Load_Bank_File<CombiRecord>(dataFolder / combiBankFileName(bank)).value_or(initialCombiBank());
    }
    // The command-line file comes first. If it fails to load, the folder's all-data file is tried
    // next.
    if (const auto file = commandLineFile(commandLine))
        if (auto status = Load_All_Data_File(model, *file))
            return *status;
    if (auto status = Load_All_Data_File(model, dataFolder / kAllDataWorkingFile))
        return *status;
    // Reached only when no all-data file loaded; the empty string means there is no status to
    // show.
    model.global = defaultGlobalBlock();
    for (std::size_t b = 0; b < 2; ++b) {
        model.programs[b] = initialProgramBank();
        model.combis[b] = initialCombiBank();
    }
    model.drums.fill(kFreshDrumEntry);
    return {};
}

bool Save_Working_Files(DataModel& model, const fs::path& dataFolder) {
    std::error_code ec;
    // The error_code overload keeps a failing directory creation from throwing.
    fs::create_directories(dataFolder, ec);
    // The rebuilt image is also kept in model.allData.
    model.allData = buildAllData(model);
    bool ok = writeFileAtomically(dataFolder / kAllDataWorkingFile, model.allData);
    for (int bank = 2; bank <= 3; ++bank) {
        const auto b = static_cast<std::size_t>(bank);
        // The write comes before "&& ok", so every file is still written after an earlier failure.
        ok = writeFileAtomically(dataFolder / programBankFileName(bank), concatRecords(model.programs[b])) &&
             ok;
        ok = writeFileAtomically(dataFolder / combiBankFileName(bank), concatRecords(model.combis[b])) && ok;
    }
    return ok;
}

} // namespace quillon
