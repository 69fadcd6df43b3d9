// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "session/librarian.h"

namespace quillon {

class DrumKits;
class MidiIo;
class Performance;
struct DataModel;
struct NameTables;

// The drum sound library: single drums (sound, key, tuning, level, decay, pan, exclusive group, effect
// sends) kept apart from the kits. An entry is applied to a drum of the kit the drum kit editor shows,
// field by field and paced (Dump), or the drum is played with it (audition). Nothing is shown beside the
// library.
class DrumLibrarian : public RecordLibrarian<DrumKitEntry> {
public:
    // The drum library remembers this many files in its menu.
    static constexpr std::size_t kRecentShown = 9;
    // Dump applies one field a step: sound, level, tune, decay, pan, group, the sends, and a last step
    // that plays the key when the audition asked for it.
    static constexpr int kDumpSteps = 9;

    DrumLibrarian(DataModel& model, MidiIo& midi, const NameTables& tables,
                  const std::filesystem::path& dataFolder, DrumKits& drumKits,
                  const Performance& performance);

    std::string caption() const override;
    std::string promptCaption() const override;
    std::string bankLabel() const override { return {}; }
    void showBank(int) override {}
    const std::vector<LibraryColumn>& columns(LibraryGrid grid) const override;
    std::string cellText(LibraryGrid grid, std::size_t position, int column) const override;
    // The drum sound's name: what the swap shows and the search looks in.
    std::string nameOf(LibraryGrid grid, std::size_t position) const override;
    bool canRenameIn(LibraryGrid) const override { return false; }
    std::vector<std::size_t> filter(const std::string& text) const override;
    std::string patchViewText() const override;

    // A file shorter than its tag is refused with a message; a piece shorter than an entry at its end is
    // left out, and the message says so.
    bool loadFile(const std::filesystem::path& path, LibrarySource source, bool quiet = false) override;
    // New names the file the next Save writes (the library is empty until then).
    void newLibrary(const std::string& path);
    using RecordLibrarian::newLibrary;
    // A drum of the drum kit editor's shown kit appended (a drop, "Paste To Librarian").
    void addDrum(int position);
    // Drum sounds have no order of their own to keep: Paste Add appends whatever row is current.
    std::size_t pasteAdd(std::size_t) override { return RecordLibrarian::pasteAdd(m_library.size()); }

    // Dump: `position`'s entry applied to drum `key` of the kit shown now; with `play` the key sounds at
    // the end. A sequence already running is left to finish; false then or when there is no such entry.
    bool startDump(std::size_t position, int key, bool play);
    // The next step; false once the sequence is over (finished, or stopped because the kit changed).
    bool dumpStep();
    bool dumpRunning() const { return m_dump.has_value(); }
    // The window went away: the steps not yet taken are dropped.
    void cancelDump();
    // Plays drum `key` of the shown kit: its note on the play channel, on and off at once.
    void play(int key);

    // The list of recent libraries ("drlib.ini"); a file that is gone is taken off with "Can't Find".
    void readSettings() override;
    bool writeSettings() const override;
    bool loadRecent(const std::string& path);

protected:
    std::optional<DrumKitEntry> clipboard() const override;
    void setClipboard(const DrumKitEntry& entry) override;
    void sendRecord(const DrumKitEntry&) override {}

private:
    struct Dump {
        DrumKitEntry before;      // the drum before the first step: the whole Dump is one undo step
        std::size_t kitsReplaced; // as the kits were when it began
        DrumKitEntry entry;
        int kit;
        int key;
        bool play;
        int step = 0;
    };

    DataModel& m_model;
    MidiIo& m_midi;
    const NameTables& m_tables;
    const std::filesystem::path& m_dataFolder;
    DrumKits& m_drumKits;
    const Performance& m_performance;
    std::vector<LibraryColumn> m_columns;
    std::optional<Dump> m_dump;
};

} // namespace quillon
