// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/perform/performance_windows.h"

#include <QAction>

namespace quillon {

// The computer keyboard and the piano bar exist from the start; the V-Piano and joystick windows
// are made on first use.
PerformanceWindows::PerformanceWindows(SessionEvents& events, QMainWindow* mainWindow)
    : QObject(mainWindow), m_events(events), m_mainWindow(mainWindow),
      m_keyboard(new ComputerKeyboard(events.session(), this)), m_pianoBar(new PianoBar(events)),
      m_pianoBarDock(new QToolBar(QStringLiteral("Piano Bar"), mainWindow)) {
    m_pianoBarDock->setObjectName(QStringLiteral("PianoBarDock"));
    m_pianoBarDock->setMovable(false);
    m_pianoBarDock->setFloatable(false);
    m_pianoBarDock->addWidget(m_pianoBar);
    // The break puts the piano bar on its own row below the toolbars already in the top area; the
    // bar stays hidden until it is turned on.
    mainWindow->addToolBarBreak(Qt::TopToolBarArea);
    mainWindow->addToolBar(Qt::TopToolBarArea, m_pianoBarDock);
    m_pianoBarDock->hide();

    // Actions are found by object name; a name with no matching action is skipped without error.
    const auto connectAction = [mainWindow](const char* name, auto slot) {
        if (auto* a = mainWindow->findChild<QAction*>(QString::fromLatin1(name)))
            QObject::connect(a, &QAction::triggered, mainWindow, slot);
    };
    connectAction("mnuJoystick", [this] { openJoystick(); });
    connectAction("Toolbar1.joystick", [this] { openJoystick(); });
    connectAction("mnuPiano", [this] { openVPiano(); });
    connectAction("Toolbar1.piano", [this] { openVPiano(); });
    if (auto* bar = mainWindow->findChild<QAction*>(QStringLiteral("mnuPianoBar"))) {
        bar->setCheckable(true);
        connect(bar, &QAction::toggled, this, &PerformanceWindows::showPianoBar);
    }
}

// QPointer becomes null if the window is destroyed, so a later call creates a new window and
// connects its joystickRequested again.
VPianoWindow* PerformanceWindows::vPiano() {
    if (!m_vPiano) {
        m_vPiano = new VPianoWindow(m_events, m_mainWindow);
        connect(m_vPiano, &VPianoWindow::joystickRequested, this, &PerformanceWindows::openJoystick);
    }
    return m_vPiano;
}

JoystickWindow* PerformanceWindows::joystick() {
    if (!m_joystick)
        m_joystick = new JoystickWindow(m_events, m_mainWindow);
    return m_joystick;
}

void PerformanceWindows::openVPiano() {
    showOnTop(vPiano());
}

void PerformanceWindows::openJoystick() {
    showOnTop(joystick());
}

// Called from the action's toggled signal, the state already matches; called directly, setChecked
// emits toggled, which re-enters once with matching state and changes nothing more.
void PerformanceWindows::showPianoBar(bool on) {
    m_pianoBarDock->setVisible(on);
    if (auto* bar = m_mainWindow->findChild<QAction*>(QStringLiteral("mnuPianoBar"));
        bar && bar->isChecked() != on)
        bar->setChecked(on);
    if (on)
        m_pianoBar->follow();
}

void PerformanceWindows::hideAll() {
    // Only windows that have been created are hidden.
    for (QWidget* w : {static_cast<QWidget*>(m_vPiano.data()), static_cast<QWidget*>(m_joystick.data())})
        if (w)
            w->hide();
    m_pianoBarDock->hide();
}

// The geometry is restored only if the window was explicitly shown or hidden before, so a first
// showing keeps its default placement; setting a window flag hides the widget, which is why it is
// hidden and shown again around the change.
void showOnTop(QWidget* window) {
    const bool placed = window->testAttribute(Qt::WA_WState_ExplicitShowHide);
    const QRect where = window->geometry();
    window->hide();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    if (placed)
        window->setGeometry(where);
    window->show();
}

} // namespace quillon
