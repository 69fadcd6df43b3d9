// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/library_settings.h"
#include "model/combi_with_programs.h"
#include "model/records.h"

namespace quillon {

class BankBrowser;
class EditBuffers;
class MidiIo;
class StatusSink;
class Transfers;
struct DataModel;

// A complete message handled exactly as if the instrument had sent it, not counted as bytes received.
using ReceivedFeed = std::function<void(const Bytes& message)>;

// What a file command did: `status` for the status line (empty: it stays), a non-empty `message` for a
// message window.
struct FileResult {
    bool ok = false;
    std::string status;
    std::string message;
};

// A raw SysEx file read for transmitting: its bytes, or the message to show and whether to ask again.
struct RawMessageFile {
    std::optional<Bytes> bytes;
    std::string message;
    bool askAgain = false;
};

// The lengths a file of two banks and a file of one bank of the current mode have.
struct BankFileLengths {
    std::uintmax_t pair = 0;
    std::uintmax_t single = 0;
};

// Every file the user opens or saves, after the dialog named it: one path for the windows, the command-line
// tool and the tests.
class FileCommands {
public:
    FileCommands(DataModel& model, MidiIo& midi, const std::filesystem::path& dataFolder,
                 EditBuffers& editBuffers, Transfers& transfers, BankBrowser& browser, StatusSink& status,
                 ReceivedFeed feedReceived)
        : m_model(model), m_midi(midi), m_dataFolder(dataFolder), m_editBuffers(editBuffers),
          m_transfers(transfers), m_browser(browser), m_status(status),
          m_feedReceived(std::move(feedReceived)) {}

    // A file opened or dropped: recognised and loaded into `targetBank` as far as it goes there. Returns
    // the status text (empty for a file of no known kind, which changes nothing).
    std::string loadDumpFile(const std::filesystem::path& path, int targetBank);
    bool saveAllData(const std::filesystem::path& path);
    // A file dropped on the bank list: loaded like an opened one, with input held meanwhile, and the bank
    // it filled shown without sending anything.
    FileResult dropFile(const std::filesystem::path& path, int targetBank);
    // The same with the status texts of the File menu.
    FileResult saveAllDataFile(const std::filesystem::path& path);

    // The whole message the instrument offered to keep, as it came.
    FileResult saveRawMessage(const std::filesystem::path& path, ByteView message);
    // What a MIDI monitor shows, as the bytes of its messages (.syx) or as its lines of text.
    FileResult saveMonitorFile(const std::filesystem::path& path, ByteView contents);
    // Transmit option 3 takes an all-data message (function 50h), option 4 a sequencer message (48h).
    RawMessageFile loadRawMessage(const std::filesystem::path& path, int option);

    // Bank files of the current mode: a pair of banks (.01b/.01a/.syx) into the pair that holds the shown
    // bank, or one bank (.1pb/.1cb) into the shown bank; saved, the pair that holds the shown bank.
    BankFileLengths bankFileLengths() const;
    FileResult loadBanks(const std::filesystem::path& path);
    FileResult saveBanks(const std::filesystem::path& path);

    // The current program or combination as a single-item file, and back. `singleItemCheck` says before
    // the dialog opens whether there is an item to save (a message when the edit buffer is not one).
    FileResult singleItemCheck() const;
    FileResult saveSingleItem(const std::filesystem::path& path);
    std::uintmax_t singleItemLength() const;
    FileResult loadSingleItem(const std::filesystem::path& path);

    // The lengths the drum kit file dialogs accept: one kit (.drk) or all four (.01d/.syx).
    static constexpr std::uintmax_t kDrumKitFileLength = 420;
    static constexpr std::uintmax_t kDrumKitsDumpLength = 1927;

    // A combination with its programs (.1cp), kept in the folder the settings name for it.
    FileResult saveCombiWithPrograms(const std::filesystem::path& path, const CombiWithPrograms& set);
    std::optional<CombiWithPrograms> loadCombiWithPrograms(const std::filesystem::path& path);
    std::filesystem::path combiLoaderFolder() const;

    // The all-data file list, read from "all_lib.ini" when it is wanted while empty.
    RecentList& allDataFileList();
    // What it holds now, without reading the file (for shut-down: a list never used is not written).
    const std::vector<std::string>& allDataFilesHeld() const { return m_allDataFiles.paths(); }
    // A file of the list: loaded as an all-data file when it is exactly that long, else nothing happens.
    // The status text, or empty when nothing was loaded.
    std::string loadListedAllDataFile(const std::filesystem::path& path);

private:
    RecentList m_allDataFiles{std::numeric_limits<std::size_t>::max()};
    FileResult writeOrSay(const std::filesystem::path& path, ByteView bytes);

    DataModel& m_model;
    MidiIo& m_midi;
    const std::filesystem::path& m_dataFolder;
    EditBuffers& m_editBuffers;
    Transfers& m_transfers;
    BankBrowser& m_browser;
    StatusSink& m_status;
    ReceivedFeed m_feedReceived;
};

} // namespace quillon
