// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/global_settings.h"

#include "files/file_io.h"
#include "midi/catalogue.h"
#include "model/data_model.h"
#include "model/dump_codec.h"
#include "session/instrument_link.h"
#include "session/status_sink.h"

namespace quillon {

namespace {
// The status texts start with a space, as the other status lines do.
const char* const kCaption = "Global Settings";
const char* const kInitialCaption = "Global Settings - Initial";
const char* const kReceived = " Global Setup received!";
const char* const kNotGlobal = " Not a global settings file - nothing loaded";
} // namespace

const GlobalBlock& GlobalSettings::block() const {
    return m_model.global;
}

void GlobalSettings::show() {
    showInitialForBlank();
    // Only the first call keeps a block, so Restore goes back to the first block ever shown; since
    // showInitialForBlank ran first, a blank block is kept as the defaults, not as blanks.
    if (!m_initial)
        m_initial = m_model.global;
}

// Every image shown, whether opened, received or loaded, names itself in the caption: an image of blanks
// (never received) shows the initial settings.
void GlobalSettings::showInitialForBlank() {
    GlobalBlock& g = m_model.global;
    // Reset on every call, so a block once shown as initial reads plain again after a dump or file
    // fills it.
    m_caption = kCaption;
    if (isBlankGlobal(g)) {
        // The model itself is overwritten, so a later Send or Save carries the defaults too.
        g = defaultGlobalBlock();
        m_caption = kInitialCaption;
    }
}

int GlobalSettings::value(std::size_t offset) const {
    return globalValue(block(), offset);
}

std::string GlobalSettings::text(std::size_t offset) const {
    return globalValueText(block(), offset);
}

std::string GlobalSettings::frequencyText() const {
    return masterTuneFrequency(value(global_offset::kMasterTune)) + " Hz";
}

bool GlobalSettings::userScaleShown() const {
    return value(global_offset::kScaleType) == kUserScaleType;
}

void GlobalSettings::setValue(std::size_t offset, int v) {
    GlobalBlock& g = m_model.global;
    // The copy lets the history keep the step and shows whether anything changed: storing the
    // value already there still records the step but tells no observer.
    const GlobalBlock before = g;
    setGlobalValue(g, offset, v);
    m_history.record(before, g);
    if (before != g)
        changed();
}

bool GlobalSettings::undo() {
    const auto step = m_history.undo();
    if (!step)
        return false;
    GlobalBlock& g = m_model.global;
    // Undo hands the step's after and before in the opposite order to redo, so one helper serves
    // both directions.
    g = applyChange(g, step->after, step->before);
    changed();
    return true;
}

bool GlobalSettings::redo() {
    const auto step = m_history.redo();
    if (!step)
        return false;
    GlobalBlock& g = m_model.global;
    g = applyChange(g, step->before, step->after);
    changed();
    return true;
}

void GlobalSettings::get() {
    m_instrument.sendSysex(dumpRequest(req::kGlobal, m_model.globalChannel));
}

void GlobalSettings::send() {
    m_instrument.sendSysex(buildGlobalDump(block(), m_model.globalChannel));
}

void GlobalSettings::restore() {
    if (!m_initial)
        return;
    // Unlike received(), replace records an undo step, so a Restore can be taken back.
    replace(*m_initial);
    send();
}

void GlobalSettings::loadDefaults() {
    replace(defaultGlobalBlock());
}

bool GlobalSettings::saveFile(const std::filesystem::path& path) {
    return writeFileAtomically(path, buildGlobalDump(block(), m_model.globalChannel));
}

bool GlobalSettings::openFile(const std::filesystem::path& path, std::string& status) {
    // A little more than a global dump is enough to tell; a huge file is never read whole.
    const auto bytes = readWholeFile(path, 4096);
    const auto g = bytes ? globalFromFile(*bytes) : std::nullopt;
    if (!g) {
        status = kNotGlobal;
        m_status.setStatus(status);
        return false;
    }
    replace(*g);
    status = kReceived;
    m_status.setStatus(status);
    return true;
}

void GlobalSettings::received() {
    // Steps recorded against the old block are dropped, since the instrument's dump replaced it
    // outside the history.
    m_history.clear();
    showInitialForBlank();
    changed();
}

void GlobalSettings::replace(const GlobalBlock& block) {
    GlobalBlock& g = m_model.global;
    // Recorded before the assignment so the step holds the replaced block; a blank block is then
    // still turned into defaults.
    m_history.record(g, block);
    g = block;
    showInitialForBlank();
    changed();
}

void GlobalSettings::changed() {
    if (m_observer)
        m_observer->globalChanged();
}

} // namespace quillon
