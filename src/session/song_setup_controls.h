// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "perform/song_setup.h"

namespace quillon {

class BankBrowser;
class InstrumentLink;
class MidiIo;
class StatusSink;
struct DataModel;

class SongSetupObserver {
public:
    virtual ~SongSetupObserver() = default;
    // Any program, volume or pan of the setup, or the current channel, changed.
    virtual void songSetupChanged() {}
};

// The sixteen channels of a sequencer song as the song setup, program select and mixer windows share them:
// each change is stored and sent at once, and the setup is kept in ".1sn" files.
class SongSetupControls {
public:
    SongSetupControls(DataModel& model, MidiIo& midi, InstrumentLink& instrument, BankBrowser& browser,
                      StatusSink& status)
        : m_model(model), m_midi(midi), m_instrument(instrument), m_browser(browser), m_status(status) {}
    void setObserver(SongSetupObserver* observer) { m_observer = observer ? observer : &m_none; }

    const SongSetup& setup() const { return m_setup; }
    int currentChannel() const { return m_current; }
    void setCurrentChannel(int channel);

    // The song setup came to the front: the instrument goes into its sequencer mode and the main window
    // follows.
    void enter();
    // Bank select and program change on `channel`, which becomes the current one.
    void sendChannelProgram(int channel, int bank, int number);
    // "Send All parameters".
    void sendAll();
    // "Reset All parameters": program A:00, volume 100 and pan centre on every channel, each sent.
    void resetAll();
    // The mixer's sliders. Nothing is stored or sent while events are suppressed.
    void setVolume(int channel, int volume);
    void setPan(int channel, int pan);
    void resetVolumes();
    void resetPans();

    // " A:07 Grand Pno ", "100", "L54": what the windows show of a channel.
    std::string programLabel(int channel) const;
    std::string volumeText(int channel) const;
    std::string panText(int channel) const;
    // "Chn. 3  A:07 Grand Pno ": an entry of the program select window's channel list.
    std::string channelEntry(int channel) const;

    // Saving writes the whole file or nothing. Loading takes the valid lines and sends nothing: the number
    // of values taken, or nothing when the file could not be read.
    bool save(const std::filesystem::path& path);
    std::optional<int> load(const std::filesystem::path& path);

private:
    void send(const Bytes& message);

    DataModel& m_model;
    MidiIo& m_midi;
    InstrumentLink& m_instrument;
    BankBrowser& m_browser;
    StatusSink& m_status;
    SongSetup m_setup;
    int m_current = 0;
    SongSetupObserver m_none;
    SongSetupObserver* m_observer = &m_none;
};

} // namespace quillon
