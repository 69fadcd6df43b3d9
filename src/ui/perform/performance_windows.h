// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QToolBar>

#include "ui/app/session_events.h"
#include "ui/perform/computer_keyboard.h"
#include "ui/perform/joystick_window.h"
#include "ui/perform/piano_bar.h"
#include "ui/perform/v_piano_window.h"

namespace quillon {

// The playing tools of the main window: the computer keyboard for every window, the piano bar under
// the mode toolbar, the V-Piano and the joystick window, each opened from the Options menu and the side
// toolbar.
class PerformanceWindows : public QObject {
    Q_OBJECT
public:
    PerformanceWindows(SessionEvents& events, QMainWindow* mainWindow);

    VPianoWindow* vPiano();
    JoystickWindow* joystick();
    PianoBar* pianoBar() { return m_pianoBar; }
    QToolBar* pianoBarDock() { return m_pianoBarDock; }

    void openVPiano();
    void openJoystick();
    void showPianoBar(bool on);
    void hideAll();

private:
    SessionEvents& m_events;
    QMainWindow* m_mainWindow;
    ComputerKeyboard* m_keyboard;
    PianoBar* m_pianoBar;
    QToolBar* m_pianoBarDock;
    QPointer<VPianoWindow> m_vPiano;
    QPointer<JoystickWindow> m_joystick;
};

// Shows a window above all others without taking the keyboard from the window in use, where it was.
void showOnTop(QWidget* window);

} // namespace quillon
