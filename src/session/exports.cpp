// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/exports.h"

#include "files/file_io.h"
#include "midi/midi_io.h"

namespace quillon {

namespace {

// Builds the sequencer export texts from the model and writes them atomically, reporting each
// outcome as an ExportResult whose text is kept even when writing fails. The stored Cubase script
// and Cakewalk paths live in the MIDI settings. The drum-map instrument path and the drum map
// editor's state live here. The drum map keeps the bytes it had when last built, loaded or saved,
// and drumMapEdited compares against them. Auditioning keeps at most one note sounding, and
// releaseDrumMapNote sends its note-off.
bool writeText(const std::filesystem::path& path, const std::string& text) {
    return writeFileAtomically(path, ByteView(reinterpret_cast<const Byte*>(text.data()), text.size()));
}

std::string couldNotWrite(const std::filesystem::path& path) {
    return "Could not write\r\n" + path.string();
}

} // namespace

Exports::Exports(const DataModel& model, const NameTables& tables, MidiIo& midi)
    : m_model(model), m_tables(tables), m_midi(midi) {}

const std::string& Exports::cubaseScriptPath() const {
    return m_midi.settings().cubaseScriptPath;
}

ExportResult Exports::updateCubaseScript() {
    ExportResult result;
    result.text = cubaseScript(patchNames(m_model));
    const std::string& path = cubaseScriptPath();
    // A stored path of 4 characters or fewer, such as an empty one, is not written to and counts
    // as a failed write.
    result.written = path.size() > 4 && writeText(path, result.text);
    if (!result.written)
        result.message = export_texts::kInvalidCubasePath;
    return result;
}

ExportResult Exports::createCubaseScript(const std::filesystem::path& path) {
    m_midi.settings().cubaseScriptPath = path.string();
    return updateCubaseScript();
}

std::optional<ExportResult> Exports::afterWrite() {
    if (!updateScriptAfterWrite)
        return std::nullopt;
    return updateCubaseScript();
}

std::string Exports::cakewalkPathOffered() const {
    const std::string& stored = m_midi.settings().cakewalkPath;
    return stored.size() < 4 ? export_texts::kCakewalkDefaultName : stored;
}

ExportResult Exports::writeCakewalkInstruments(const std::filesystem::path& path) {
    ExportResult result;
    // The path is stored even when it is refused below or the write fails.
    m_midi.settings().cakewalkPath = path.string();
    result.text = cakewalkInstruments(patchNames(m_model));
    // Success only when this write reached the file: an old file left behind by a failed write says
    // nothing.
    result.written = path.string().size() > 9 && writeText(path, result.text);
    result.message = result.written ? export_texts::kCakewalkCreated + std::string("\r\n") + path.string()
                                    : export_texts::kInvalidCakewalkPath;
    return result;
}

ExportResult Exports::writeCakewalkDrumMap(const std::filesystem::path& path, int kit) {
    ExportResult result;
    // Remembered before the write, so even a failed write changes drumInstrumentPath.
    m_drumInstrumentPath = path;
    result.text = cakewalkDrumMap(drumKit(m_model.drums, kit), m_tables.drumSounds);
    result.written = writeText(path, result.text);
    if (!result.written)
        result.message = couldNotWrite(path);
    return result;
}

ExportResult Exports::writeMidnam(const std::filesystem::path& path) {
    ExportResult result;
    result.text = midnamDocument(patchNames(m_model), m_model.drums, m_tables.drumSounds);
    // An empty document is never written and reports the same failure as a write error.
    result.written = !result.text.empty() && writeText(path, result.text);
    if (!result.written)
        result.message = couldNotWrite(path);
    return result;
}

std::string Exports::patchViewText(const std::string& text) {
    if (text.size() <= export_texts::kPatchViewLimit)
        return text;
    // For example, a 32001-character text comes back as its first 32000 characters, a CRLF and the
    // cut line.
    return text.substr(0, export_texts::kPatchViewLimit) + "\r\n" + export_texts::kPatchViewCut;
}

void Exports::createDrumMap(DrumMapTemplate kind, int kit) {
    m_drumMapTemplate = kind;
    // A freshly built map has no file yet. Keeping its image makes drumMapEdited false until the
    // map changes.
    m_drumMapPath.clear();
    m_drumMap =
        DrumMap::fromTemplate(kind, drumMapSoundNames(drumKit(m_model.drums, kit), m_tables.drumSounds));
    m_drumMapKept = m_drumMap->image();
}

std::string Exports::loadDrumMap(const std::filesystem::path& path) {
    // A drum map is at most a few kilobytes; anything far larger is not one.
    const auto bytes = readWholeFile(path, 1 << 20);
    if (!bytes)
        return "Cannot read\r\n" + path.string();
    // The Gm88 flag follows the template last chosen by createDrumMap, which is Gm64 until that
    // first runs.
    DrumMapParse parsed = DrumMap::parse(*bytes, m_drumMapTemplate == DrumMapTemplate::Gm88);
    if (!parsed.map)
        return parsed.error;
    m_drumMap = std::move(parsed.map);
    m_drumMapPath = path;
    m_drumMapKept = m_drumMap->image();
    return {};
}

bool Exports::saveDrumMap(const std::filesystem::path& path) {
    if (!m_drumMap || m_drumMap->rowCount() == 0 || path.string().size() <= 2)
        return false;
    // The path is taken before writing, but the kept bytes change only on success, so after a
    // failed save drumMapEdited stays true.
    m_drumMapPath = path;
    const Bytes image = m_drumMap->image();
    if (!writeFileAtomically(path, image))
        return false;
    m_drumMapKept = image;
    return true;
}

bool Exports::drumMapEdited() const {
    return m_drumMap && m_drumMap->image() != m_drumMapKept;
}

void Exports::closeDrumMap() {
    releaseDrumMapNote();
    m_drumMap.reset();
    m_drumMapPath.clear();
    m_drumMapKept.clear();
}

void Exports::auditionDrumMapRow(int row, DrumMapColumn column) {
    if (!m_drumMap || row < 0 || row >= m_drumMap->rowCount())
        return;
    // Releasing first means a new press never leaves the previous audition note hanging.
    releaseDrumMapNote();
    const auto on = m_drumMap->auditionNoteOn(row, column);
    m_midi.sendShort(on[0], on[1], on[2]);
    m_sounding = on;
}

void Exports::releaseDrumMapNote() {
    if (!m_sounding)
        return;
    const auto on = *m_sounding;
    // Cleared before sending, so a second call sends nothing. The note-off keeps the channel of
    // the note-on, so status 0x99 gives 0x89, with the same note and velocity 0.
    m_sounding.reset();
    m_midi.sendShort(static_cast<Byte>(0x80 | (on[0] & 0x0F)), on[1], 0);
}

} // namespace quillon
