// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/drum_librarian.h"

#include "midi/midi_io.h"
#include "model/data_model.h"
#include "model/drum_kit.h"
#include "model/name_tables.h"
#include "session/drum_kits.h"
#include "session/performance.h"

namespace quillon {

namespace texts {
const char* const kCaption = "Drum Sound Library";
const char* const kPromptCaption = "Drum Library";
const char* const kNoneLoaded = "No Drum Sounds Loaded!";
const char* const kPartLeftOut = " bytes at the end of the file were no whole drum sound and were left out";
} // namespace texts

namespace {

// The grid's widths in twips; the columns of values all share one.
constexpr int kKitNumberTwips = 555;
constexpr int kInstrumentTwips = 2190;
constexpr int kValueTwips = 555;
constexpr int kAuditionTwips = 280;

// Dump's steps: the field each applies, in the order the instrument is told them.
constexpr DrumField kDumpFields[] = {DrumField::Sound, DrumField::Level, DrumField::Tune,  DrumField::Decay,
                                     DrumField::Pan,   DrumField::Group, DrumField::SendC, DrumField::SendD};

} // namespace

DrumLibrarian::DrumLibrarian(DataModel& model, MidiIo& midi, const NameTables& tables,
                             const std::filesystem::path& dataFolder, DrumKits& drumKits,
                             const Performance& performance)
    : RecordLibrarian<DrumKitEntry>({texts::kCaption, texts::kNoneLoaded, kLibrarySaveFailed, kLibrarySaved}),
      m_model(model), m_midi(midi), m_tables(tables), m_dataFolder(dataFolder), m_drumKits(drumKits),
      m_performance(performance) {
    using K = LibraryColumnKind;
    m_columns = {{"", kKitNumberTwips, K::Number},    {"  Instrument", kInstrumentTwips, K::Text},
                 {"Key", kValueTwips, K::Text, true}, {"Tune", kValueTwips, K::Text},
                 {"Level", kValueTwips, K::Text},     {"Decay", kValueTwips, K::Text},
                 {"Pan", kValueTwips, K::Text},       {"Exc", kValueTwips, K::Text},
                 {"SendC", kValueTwips, K::Text},     {"SendD", kValueTwips, K::Text},
                 {"Dump", kValueTwips, K::Dump},      {"A", kAuditionTwips, K::Audition}};
    m_bankShown = -1;
}

std::string DrumLibrarian::caption() const {
    return m_library.path().empty() ? texts::kCaption
                                    : std::string(texts::kCaption) + " - " + m_library.path();
}

std::string DrumLibrarian::promptCaption() const {
    return texts::kPromptCaption;
}

const std::vector<LibraryColumn>& DrumLibrarian::columns(LibraryGrid) const {
    return m_columns;
}

std::string DrumLibrarian::cellText(LibraryGrid grid, std::size_t position, int column) const {
    const DrumKitEntry* e = entry(grid, position);
    if (!e)
        return {};
    const NameTables& tables = m_tables;
    switch (column) {
    case 0:
        return std::to_string(position);
    case 1:
        return drumSoundText(tables.drumSounds, drumField(*e, DrumField::Sound));
    case 2:
        return drumKeyText(drumField(*e, DrumField::Key));
    case 3:
        return drumSignedText(drumField(*e, DrumField::Tune));
    case 4:
        return drumSignedText(drumField(*e, DrumField::Level));
    case 5:
        return drumSignedText(drumField(*e, DrumField::Decay));
    case 6:
        return drumPanText(tables, drumField(*e, DrumField::Pan));
    case 7:
        return drumGroupText(drumField(*e, DrumField::Group));
    // The sends read as the drum kit editor shows them: send C in the low four bits, send D in the high.
    case 8:
        return drumSendText(drumField(*e, DrumField::SendC));
    case 9:
        return drumSendText(drumField(*e, DrumField::SendD));
    default:
        return {};
    }
}

std::string DrumLibrarian::nameOf(LibraryGrid grid, std::size_t position) const {
    return cellText(grid, position, 1);
}

std::vector<std::size_t> DrumLibrarian::filter(const std::string& text) const {
    return filterDrumSounds(m_library.records(), text, m_tables.drumSounds);
}

std::string DrumLibrarian::patchViewText() const {
    const NameTable& sounds = m_tables.drumSounds;
    return patchViewLines(caption(), drumKitPatchLines(m_library.records(), sounds, sounds.size()));
}

bool DrumLibrarian::loadFile(const std::filesystem::path& path, LibrarySource source, bool quiet) {
    // The file is read once, by the load; its size alone tells whether a piece of an entry was left out.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!RecordLibrarian::loadFile(path, source, quiet))
        return false;
    if (ec || size < kDrumLibraryTag.size())
        return true;
    const std::size_t left = (size - kDrumLibraryTag.size()) % kDrumEntrySize;
    // Said even for a dropped file, whose refusal alone stays quiet: the entries left out are lost on Save.
    if (left > 0)
        observer().showMessage(std::to_string(left) + texts::kPartLeftOut);
    return true;
}

void DrumLibrarian::newLibrary(const std::string& path) {
    m_library.reset({}, path);
    changed();
}

void DrumLibrarian::addDrum(int position) {
    append({m_drumKits.entry(position)});
}

bool DrumLibrarian::startDump(std::size_t position, int key, bool play) {
    const DrumKitEntry* e = entry(LibraryGrid::Library, position);
    if (m_dump || !e || key < 0 || key >= kDrumsPerKit)
        return false;
    const DrumKits& kits = m_drumKits;
    m_dump = Dump{kits.entry(key), kits.kitsReplaced(), *e, kits.kit(), key, play};
    return true;
}

bool DrumLibrarian::dumpStep() {
    if (!m_dump)
        return false;
    DrumKits& kits = m_drumKits;
    // The kit shown changed under the sequence: the rest would land on another kit's drum.
    if (kits.kit() != m_dump->kit) {
        cancelDump();
        return false;
    }
    const int step = m_dump->step++;
    if (step < static_cast<int>(std::size(kDumpFields))) {
        const DrumField field = kDumpFields[step];
        kits.sendField(m_dump->key, field, drumField(m_dump->entry, field));
        return true;
    }
    if (m_dump->play)
        play(m_dump->key);
    cancelDump();
    return false;
}

void DrumLibrarian::cancelDump() {
    DrumKits& kits = m_drumKits;
    // Kits received from the instrument meanwhile took the undo steps away, and the table from before
    // them is not the instrument's: taking the Dump back would put the computer's old drums on it.
    if (m_dump && kits.kitsReplaced() == m_dump->kitsReplaced) {
        // Only the dumped drum is taken back: the other drums' changes meanwhile are steps of their own.
        DrumKitTable before = m_model.drums;
        const std::size_t drum = kitStart(m_dump->kit) + static_cast<std::size_t>(m_dump->key);
        before[drum] = m_dump->before;
        kits.recordStep(before);
    }
    m_dump.reset();
}

void DrumLibrarian::play(int key) {
    const int note = drumField(m_drumKits.entry(key), DrumField::Key);
    // A key byte past the last note has no note to play.
    if (note < 0 || note > 127)
        return;
    const Byte channel = static_cast<Byte>(m_midi.playChannel & 0x0F);
    const Byte velocity = static_cast<Byte>(m_performance.noteVelocity());
    m_midi.sendShort(static_cast<Byte>(0x90 | channel), static_cast<Byte>(note), velocity);
    m_midi.sendShort(static_cast<Byte>(0x90 | channel), static_cast<Byte>(note), 0);
}

void DrumLibrarian::readSettings() {
    m_settingsRead = true;
    m_recent.assign(readRecentFile(m_dataFolder / kDrumLibraryRecentFile));
}

bool DrumLibrarian::writeSettings() const {
    if (!m_settingsRead)
        return true;
    std::vector<std::string> paths = m_recent.paths();
    if (paths.size() > kRecentShown)
        paths.resize(kRecentShown);
    return writeRecentFile(m_dataFolder / kDrumLibraryRecentFile, paths);
}

bool DrumLibrarian::loadRecent(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) <= kDrumLibraryTag.size() - 1 || ec) {
        m_recent.remove(path);
        observer().showMessage(cantFindMessage(path));
        changed();
        return false;
    }
    return loadFile(path, LibrarySource::Load);
}

std::optional<DrumKitEntry> DrumLibrarian::clipboard() const {
    return m_drumKits.drumClipboard();
}

void DrumLibrarian::setClipboard(const DrumKitEntry& entry) {
    m_drumKits.copyEntry(entry);
}

} // namespace quillon
