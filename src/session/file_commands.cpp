// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/file_commands.h"

#include <algorithm>
#include <cctype>

#include "files/all_data_file_list.h"
#include "files/bank_files.h"
#include "files/dump_file_loader.h"
#include "files/file_io.h"
#include "midi/midi_io.h"
#include "model/all_data.h"
#include "model/data_model.h"
#include "model/dump_codec.h"
#include "model/dump_format.h"
#include "session/bank_browser.h"
#include "session/edit_buffers.h"
#include "session/status_sink.h"
#include "session/transfers.h"

namespace quillon {

// Carries out the file commands once a dialog has named the path. These cover loading dumps into
// the model, saving banks, single items, all-data images and raw messages, and keeping the
// all-data file list. Loading goes through loadDumpFile. It reads at most 1 MiB and classifies the
// bytes by the current mode. A single item is fed in as if received and then sent; bank and
// all-data files are written into the model and the browser is refreshed. Saves go through
// writeOrSay, which writes atomically and turns the outcome into Saved or Not saved status text;
// callers that keep another status clear it on success.
std::string FileCommands::loadDumpFile(const std::filesystem::path& path, int target) {
    // No dump comes near 1 MB; a bigger file is no dump and is not read whole.
    const auto bytes = readWholeFile(path, std::uintmax_t{1} << 20);
    // An unreadable or oversized file gives an empty status, the same as a file of no known kind.
    if (!bytes)
        return {};
    DataModel& m = m_model;
    const LoadKind kind = classifyDumpFile(*bytes, m.mode);
    const std::string loaded = " Loaded - " + path.string() + loadKindText(kind);
    const std::string refused = " Not loaded - " + path.string();
    // Out-of-range banks are pulled into range, so -1 becomes 0 and 7 becomes 3.
    target = std::clamp(target, 0, 3);
    const auto t = static_cast<std::size_t>(target);
    switch (kind) {
    case LoadKind::None:
        return {};
    case LoadKind::SingleProgram:
    case LoadKind::SingleCombi: {
        const bool program = kind == LoadKind::SingleProgram;
        const Bytes message = *bytes;
        if (!hasLayout(message, program ? kProgramDump : kCombiDump))
            return {}; // the right length but not a dump: nothing to load
        // Handled on the same path as a received message; sendCurrent then sends the current item
        // to the instrument.
        m_feedReceived(message);
        m_transfers.sendCurrent();
        break;
    }
    case LoadKind::ProgramBank:
        // Record i is read from byte i times the record size, so record 2 starts at 2 *
        // kProgramSize.
        for (std::size_t i = 0; i < kBankSize; ++i)
            m.programs[t][i] = recordAt<ProgramRecord>(*bytes, i * kProgramSize);
        m_browser.banksChanged();
        break;
    case LoadKind::CombiBank:
        for (std::size_t i = 0; i < kBankSize; ++i)
            m.combis[t][i] = recordAt<CombiRecord>(*bytes, i * kCombiSize);
        m_browser.banksChanged();
        break;
    case LoadKind::ProgramBanks:
    case LoadKind::CombiBanks: {
        // Bank 3 has no following bank to take the second half of a two-bank file.
        if (target == 3)
            return " Not loaded - a two-bank file needs a following bank";
        const bool ok = kind == LoadKind::ProgramBanks ? decodeProgramBanks(*bytes, m, target)
                                                       : decodeCombiBanks(*bytes, m, target);
        if (!ok)
            return refused;
        m_browser.banksChanged();
        break;
    }
    case LoadKind::AllDataImage:
    case LoadKind::AllDataMessage: {
        // An image is applied directly, whereas a message that fails to decode returns the refusal
        // text instead.
        if (kind == LoadKind::AllDataImage)
            applyAllData(m, *allDataImageFrom(*bytes));
        else if (!decodeAllData(*bytes, m))
            return refused + " - the all-data message is incomplete";
        m_browser.banksChanged();
        m_status.setStatus(loaded);
        // This case shows the first program bank without sending and returns here, so the common
        // status ending below is not reached.
        m_browser.showFirstProgramBankQuietly();
        return loaded;
    }
    }
    m_status.setStatus(loaded);
    return loaded;
}

bool FileCommands::saveAllData(const std::filesystem::path& path) {
    // The built image stays in the model even when the write fails.
    m_model.allData = buildAllData(m_model);
    return writeFileAtomically(path, m_model.allData);
}

FileResult FileCommands::dropFile(const std::filesystem::path& path, int targetBank) {
    MidiIo& midi = m_midi;
    // Input is held for the whole load, so no incoming message is handled while the model is being
    // filled.
    midi.suspendInput();
    const std::string status = loadDumpFile(path, targetBank);
    midi.resumeInput();
    const DataModel& m = m_model;
    // Only a status beginning with " Loaded" counts; " Not loaded" texts and empty ones do not.
    const bool loaded = status.rfind(" Loaded", 0) == 0;
    if (loaded && m.mode != Mode::DrumKit)
        m_browser.showBankQuietly(m.mode == Mode::Combi ? m.combiBank : m.programBank);
    return {loaded, status, {}};
}

FileResult FileCommands::saveAllDataFile(const std::filesystem::path& path) {
    if (saveAllData(path))
        return {true, " Saved - " + path.string() + " - All Data", {}};
    return {false, " Not saved - " + path.string() + " could not be written", {}};
}

FileResult FileCommands::writeOrSay(const std::filesystem::path& path, ByteView bytes) {
    if (writeFileAtomically(path, bytes))
        return {true, " Saved - " + path.string(), {}};
    return {false, " Not saved - " + path.string() + " could not be written", {}};
}

RecentList& FileCommands::allDataFileList() {
    // The file is read only while the list is empty, so a list that has been emptied is read again
    // on the next call.
    if (m_allDataFiles.paths().empty())
        m_allDataFiles.assign(readAllDataFileList(m_dataFolder));
    return m_allDataFiles;
}

std::string FileCommands::loadListedAllDataFile(const std::filesystem::path& path) {
    std::error_code error;
    // Both a failed size query and any length other than kAllDataSize leave everything as it was.
    if (std::filesystem::file_size(path, error) != kAllDataSize || error)
        return {};
    return loadDumpFile(path, 0);
}

FileResult FileCommands::saveRawMessage(const std::filesystem::path& path, ByteView message) {
    FileResult result = writeOrSay(path, message);
    if (result.ok)
        result.status.clear(); // the status line keeps what the receive said
    return result;
}

FileResult FileCommands::saveMonitorFile(const std::filesystem::path& path, ByteView contents) {
    return writeOrSay(path, contents);
}

RawMessageFile FileCommands::loadRawMessage(const std::filesystem::path& path, int option) {
    const Byte wanted = option == 3 ? fn::kAllData : fn::kSequencer;
    auto bytes = readWholeFile(path, std::uintmax_t{1} << 20);
    // The file is accepted only when it is non-empty, starts with the SysEx start byte and has the
    // wanted function; any option other than 3 expects a sequencer message.
    if (bytes && !bytes->empty() && functionOf(*bytes) == wanted && (*bytes)[0] == kSysexStart)
        return {std::move(bytes), {}, false};
    RawMessageFile result;
    result.message = option == 3 ? "This is not a 01w DUMP ALL file!" : "This is not a 01w SEQUENCE file!";
    // The all-data loader asks again; a sequencer file of the wrong kind is still what was chosen.
    if (option == 4 && bytes)
        result.bytes = std::move(bytes);
    else
        result.askAgain = true;
    return result;
}

BankFileLengths FileCommands::bankFileLengths() const {
    if (m_model.mode == Mode::Combi)
        return {kCombiBanksDump.messageSize(), kBankSize * kCombiSize};
    return {kProgramBanksDump.messageSize(), kBankSize * kProgramSize};
}

FileResult FileCommands::loadBanks(const std::filesystem::path& path) {
    const int shown = m_browser.currentBank();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A file exactly one pair long goes to target shown / 2, so bank 3 gives 1. Any other size, or
    // a size that cannot be read, goes to the shown bank.
    const int target = !error && size == bankFileLengths().pair ? shown / 2 : shown;
    const std::string status = loadDumpFile(path, target);
    // The browser returns to the bank shown before the load, whatever the load selected.
    m_browser.chooseBank(shown);
    // ok means some status came back, and that includes the Not loaded texts.
    return {!status.empty(), status, {}};
}

FileResult FileCommands::saveBanks(const std::filesystem::path& path) {
    const DataModel& m = m_model;
    // The first argument is currentBank / 2, so banks 2 and 3 both give 1.
    const int first = m_browser.currentBank() / 2;
    return writeOrSay(path, m.mode == Mode::Combi ? combiBanksFile(m, first, path.string())
                                                  : programBanksFile(m, first, path.string()));
}

FileResult FileCommands::singleItemCheck() const {
    const Bytes message = m_editBuffers.currentItemDump();
    // Modes without a single-item dump give ok false with no message, so no window opens.
    if (message.empty())
        return {};
    const bool combi = m_model.mode == Mode::Combi;
    // A dump whose function byte does not match the mode is refused with a message.
    if (functionOf(message) != (combi ? fn::kCombi : fn::kProgram))
        return {false, {}, combi ? "Combination not loaded!" : "Program not loaded!"};
    return {true, {}, {}};
}

FileResult FileCommands::saveSingleItem(const std::filesystem::path& path) {
    const FileResult check = singleItemCheck();
    if (!check.ok)
        return check;
    return writeOrSay(path, m_editBuffers.currentItemDump());
}

std::uintmax_t FileCommands::singleItemLength() const {
    return m_model.mode == Mode::Combi ? kCombiDump.messageSize() : kProgramDump.messageSize();
}

FileResult FileCommands::loadSingleItem(const std::filesystem::path& path) {
    const std::string status = loadDumpFile(path, 0);
    return {!status.empty(), status, {}};
}

FileResult FileCommands::saveCombiWithPrograms(const std::filesystem::path& path,
                                               const CombiWithPrograms& set) {
    FileResult result = writeOrSay(path, set.fileBytes());
    if (result.ok)
        result.status.clear(); // the loader's own window shows what it holds
    return result;
}

std::optional<CombiWithPrograms> FileCommands::loadCombiWithPrograms(const std::filesystem::path& path) {
    // The read is capped at the set's file size, and fromFile decides whether the bytes form a
    // set.
    const auto bytes = readWholeFile(path, CombiWithPrograms::kFileSize);
    return bytes ? CombiWithPrograms::fromFile(*bytes) : std::nullopt;
}

std::filesystem::path FileCommands::combiLoaderFolder() const {
    return m_midi.settings().lines[19];
}

} // namespace quillon
