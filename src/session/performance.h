#pragma once

namespace quillon {

class PerformanceObserver {
public:
    virtual ~PerformanceObserver() = default;
    // A note played on the keyboard controller, for the velocity display.
    virtual void keyboardVelocity(int /*velocity*/) {}
};

// Playing: the computer keyboard and the keyboard controller.
class Performance {
public:
    void setObserver(PerformanceObserver* observer) { m_observer = observer ? observer : &m_none; }

    // Every key pressed or released in a window that shows the instrument comes here, for the
    // computer-keyboard player.
    void computerKey(int key, bool down) {
        if (down)
            m_lastComputerKey = key;
    }
    int lastComputerKey() const { return m_lastComputerKey; }
    void keyboardNote(int velocity) { m_observer->keyboardVelocity(velocity); }

private:
    int m_lastComputerKey = 0;
    PerformanceObserver m_none;
    PerformanceObserver* m_observer = &m_none;
};

} // namespace quillon
