// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/libraries.h"

#include "library/effect_entries.h"
#include "model/data_model.h"
#include "model/dump_codec.h"
#include "model/name_tables.h"
#include "session/auditioning.h"
#include "session/edit_buffers.h"
#include "session/effects_editing.h"

namespace quillon {

namespace texts {
// Header of the Send column, shared by the bank and library grids of the item and effect
// librarians.
const char* const kSend = "Send";
const char* const kProgramHeader = "  Program";
const char* const kCombiHeader = "  Combination";
const char* const kEffectHeader = "  Ai2 Effect";
const char* const kEffectCaption = "Ai2 Effect Library";
// Caption used while the effect library has no path; otherwise caption() joins baseCaption() and
// the path.
const char* const kEffectFirstCaption = "Ai2 Effect Library Library";
const char* const kEffectBankLabel = "Ai2 Effect ";
const char* const kEffectFileLabel = "Ai2 Effect From File:";
const char* const kEffectNoBankLabel = "Ai2 Effects:";
// Indexed by the effect librarian's bank number: 0-3 are program banks and 4-7 combination banks,
// matching kFirstCombiBank. bankLabel() reaches it only after ruling out the file bank and
// negative values.
const char* const kEffectTips[] = {"Prog Bank A",  "Prog Bank B",  "Prog Bank C",  "Prog Bank D",
                                   "Combi Bank A", "Combi Bank B", "Combi Bank C", "Combi Bank D"};
} // namespace texts

namespace {

// Widths in twips, as the grids of the instrument's other windows measure them.
constexpr int kNumberTwips = 390;
constexpr int kNameTwips = 1400;
constexpr int kSendTwips = 510;
constexpr int kWriteTwips = 250;
// The effect library's name column holds the whole label; the list beside it uses kShortLabelTwips
// and shows only the first kShortLabelSize characters.
constexpr int kLabelTwips = 4390;
constexpr int kShortLabelTwips = 1790;
// The list beside the effect library shows the start of each label: kind, number and name.
constexpr std::size_t kShortLabelSize = 19;

// Picks the model's bank array for the record type at compile time. It returns a reference, so
// showBank, loadFromBank and renamedInBank work on the model itself. Any record type other than
// ProgramRecord gets the combination banks.
template <typename Record> auto& modelBanks(DataModel& m) {
    if constexpr (std::is_same_v<Record, ProgramRecord>)
        return m.programs;
    else
        return m.combis;
}

} // namespace

// The library grid is the bank grid plus a write column, so the first three columns line up in
// both grids and cellText serves both with the same column numbers.
template <typename Record>
ItemLibrarian<Record>::ItemLibrarian(const LibraryParts& parts, LibrarianTexts texts, const char* bankLabel,
                                     const char* fileLabel, const char* settingsFile)
    : RecordLibrarian<Record>(texts), m_parts(parts), m_bankLabel(bankLabel), m_fileLabel(fileLabel),
      m_settingsFile(settingsFile) {
    // Only the name column's header differs between the program and combination librarians.
    const char* header = std::is_same_v<Record, ProgramRecord> ? texts::kProgramHeader : texts::kCombiHeader;
    m_bankColumns = {{"", kNumberTwips, LibraryColumnKind::Number},
                     {header, kNameTwips, LibraryColumnKind::Name},
                     {texts::kSend, kSendTwips, LibraryColumnKind::Send, true}};
    m_libraryColumns = m_bankColumns;
    m_libraryColumns.push_back({"W", kWriteTwips, LibraryColumnKind::Write});
}

// Banks 0-3 give the bank label, then bankLetter of the bank, then a colon. For example, bank 2 of
// the program librarian gives "Programs Bank " followed by bankLetter(2) and ":". Any other shown
// value, such as a file, gives the file label.
template <typename Record> std::string ItemLibrarian<Record>::bankLabel() const {
    return this->m_bankShown < 4
               ? m_bankLabel + std::string(1, bankLetter(std::size_t(this->m_bankShown))) + ":"
               : m_fileLabel;
}

// Banks outside 0-3 are ignored, and the list beside the library stays as it was. The bank's
// records are copied into a new vector for setBankList.
template <typename Record> void ItemLibrarian<Record>::showBank(int bank) {
    if (bank < 0 || bank > 3)
        return;
    const auto& records = modelBanks<Record>(m_parts.model)[static_cast<std::size_t>(bank)];
    this->setBankList({records.begin(), records.end()}, bank);
}

// The library is replaced with a copy of the bank's records and the path is cleared before
// changed() is called. Whatever changed() updates then sees both the new records and the empty
// path.
template <typename Record> void ItemLibrarian<Record>::loadFromBank(int bank) {
    if (bank < 0 || bank > 3)
        return;
    const auto& records = modelBanks<Record>(m_parts.model)[static_cast<std::size_t>(bank)];
    this->m_library.replaceAll({records.begin(), records.end()});
    this->m_library.setPath({});
    this->changed();
}

template <typename Record>
const std::vector<LibraryColumn>& ItemLibrarian<Record>::columns(LibraryGrid grid) const {
    return grid == LibraryGrid::Library ? m_libraryColumns : m_bankColumns;
}

// Column 0 shows the position and column 1 the name from nameOf. Any later column, Send or W, gets
// empty text.
template <typename Record>
std::string ItemLibrarian<Record>::cellText(LibraryGrid grid, std::size_t position, int column) const {
    if (column == 0)
        return std::to_string(position);
    return column == 1 ? this->nameOf(grid, position) : std::string();
}

// Program filtering also receives the multisound names table, while combinations go through
// filterByName alone.
template <typename Record>
std::vector<std::size_t> ItemLibrarian<Record>::filter(const std::string& text) const {
    if constexpr (std::is_same_v<Record, ProgramRecord>)
        return filterPrograms(this->m_library.records(), text, m_parts.tables.multisounds);
    else
        return filterByName<Record>(this->m_library.records(), text);
}

// The clipboard is kept in the model, one per record type, not in the librarian.
template <typename Record> std::optional<Record> ItemLibrarian<Record>::clipboard() const {
    if constexpr (std::is_same_v<Record, ProgramRecord>)
        return m_parts.model.programClipboard;
    else
        return m_parts.model.combiClipboard;
}

template <typename Record> void ItemLibrarian<Record>::setClipboard(const Record& record) {
    if constexpr (std::is_same_v<Record, ProgramRecord>)
        m_parts.model.programClipboard = record;
    else
        m_parts.model.combiClipboard = record;
}

// The record is first loaded into the edit buffers, and the dump is built from the buffers'
// composed result rather than from the record. What is sent therefore matches what the edit
// buffers now hold. The model's global channel goes into the dump.
template <typename Record> void ItemLibrarian<Record>::sendRecord(const Record& record) {
    EditBuffers& buffers = m_parts.editBuffers;
    const int channel = m_parts.model.globalChannel;
    if constexpr (std::is_same_v<Record, ProgramRecord>) {
        buffers.loadProgram(record);
        m_parts.auditioning.send(buildProgramDump(buffers.composedProgram(), channel));
    } else {
        buffers.loadCombi(record);
        m_parts.auditioning.send(buildCombiDump(buffers.composedCombi(), channel));
    }
}

// Writes the renamed record back into the model bank shown beside the library, at the same
// position.
template <typename Record>
void ItemLibrarian<Record>::renamedInBank(std::size_t position, const Record& record) {
    modelBanks<Record>(m_parts.model)[static_cast<std::size_t>(this->m_bankShown)][position] = record;
}

// m_settingsRead is set even when reading gives nothing, so a later writeSettings still writes. If
// the file gives nothing, the folder and the recent list keep their current values.
template <typename Record> void ItemLibrarian<Record>::readSettings() {
    this->m_settingsRead = true;
    const auto s = readLibrarySettings(m_parts.dataFolder / m_settingsFile);
    if (!s)
        return;
    this->m_folder = s->folder;
    this->m_recent.assign(s->recent);
}

// Before readSettings has run, nothing is written and true is returned, so the settings file is
// not replaced with values that were never loaded.
template <typename Record> bool ItemLibrarian<Record>::writeSettings() const {
    if (!this->m_settingsRead)
        return true;
    return writeLibrarySettings(m_parts.dataFolder / m_settingsFile,
                                {this->m_folder, this->m_recent.paths()});
}

// The template's members are defined only in this file, so these two explicit instantiations are
// the record types other files can link against.
template class ItemLibrarian<ProgramRecord>;
template class ItemLibrarian<CombiRecord>;

// For example, removed 3 gives " 3 duplicates removed". Removed 0 with alsoBeside 2 gives " No
// duplicates in the library (2 entries are also in the list beside it)". alsoBeside is reported
// only when nothing was removed.
std::string duplicatesRemovedText(std::size_t removed, std::size_t alsoBeside) {
    if (removed == 1)
        return " 1 duplicate removed";
    if (removed > 1)
        return " " + std::to_string(removed) + " duplicates removed";
    if (alsoBeside == 0)
        return " No duplicates in the library";
    return " No duplicates in the library (" + std::to_string(alsoBeside) +
           (alsoBeside == 1 ? " entry is" : " entries are") + " also in the list beside it)";
}

ProgramLibrarian::ProgramLibrarian(const LibraryParts& parts)
    : ItemLibrarian<ProgramRecord>(
          parts, {"Program Library", "No Programs Loaded!", kLibrarySaveFailed, kLibrarySaved},
          "Programs Bank ", "Programs From File:", kProgramLibrarySettingsFile) {}

CombiLibrarian::CombiLibrarian(const LibraryParts& parts)
    : ItemLibrarian<CombiRecord>(
          parts, {"Combination Library", "No Combinations Loaded!", kLibrarySaveFailed, kLibrarySaved},
          "Combination Bank ", "Combinations:", kCombiLibrarySettingsFile) {}

// Unlike the item librarians, the two grids here have different columns: the list beside the
// library has no number column, only a short label and Send.
EffectLibrarian::EffectLibrarian(const LibraryParts& parts)
    : RecordLibrarian<EffectEntry>(
          {texts::kEffectCaption, "No Effects Loaded!", kLibrarySaveFailed, kLibrarySaved}),
      m_parts(parts) {
    // Nothing is shown beside the library until a bank or a file is chosen.
    m_bankShown = -1;
    m_libraryColumns = {{"", kNumberTwips, LibraryColumnKind::Number},
                        {texts::kEffectHeader, kLabelTwips, LibraryColumnKind::Name},
                        {texts::kSend, kSendTwips, LibraryColumnKind::Send, true}};
    m_bankColumns = {{texts::kEffectHeader, kShortLabelTwips, LibraryColumnKind::Text},
                     {texts::kSend, kSendTwips, LibraryColumnKind::Send, true}};
}

// With an empty path the fixed first caption is shown; otherwise the base caption and the path are
// joined by " - ".
std::string EffectLibrarian::caption() const {
    return m_library.path().empty() ? texts::kEffectFirstCaption : baseCaption() + " - " + m_library.path();
}

std::string EffectLibrarian::promptCaption() const {
    return texts::kEffectCaption;
}

// The checks run in this order: the file bank first, then negative values (the constructor starts
// at -1), and only then banks indexing kEffectTips.
std::string EffectLibrarian::bankLabel() const {
    if (m_bankShown == kFileBank)
        return texts::kEffectFileLabel;
    if (m_bankShown < 0)
        return texts::kEffectNoBankLabel;
    return texts::kEffectBankLabel + std::string(texts::kEffectTips[m_bankShown]) + ":";
}

// Values of kFileBank and above are ignored here. bank % 4 gives the model bank for both halves:
// bank 6 reads combination bank 2, and bank 2 reads program bank 2.
void EffectLibrarian::showBank(int bank) {
    if (bank < 0 || bank >= kFileBank)
        return;
    const std::size_t b = static_cast<std::size_t>(bank % kFirstCombiBank);
    if (bank < kFirstCombiBank)
        setBankList(programEffectEntries(m_parts.model.programs[b], m_parts.tables), bank);
    else
        setBankList(combiEffectEntries(m_parts.model.combis[b], m_parts.tables), bank);
}

const std::vector<LibraryColumn>& EffectLibrarian::columns(LibraryGrid grid) const {
    return grid == LibraryGrid::Library ? m_libraryColumns : m_bankColumns;
}

// A position with no entry gives empty text in every column. In the bank grid only column 0 has
// text, the entry's leading kShortLabelSize bytes. The library grid gives the position and the
// name, as the item librarians do.
std::string EffectLibrarian::cellText(LibraryGrid grid, std::size_t position, int column) const {
    const EffectEntry* e = entry(grid, position);
    if (!e)
        return {};
    if (grid == LibraryGrid::Bank)
        return column == 0 ? std::string(e->begin(), e->begin() + kShortLabelSize) : std::string();
    if (column == 0)
        return std::to_string(position);
    return column == 1 ? nameOf(grid, position) : std::string();
}

// Decodes the entry's effects block. block[0] and block[1] are named by effect type, and the whole
// block by placement, both from the name tables. An unknown position gives an empty vector, not
// three empty strings.
std::vector<std::string> EffectLibrarian::effectTexts(LibraryGrid grid, std::size_t position) const {
    const EffectEntry* e = entry(grid, position);
    if (!e)
        return {};
    const EffectsBlock block = effectsOfEntry(*e);
    const NameTables& tables = m_parts.tables;
    return {effectTypeName(block[0], tables), effectTypeName(block[1], tables),
            effectPlacementName(block, tables)};
}

// Only the recent list is read; unlike the item librarians, there is no folder to restore.
void EffectLibrarian::readSettings() {
    m_settingsRead = true;
    m_recent.assign(readRecentFile(m_parts.dataFolder / kEffectLibraryRecentFile));
}

// Follows the same rule as the item librarians: nothing is written before readSettings.
bool EffectLibrarian::writeSettings() const {
    if (!m_settingsRead)
        return true;
    return writeRecentFile(m_parts.dataFolder / kEffectLibraryRecentFile, m_recent.paths());
}

// The effects editor keeps its clipboard as a string. A string shorter than an entry counts as
// empty, and a longer one contributes only its first kEffectEntrySize bytes.
std::optional<EffectEntry> EffectLibrarian::clipboard() const {
    const std::string& clip = m_parts.effects.effectClipboard;
    if (clip.size() < kEffectEntrySize)
        return std::nullopt;
    EffectEntry entry{};
    std::copy_n(clip.begin(), kEffectEntrySize, entry.begin());
    return entry;
}

// Stores the whole entry as the clipboard string, so clipboard() reads it back byte for byte.
void EffectLibrarian::setClipboard(const EffectEntry& entry) {
    m_parts.effects.effectClipboard.assign(entry.begin(), entry.end());
}

void EffectLibrarian::sendRecord(const EffectEntry& entry) {
    // The effects belong to the current program or combination; a drum kit has none.
    const Mode mode = m_parts.model.mode;
    if (mode != Mode::Program && mode != Mode::Combi)
        return;
    // The effects are stored before the dump is taken, so currentItemDump already carries the new
    // block.
    m_parts.effects.storeEffects(effectsOfEntry(entry));
    // Clicked down the list, the item goes out as any audition does: never a backlog of dumps.
    m_parts.auditioning.send(m_parts.editBuffers.currentItemDump());
}

// A failed read gives nullopt, and the error detail is not used further.
std::optional<std::vector<EffectEntry>>
EffectLibrarian::readForInsert(const std::filesystem::path& path) const {
    LibraryReadError error = LibraryReadError::None;
    const auto bytes = readLibraryBytes(path, error);
    if (!bytes)
        return std::nullopt;
    // A file of exactly kAllDataSize bytes is read as all-data through allDataEffectEntries with
    // the name tables. Any other size is parsed as an effect library file.
    if (bytes->size() == kAllDataSize)
        return allDataEffectEntries(*bytes, m_parts.tables);
    // A library file shows its own entries.
    return effectEntriesFromFile(*bytes);
}

// The three record librarians share the same parts. The drum librarian takes its pieces one by
// one, plus the MIDI, kits and performance objects.
Libraries::Libraries(const LibraryParts& parts, MidiIo& midi, DrumKits& drumKits,
                     const Performance& performance)
    : m_programs(parts), m_combis(parts), m_effects(parts),
      m_drums(parts.model, midi, parts.tables, parts.dataFolder, drumKits, performance) {}

} // namespace quillon
