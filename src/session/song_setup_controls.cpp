// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/song_setup_controls.h"

#include <algorithm>

#include "files/song_setup_file.h"
#include "midi/catalogue.h"
#include "midi/midi_io.h"
#include "model/data_model.h"
#include "session/bank_browser.h"
#include "session/instrument_link.h"
#include "session/status_sink.h"

namespace quillon {

namespace {

// Clamps into 0..kSongChannels-1 so the display accessors never index past the arrays; an
// out-of-range channel reads the nearest end channel.
std::size_t at(int channel) {
    return static_cast<std::size_t>(std::clamp(channel, 0, kSongChannels - 1));
}

// The setters use this check instead and ignore a bad channel entirely.
bool validChannel(int channel) {
    return channel >= 0 && channel < kSongChannels;
}

} // namespace

void SongSetupControls::setCurrentChannel(int channel) {
    // Picking the current channel again, or a bad one, notifies no one.
    if (!validChannel(channel) || channel == m_current)
        return;
    m_current = channel;
    m_observer->songSetupChanged();
}

void SongSetupControls::enter() {
    m_instrument.sendModeChange(InstrumentMode::Sequencer);
    m_browser.switchMode(Mode::Sequencer);
}

void SongSetupControls::send(const Bytes& message) {
    m_midi.sendSysex(message);
}

void SongSetupControls::sendChannelProgram(int channel, int bank, int number) {
    // Only banks 0 and 1 with numbers 0-99 are sent; a rejected request changes neither the
    // current channel nor the setup.
    if (!validChannel(channel) || bank < 0 || bank > 1 || number < 0 || number > 99)
        return;
    // The channel becomes current with no notification of its own; the single call at the end
    // covers both changes.
    m_current = channel;
    // Bank 1, number 7 is stored as 107.
    const int program = bank * 100 + number;
    for (const Bytes& m : channelProgramMessages(channel, program))
        send(m);
    m_setup.programs[at(channel)] = program;
    m_observer->songSetupChanged();
}

void SongSetupControls::sendAll() {
    for (const Bytes& m : songSetupMessages(m_setup))
        send(m);
    m_status.setStatus(" Sent " + std::to_string(kSongChannels) + " channels");
}

void SongSetupControls::resetAll() {
    m_setup = SongSetup{};
    sendAll();
    // This status replaces the one that sendAll has just set.
    m_status.setStatus(" Reset all " + std::to_string(kSongChannels) + " channels");
    m_observer->songSetupChanged();
}

void SongSetupControls::setVolume(int channel, int volume) {
    if (!validChannel(channel))
        return;
    // Out-of-range values are clamped, not rejected, and the clamped value is both sent and
    // stored.
    volume = std::clamp(volume, 0, 127);
    send(channelVolumeMessage(channel, volume));
    m_setup.volumes[at(channel)] = volume;
    m_observer->songSetupChanged();
}

void SongSetupControls::setPan(int channel, int pan) {
    if (!validChannel(channel))
        return;
    pan = std::clamp(pan, 0, 127);
    send(channelPanMessage(channel, pan));
    m_setup.pans[at(channel)] = pan;
    m_observer->songSetupChanged();
}

void SongSetupControls::resetVolumes() {
    // Each channel goes through setVolume, so the observer hears one change per channel.
    for (int ch = 0; ch < kSongChannels; ++ch)
        setVolume(ch, kDefaultSongVolume);
}

void SongSetupControls::resetPans() {
    for (int ch = 0; ch < kSongChannels; ++ch)
        setPan(ch, kCentrePan);
}

std::string SongSetupControls::programLabel(int channel) const {
    return songProgramLabel(m_setup.programs[at(channel)], m_model.programs);
}

std::string SongSetupControls::volumeText(int channel) const {
    return std::to_string(m_setup.volumes[at(channel)]);
}

std::string SongSetupControls::panText(int channel) const {
    return quillon::panText(m_setup.pans[at(channel)]);
}

std::string SongSetupControls::channelEntry(int channel) const {
    // The entry numbers channels from 1: channel 2 reads "Chn. 3 ...".
    return "Chn. " + std::to_string(at(channel) + 1) + " " + programLabel(channel);
}

bool SongSetupControls::save(const std::filesystem::path& path) {
    return saveSongSetupFile(path, m_setup);
}

std::optional<int> SongSetupControls::load(const std::filesystem::path& path) {
    // Loading into a copy leaves the setup untouched when the file cannot be read or yields
    // nothing.
    SongSetup loaded = m_setup;
    const auto taken = loadSongSetupFile(path, loaded);
    // A file that is read but has no valid values returns 0 and notifies no one.
    if (taken && *taken > 0) {
        m_setup = loaded;
        m_observer->songSetupChanged();
    }
    return taken;
}

} // namespace quillon
