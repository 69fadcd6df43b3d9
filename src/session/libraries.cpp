#include "session/libraries.h"

#include <algorithm>

#include "library/duplicates.h"
#include "library/library_search.h"
#include "model/dump_codec.h"
#include "session/session.h"

namespace quillon {

namespace texts {
const char* const kProgramLibrary = "Program Library";
const char* const kCaptionWithPath = "Program Library - ";
const char* const kNoProgramsLoaded = "No Programs Loaded!";
const char* const kSaved = " Saved: ";
const char* const kSaveFailed = "Could not save ";
const char* const kBankLabel = "Programs Bank ";
const char* const kFileLabel = "Programs From File:";
const char* const kDuplicatesRemoved = " duplicates removed";
} // namespace texts

ProgramLibrarian::ProgramLibrarian(Session& session, LibrariesObserver*& observer)
    : m_session(session), m_observer(observer) {}

std::string ProgramLibrarian::caption() const {
    return m_library.path().empty() ? texts::kProgramLibrary : texts::kCaptionWithPath + m_library.path();
}

std::string ProgramLibrarian::bankLabel() const {
    return m_bankShown < 4
               ? texts::kBankLabel + std::string(1, bankLetter(static_cast<std::size_t>(m_bankShown))) + ":"
               : texts::kFileLabel;
}

void ProgramLibrarian::changed() {
    m_observer->programLibraryChanged();
}

void ProgramLibrarian::status(const std::string& text) {
    m_observer->programLibraryStatus(text);
}

void ProgramLibrarian::showBank(int bank) {
    if (bank < 0 || bank > 3)
        return;
    const auto& records = m_session.model().programs[static_cast<std::size_t>(bank)];
    m_bankList.assign(records.begin(), records.end());
    m_bankShown = bank;
    m_bankFile.clear();
    m_observer->programBankListChanged();
}

bool ProgramLibrarian::insertFile(const std::filesystem::path& path) {
    auto read = readLibraryFile<ProgramRecord>(path, LibrarySource::Insert);
    if (!read) {
        m_observer->showMessage(texts::kNoProgramsLoaded);
        return false;
    }
    m_bankList = std::move(read.records);
    m_bankShown = 4;
    m_bankFile = path.string();
    m_observer->programBankListChanged();
    return true;
}

bool ProgramLibrarian::loadFile(const std::filesystem::path& path, LibrarySource source, bool quiet) {
    auto read = readLibraryFile<ProgramRecord>(path, source);
    if (!read) {
        if (!quiet)
            m_observer->showMessage(texts::kNoProgramsLoaded);
        return false;
    }
    m_library.reset(std::move(read.records), path.string());
    m_recent.add(path.string());
    changed();
    return true;
}

void ProgramLibrarian::newLibrary() {
    m_library.reset({}, {});
    changed();
}

void ProgramLibrarian::loadFromBank(int bank) {
    if (bank < 0 || bank > 3)
        return;
    const auto& records = m_session.model().programs[static_cast<std::size_t>(bank)];
    m_library.replaceAll({records.begin(), records.end()});
    m_library.setPath({});
    changed();
}

void ProgramLibrarian::append(std::vector<ProgramRecord> programs) {
    m_library.insert(m_library.size(), std::move(programs));
    changed();
}

LibrarySaveResult ProgramLibrarian::save() {
    if (!hasLibraryExtension(m_library.path(), LibraryRecord<ProgramRecord>::kExtension))
        return LibrarySaveResult::NeedsName;
    return saveAs(m_library.path());
}

LibrarySaveResult ProgramLibrarian::saveAs(const std::string& path) {
    if (!writeLibraryFile(path, m_library.records())) {
        m_observer->showMessage(texts::kSaveFailed + path);
        return LibrarySaveResult::Failed;
    }
    m_library.setPath(path);
    m_library.setModified(false);
    m_recent.add(path);
    changed();
    status(texts::kSaved + path);
    return LibrarySaveResult::Saved;
}

LibrarySaveResult ProgramLibrarian::saveIfAutomatic() {
    return m_autoSave && m_library.modified() ? save() : LibrarySaveResult::Saved;
}

bool ProgramLibrarian::canPaste() const {
    return m_session.model().programClipboard.has_value();
}

std::size_t ProgramLibrarian::pasteAdd(std::size_t before) {
    const auto& clip = m_session.model().programClipboard;
    if (!clip)
        return 0;
    std::vector<ProgramRecord> records{*clip};
    if (m_rangeClipboard.size() >= 2 && *clip == m_rangeCopiedWith)
        records = m_rangeClipboard;
    const std::size_t n = records.size();
    m_library.insert(before, std::move(records));
    changed();
    return n;
}

std::size_t ProgramLibrarian::insert(std::vector<ProgramRecord> programs, std::size_t before) {
    const std::size_t n = programs.size();
    m_library.insert(before, std::move(programs));
    changed();
    return n;
}

std::size_t ProgramLibrarian::addFromBank(const std::vector<std::size_t>& positions, std::size_t before) {
    std::vector<ProgramRecord> records;
    for (std::size_t p : positions)
        if (p < m_bankList.size())
            records.push_back(m_bankList[p]);
    const std::size_t n = records.size();
    m_library.insert(before, std::move(records));
    changed();
    return n;
}

const ProgramRecord* ProgramLibrarian::entry(LibraryGrid grid, std::size_t position) const {
    const auto& list = grid == LibraryGrid::Library ? m_library.records() : m_bankList;
    return position < list.size() ? &list[position] : nullptr;
}

void ProgramLibrarian::copy(LibraryGrid grid, std::size_t current,
                            const std::vector<std::size_t>& positions) {
    const ProgramRecord* r = entry(grid, current);
    if (!r)
        return;
    m_session.model().programClipboard = *r;
    m_rangeClipboard.clear();
    if (positions.size() < 2)
        return;
    for (std::size_t p : positions)
        if (const ProgramRecord* e = entry(grid, p))
            m_rangeClipboard.push_back(*e);
    m_rangeCopiedWith = *r;
}

void ProgramLibrarian::remove(const std::vector<std::size_t>& positions) {
    m_library.remove(positions);
    changed();
}

bool ProgramLibrarian::swap(std::size_t a, std::size_t b) {
    if (!m_library.swap(a, b))
        return false;
    changed();
    return true;
}

void ProgramLibrarian::sort() {
    m_library.sortByName();
    changed();
}

bool ProgramLibrarian::rename(LibraryGrid grid, std::size_t position, const std::string& name) {
    if (grid == LibraryGrid::Library) {
        if (!m_library.rename(position, name))
            return false;
        changed();
        return true;
    }
    if (!canRenameIn(grid) || position >= m_bankList.size())
        return false;
    renameRecord(m_bankList[position], name);
    m_session.model().programs[static_cast<std::size_t>(m_bankShown)][position] = m_bankList[position];
    m_observer->programBankListChanged();
    return true;
}

bool ProgramLibrarian::undo() {
    if (!m_library.undo())
        return false;
    changed();
    return true;
}

bool ProgramLibrarian::redo() {
    if (!m_library.redo())
        return false;
    changed();
    return true;
}

void ProgramLibrarian::send(LibraryGrid grid, std::size_t position) {
    const ProgramRecord* r = entry(grid, position);
    if (!r)
        return;
    const ProgramRecord program = *r;
    m_session.editBuffers().loadProgram(program);
    m_session.auditioning().send(
        buildProgramDump(m_session.editBuffers().composedProgram(), m_session.model().globalChannel));
}

std::vector<std::size_t> ProgramLibrarian::filter(const std::string& text) const {
    return filterPrograms(m_library.records(), text, m_session.tables().multisounds);
}

std::vector<bool> ProgramLibrarian::findDuplicates() const {
    const auto& records = m_library.records();
    std::vector<bool> marks = soundsAlsoIn<ProgramRecord>(records, m_bankList);
    for (const auto& group : duplicateGroups<ProgramRecord>(records))
        for (std::size_t p : group)
            marks[p] = true;
    return marks;
}

std::size_t ProgramLibrarian::removeDuplicates() {
    const auto later = laterDuplicates(duplicateGroups<ProgramRecord>(m_library.records()));
    if (later.empty())
        return 0;
    m_library.remove(later);
    changed();
    status(" " + std::to_string(later.size()) + texts::kDuplicatesRemoved);
    return later.size();
}

void ProgramLibrarian::readSettings() {
    m_settingsRead = true;
    const auto s = readLibrarySettings(m_session.dataFolder() / kProgramLibrarySettingsFile);
    if (!s)
        return;
    m_folder = s->folder;
    m_recent.assign(s->recent);
}

bool ProgramLibrarian::writeSettings() const {
    if (!m_settingsRead)
        return true;
    return writeLibrarySettings(m_session.dataFolder() / kProgramLibrarySettingsFile,
                                {m_folder, m_recent.paths()});
}

Libraries::Libraries(Session& session) : m_programs(session, m_observer) {}

} // namespace quillon
