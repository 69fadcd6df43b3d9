// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "perform/controller_pad.h"

namespace quillon {

// What happened on a game-port joystick since it was last polled.
struct JoystickEvent {
    enum class Kind { ButtonDown, ButtonUp, Move };
    Kind kind = Kind::Move;
    int button = 0; // 1 or 2 (buttons further on count as 2)
    int x = 0;
    int y = 0;
};

// A joystick as the joystick window needs it: switched on and off, its ranges, and its events, polled on
// the program's thread. The window knows only this; tests give it a device of their own.
class JoystickDevice {
public:
    virtual ~JoystickDevice() = default;
    // False, with the reason for the status line, when no usable joystick is there.
    virtual bool open(std::string& why) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual AxisRange xRange() const = 0;
    virtual AxisRange yRange() const = 0;
    virtual std::vector<JoystickEvent> poll() = 0;
};

// The machine's joystick (SDL's joystick subsystem, no video), or a device that reports none when the
// program was built without it.
std::unique_ptr<JoystickDevice> makeSystemJoystick();

} // namespace quillon
