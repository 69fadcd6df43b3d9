// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "model/edit_history.h"
#include "model/global_parameters.h"

namespace quillon {

class InstrumentLink;
class StatusSink;
struct DataModel;

class GlobalSettingsObserver {
public:
    virtual ~GlobalSettingsObserver() = default;
    // The global data changed (an edit, undo, a file, a dump from the instrument, Default, Restore).
    virtual void globalChanged() {}
};

// The global settings editor's side of the session: the instrument's global block, shown, edited in
// memory and sent whole when the user says so.
class GlobalSettings {
public:
    GlobalSettings(DataModel& model, InstrumentLink& instrument, StatusSink& status)
        : m_model(model), m_instrument(instrument), m_status(status) {}
    void setObserver(GlobalSettingsObserver* observer) { m_observer = observer; }

    // Each time the editor comes to the front: a block of blanks (nothing received or loaded yet)
    // becomes the initial data, and the first block shown is kept for Restore.
    void show();
    // "Global Settings", or "Global Settings - Initial" when show() found nothing there.
    const std::string& caption() const { return m_caption; }

    const GlobalBlock& block() const;
    int value(std::size_t offset) const;
    std::string text(std::size_t offset) const;
    // The master tune as the frequency panel shows it: "439.75 Hz".
    std::string frequencyText() const;
    bool userScaleShown() const;

    // One value stored (nothing is sent until Send); one undo step.
    void setValue(std::size_t offset, int value);
    bool undo();
    bool redo();
    // The edits of one gesture on a control (a drag, a typed entry, a run of wheel notches) are one undo
    // step.
    void beginGesture() { m_history.beginGesture(); }
    void endGesture() { m_history.endGesture(); }
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }

    // "Get": the instrument is asked for its global data; the dump comes back through the dispatcher.
    void get();
    // "Send": the block as one global dump.
    void send();
    // "Restore": the first block shown put back, shown and sent.
    bool canRestore() const { return m_initial.has_value(); }
    void restore();
    // "Default": the initial global data, shown; nothing is sent.
    void loadDefaults();

    // A ".01g" file: exactly the global dump, with the current channel in its header, written
    // atomically. False when it could not be written.
    bool saveFile(const std::filesystem::path& path);
    // Only a global dump is taken; the status text says what happened (" Global Setup received!" or why
    // the file was refused). Nothing is sent.
    bool openFile(const std::filesystem::path& path, std::string& status);

    // The dispatcher took a global dump: a new block to show, no step to take back into.
    void received();

private:
    void showInitialForBlank();
    void replace(const GlobalBlock& block);
    void changed();

    DataModel& m_model;
    InstrumentLink& m_instrument;
    StatusSink& m_status;
    GlobalSettingsObserver* m_observer = nullptr;
    std::optional<GlobalBlock> m_initial;
    std::string m_caption = "Global Settings";
    EditHistory<GlobalBlock> m_history;
};

} // namespace quillon
