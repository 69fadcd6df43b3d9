#pragma once

namespace quillon {

class Session;

class PerformanceObserver {
public:
    virtual ~PerformanceObserver() = default;
    // A note played on the keyboard controller, for the velocity display.
    virtual void keyboardVelocity(int /*velocity*/) {}
};

// Playing: the computer keyboard, the keyboard controller and the front panel's sliders.
class Performance {
public:
    explicit Performance(Session& session) : m_session(session) {}
    void setObserver(PerformanceObserver* observer) { m_observer = observer ? observer : &m_none; }

    // Every key pressed or released in a window that shows the instrument comes here, for the
    // computer-keyboard player.
    void computerKey(int key, bool down) {
        if (down)
            m_lastComputerKey = key;
    }
    int lastComputerKey() const { return m_lastComputerKey; }
    // The velocity of the notes the computer plays.
    int noteVelocity() const { return m_noteVelocity; }
    void setNoteVelocity(int velocity) {
        m_noteVelocity = velocity < 1 ? 1 : velocity > 127 ? 127 : velocity;
    }
    void keyboardNote(int velocity) { m_observer->keyboardVelocity(velocity); }

    // The front panel plays the current program: the instrument is asked into program play mode while it
    // is active, each slider move is sent, and the program is asked for again when the panel is left.
    void enterFrontPanel();
    void frontPanelSlider(int slider, int value);
    void leaveFrontPanel();

private:
    Session& m_session;
    int m_lastComputerKey = 0;
    int m_noteVelocity = 100;
    PerformanceObserver m_none;
    PerformanceObserver* m_observer = &m_none;
};

} // namespace quillon
