// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "perform/controller_pad.h"
#include "perform/note_player.h"

namespace quillon {

class DrumKits;
class InstrumentLink;
class MidiIo;
class StatusSink;
class Transfers;
struct DataModel;

class PerformanceObserver {
public:
    virtual ~PerformanceObserver() = default;
    // A note played on the keyboard controller, for the velocity display.
    virtual void keyboardVelocity(int /*velocity*/) {}
    // The play channel, the play velocity or the octave changed: the mouse keyboards show it.
    virtual void playingChanged() {}
    // A note from the keyboard controller began or ended: the mouse keyboards light its key.
    virtual void keyboardNoteLit(int /*note*/, bool /*on*/) {}
};

// Playing: the computer keyboard, the mouse keyboards, the joystick window's controllers, the keyboard
// controller and the front panel's sliders. The playing state (channel, velocity, octave) is one for
// the whole program.
class Performance {
public:
    Performance(DataModel& model, MidiIo& midi, InstrumentLink& instrument, Transfers& transfers,
                DrumKits& drumKits, StatusSink& status);
    void setObserver(PerformanceObserver* observer) { m_observer = observer ? observer : &m_none; }

    // Every key pressed or released in any window comes here, for the computer-keyboard player.
    void computerKey(ComputerKey key, bool down);
    // The program lost the keyboard: held keys are released.
    void releaseComputerKeys();
    // True for a key that plays, steps or silences something.
    bool playsKey(ComputerKey key) const;
    const NotePlayer& player() const { return m_player; }

    int playChannel() const { return m_player.channel(); }
    void setPlayChannel(int channel);
    // The velocity of the notes the computer plays.
    int noteVelocity() const { return m_player.velocity(); }
    void setNoteVelocity(int velocity);
    int octaveBase() const { return m_player.octaveBase(); }
    void setOctaveBase(int base);

    // Messages of the mouse keyboards and the joystick window, sent as they come.
    void send(const ShortMessages& messages);
    void send(const ShortMessage& message) { send(ShortMessages{message}); }

    // The joystick window's two controllers, kept in the settings file.
    int rightController() const;
    int leftController() const;
    void setRightController(int controller);
    void setLeftController(int controller);

    // A message from the keyboard controller.
    void keyboardMessage(Byte status, Byte data1, Byte data2);
    bool keyboardNoteSounding(int note) const {
        return note >= 0 && note < 128 && m_keyboardNotes[static_cast<std::size_t>(note)] > 0;
    }

    // The front panel plays the current program: the instrument is asked into program play mode while it
    // is active, each slider move is sent, and the program is asked for again when the panel is left.
    void enterFrontPanel();
    void frontPanelSlider(int slider, int value);
    void leaveFrontPanel();

private:
    PadSounds padSounds() const;
    // The play channel and velocity, which the keyboard controller's remapping and the drum audition use.
    void syncPlaying();

    DataModel& m_model;
    MidiIo& m_midi;
    InstrumentLink& m_instrument;
    Transfers& m_transfers;
    DrumKits& m_drumKits;
    StatusSink& m_status;
    NotePlayer m_player;
    std::array<int, 128> m_keyboardNotes{};
    PerformanceObserver m_none;
    PerformanceObserver* m_observer = &m_none;
};

} // namespace quillon
