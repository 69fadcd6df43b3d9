// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "library/library_records.h"
#include "session/drum_librarian.h"
#include "session/librarian.h"

namespace quillon {

class Auditioning;
class EditBuffers;
class EffectsEditing;
struct DataModel;
struct NameTables;

// What the program, combination and effect libraries work with: the banks and clipboards of the model,
// the edit buffers they send through, and their settings files in the data folder.
struct LibraryParts {
    DataModel& model;
    const NameTables& tables;
    const std::filesystem::path& dataFolder;
    EditBuffers& editBuffers;
    Auditioning& auditioning;
    EffectsEditing& effects;
};

// The program and combination libraries: the list beside the library shows a bank of the model (A-D) or
// the records of a file; a name typed in bank A or B renames that entry of the model; a settings file keeps
// the file browser's folder and the recent library files.
template <typename Record> class ItemLibrarian : public RecordLibrarian<Record> {
public:
    ItemLibrarian(const LibraryParts& parts, LibrarianTexts texts, const char* bankLabel,
                  const char* fileLabel, const char* settingsFile);

    std::string bankLabel() const override;
    void showBank(int bank) override;
    // A bank's 100 entries become an untitled library, so no later Save overwrites the old file with it.
    void loadFromBank(int bank);
    const std::vector<LibraryColumn>& columns(LibraryGrid grid) const override;
    std::string cellText(LibraryGrid grid, std::size_t position, int column) const override;
    std::vector<std::size_t> filter(const std::string& text) const override;
    void readSettings() override;
    bool writeSettings() const override;

protected:
    std::optional<Record> clipboard() const override;
    void setClipboard(const Record& record) override;
    void sendRecord(const Record& record) override;
    void renamedInBank(std::size_t position, const Record& record) override;

    LibraryParts m_parts;
    const char* m_bankLabel;
    const char* m_fileLabel;
    const char* m_settingsFile;
    std::vector<LibraryColumn> m_libraryColumns;
    std::vector<LibraryColumn> m_bankColumns;
};

class ProgramLibrarian : public ItemLibrarian<ProgramRecord> {
public:
    explicit ProgramLibrarian(const LibraryParts& parts);
};

// The combination library keeps nothing automatically: it has no Auto Save.
class CombiLibrarian : public ItemLibrarian<CombiRecord> {
public:
    explicit CombiLibrarian(const LibraryParts& parts);
};

// The effect library: effect settings with their labels. Beside it the effects of every program of a
// program bank (banks 0-3), of every combination of a combination bank (4-7) or of an all-data file (8).
// Send puts an entry's effects block into the current program or combination and sends that.
class EffectLibrarian : public RecordLibrarian<EffectEntry> {
public:
    static constexpr int kFirstCombiBank = 4;
    static constexpr int kFileBank = 8;

    explicit EffectLibrarian(const LibraryParts& parts);

    int fileBank() const override { return kFileBank; }
    std::string bankLabel() const override;
    void showBank(int bank) override;
    const std::vector<LibraryColumn>& columns(LibraryGrid grid) const override;
    std::string cellText(LibraryGrid grid, std::size_t position, int column) const override;
    bool canRenameIn(LibraryGrid grid) const override { return grid == LibraryGrid::Library; }
    std::string caption() const override;
    std::string promptCaption() const override;
    // Effect 1, effect 2 and the placement of an entry, as the window's three labels show them.
    std::vector<std::string> effectTexts(LibraryGrid grid, std::size_t position) const;
    // The settings file is only the list of recent library files.
    void readSettings() override;
    bool writeSettings() const override;

protected:
    std::optional<EffectEntry> clipboard() const override;
    void setClipboard(const EffectEntry& entry) override;
    void sendRecord(const EffectEntry& entry) override;
    std::optional<std::vector<EffectEntry>> readForInsert(const std::filesystem::path& path) const override;

private:
    LibraryParts m_parts;
    std::vector<LibraryColumn> m_libraryColumns;
    std::vector<LibraryColumn> m_bankColumns;
};

// Every library of the run, kept while their windows are hidden.
class Libraries {
public:
    // The drum library also plays drums of the kits through the MIDI output.
    Libraries(const LibraryParts& parts, MidiIo& midi, DrumKits& drumKits, const Performance& performance);
    ProgramLibrarian& programs() { return m_programs; }
    CombiLibrarian& combis() { return m_combis; }
    EffectLibrarian& effects() { return m_effects; }
    DrumLibrarian& drums() { return m_drums; }

private:
    ProgramLibrarian m_programs;
    CombiLibrarian m_combis;
    EffectLibrarian m_effects;
    DrumLibrarian m_drums;
};

} // namespace quillon
