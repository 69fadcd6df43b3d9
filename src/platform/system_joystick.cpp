// SPDX-License-Identifier: GPL-3.0-or-later
#include "perform/joystick_device.h"

#include <array>

#ifdef QUILLON_HAVE_SDL2
#include <SDL.h>
#endif

namespace quillon {

namespace {

#ifdef QUILLON_HAVE_SDL2

// The first joystick SDL finds, read by polling its state: no window and no event queue are needed, so
// SDL's video part is never started.
class SdlJoystick : public JoystickDevice {
public:
    // Closing in the destructor releases the joystick and the subsystem initialisation this object
    // holds.
    ~SdlJoystick() override { close(); }

    bool open(std::string& why) override {
        // Opening an open device does nothing, so the subsystem is initialised at most once
        // between closes.
        if (m_stick)
            return true;
        // The program handles its own stop signals.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
            why = std::string(" PC Joystick not available: ") + SDL_GetError();
            return false;
        }
        // Set only after a successful init, so close() calls SDL_QuitSubSystem once for each
        // successful SDL_InitSubSystem.
        m_initialised = true;
        // Takes the first device with at least two axes and one button. Any other device opened
        // along the way is closed at once.
        for (int i = 0; i < SDL_NumJoysticks() && !m_stick; ++i) {
            SDL_Joystick* stick = SDL_JoystickOpen(i);
            if (stick && SDL_JoystickNumAxes(stick) >= 2 && SDL_JoystickNumButtons(stick) >= 1)
                m_stick = stick;
            else if (stick)
                SDL_JoystickClose(stick);
        }
        if (!m_stick) {
            why = " No PC Joystick found";
            // close() undoes the subsystem initialisation when no device qualified.
            close();
            return false;
        }
        // The resting position is read now, so the first poll reports a Move only if the stick
        // moves. Buttons start up, so a button held at open gives ButtonDown on the first poll.
        SDL_JoystickUpdate();
        m_x = SDL_JoystickGetAxis(m_stick, 0);
        m_y = SDL_JoystickGetAxis(m_stick, 1);
        m_buttons = {false, false};
        return true;
    }

    void close() override {
        if (m_stick)
            SDL_JoystickClose(m_stick);
        m_stick = nullptr;
        if (m_initialised)
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        m_initialised = false;
    }

    bool isOpen() const override { return m_stick != nullptr; }
    AxisRange xRange() const override { return {-32768, 32767}; }
    AxisRange yRange() const override { return {-32768, 32767}; }

    std::vector<JoystickEvent> poll() override {
        std::vector<JoystickEvent> events;
        if (!m_stick)
            return events;
        SDL_JoystickUpdate();
        // A detached device is closed. From then on isOpen is false and poll returns nothing until
        // open succeeds again.
        if (!SDL_JoystickGetAttached(m_stick)) {
            close();
            return events;
        }
        const int x = SDL_JoystickGetAxis(m_stick, 0);
        const int y = SDL_JoystickGetAxis(m_stick, 1);
        const int buttonCount = SDL_JoystickNumButtons(m_stick);
        for (int b = 0; b < 2; ++b) {
            // The second button stands for every button after the first.
            bool down = false;
            // Button 1 reads SDL button 0 alone, and button 2 ORs buttons 1 to buttonCount − 1. On
            // a four-button stick, pressing the fourth reports button 2.
            for (int i = b; i < (b == 0 ? 1 : buttonCount); ++i)
                down = down || SDL_JoystickGetButton(m_stick, i) != 0;
            if (down != m_buttons[static_cast<std::size_t>(b)]) {
                m_buttons[static_cast<std::size_t>(b)] = down;
                // Button events come before the move, and each carries the current axes.
                events.push_back(
                    {down ? JoystickEvent::Kind::ButtonDown : JoystickEvent::Kind::ButtonUp, b + 1, x, y});
            }
        }
        if (x != m_x || y != m_y) {
            m_x = x;
            m_y = y;
            events.push_back({JoystickEvent::Kind::Move, 0, x, y});
        }
        return events;
    }

private:
    SDL_Joystick* m_stick = nullptr;
    bool m_initialised = false;
    int m_x = 0;
    int m_y = 0;
    std::array<bool, 2> m_buttons{};
};

#else

class NoJoystick : public JoystickDevice {
public:
    bool open(std::string& why) override {
        why = " PC Joystick not available in this build";
        return false;
    }
    void close() override {}
    bool isOpen() const override { return false; }
    AxisRange xRange() const override { return {}; }
    AxisRange yRange() const override { return {}; }
    std::vector<JoystickEvent> poll() override { return {}; }
};

#endif

} // namespace

// QUILLON_HAVE_SDL2 decides at compile time which device is built.
std::unique_ptr<JoystickDevice> makeSystemJoystick() {
#ifdef QUILLON_HAVE_SDL2
    return std::make_unique<SdlJoystick>();
#else
    return std::make_unique<NoJoystick>();
#endif
}

} // namespace quillon
