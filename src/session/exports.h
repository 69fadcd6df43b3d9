// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "midi/midi_settings.h"
#include "model/data_model.h"
#include "model/name_tables.h"
#include "sequencer/drum_map.h"
#include "sequencer/patch_name_files.h"

namespace quillon {

class MidiIo;

// What an export did: the text it built (shown by the patch view even when writing failed), whether the
// file was written, and the message to show, if any.
struct ExportResult {
    std::string text;
    bool written = false;
    std::string message;
};

// The sequencer files: the Cubase patch-name script, the Cakewalk instrument files, the MIDI Name Document
// and the Cubase drum map being edited. Texts are built afresh from the model each time.
class Exports {
public:
    Exports(const DataModel& model, const NameTables& tables, MidiIo& midi);

    // The script written to the stored path (longer than 4 characters) and handed back; with a short path
    // or a failed write the message says so and nothing is written.
    ExportResult updateCubaseScript();
    // The chosen file becomes the script path (kept in the settings file) and the script is written there.
    ExportResult createCubaseScript(const std::filesystem::path& path);
    const std::string& cubaseScriptPath() const;
    // The write window's "Update Cubase Script": after every write to the instrument the script is written
    // again while this is on.
    bool updateScriptAfterWrite = false;
    // Called after each write to the instrument's memory: the script follows when asked to.
    std::optional<ExportResult> afterWrite();

    // The Cakewalk instrument file, to the chosen path (which becomes the stored one). Success only when the
    // whole text reached the file.
    ExportResult writeCakewalkInstruments(const std::filesystem::path& path);
    // The path the dialog starts at: the stored one, or "Korg 01w.ins" while none is stored.
    std::string cakewalkPathOffered() const;
    // The note names of kit 0-3 as a Cakewalk instrument; the path is remembered for the run.
    ExportResult writeCakewalkDrumMap(const std::filesystem::path& path, int kit);
    const std::filesystem::path& drumInstrumentPath() const { return m_drumInstrumentPath; }
    // The MIDI Name Document of the banks and drum kits.
    ExportResult writeMidnam(const std::filesystem::path& path);

    // The patch view shows at most 32000 characters of a text, with a cut line after them.
    static std::string patchViewText(const std::string& text);

    // The Cubase drum map editor's map: built from a template and a kit, loaded from a file (refused with
    // a message that leaves the map as it was), or saved.
    const std::optional<DrumMap>& drumMap() const { return m_drumMap; }
    DrumMap* editedDrumMap() { return m_drumMap ? &*m_drumMap : nullptr; }
    void createDrumMap(DrumMapTemplate kind, int kit);
    std::string loadDrumMap(const std::filesystem::path& path);
    bool saveDrumMap(const std::filesystem::path& path);
    DrumMapTemplate drumMapTemplate() const { return m_drumMapTemplate; }
    const std::filesystem::path& drumMapPath() const { return m_drumMapPath; }
    // The map holds changes made since it was built, loaded or saved: building another would lose them.
    bool drumMapEdited() const;
    void closeDrumMap();
    // A press on a row of the map plays its note at once (the release sends the note-off).
    void auditionDrumMapRow(int row, DrumMapColumn column);
    void releaseDrumMapNote();

private:
    const DataModel& m_model;
    const NameTables& m_tables;
    MidiIo& m_midi;
    std::filesystem::path m_drumInstrumentPath;
    std::optional<DrumMap> m_drumMap;
    DrumMapTemplate m_drumMapTemplate = DrumMapTemplate::Gm64;
    std::filesystem::path m_drumMapPath;
    Bytes m_drumMapKept; // the map's bytes as last built, loaded or saved
    std::optional<std::array<Byte, 3>> m_sounding;
};

// The user-facing texts of the exports.
namespace export_texts {
inline constexpr const char* kInvalidCubasePath =
    "Invalid Path - Use PatchView to set new path to Cubase script";
inline constexpr const char* kCakewalkCreated = "Cakewalk Instrument File created in: ";
inline constexpr const char* kInvalidCakewalkPath =
    "Invalid Path\r\nUse PatchView's File Menu to set new path to Cakewalk INS";
inline constexpr const char* kCakewalkDefaultName = "Korg 01w.ins";
inline constexpr const char* kPatchViewCut = "--------------Cut--------------";
inline constexpr std::size_t kPatchViewLimit = 32000;
} // namespace export_texts

} // namespace quillon
