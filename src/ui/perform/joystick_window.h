// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

#include "perform/controller_pad.h"
#include "perform/joystick_device.h"
#include "perform/message_coalescer.h"
#include "ui/app/session_events.h"
#include "ui/widgets/spring_slider.h"
#include "ui/widgets/value_control.h"

namespace quillon {

// The mouse pad: a square with a crosshair; the buttons held choose which controllers a drag moves.
class ControllerPadView : public QWidget {
    Q_OBJECT
public:
    explicit ControllerPadView(QWidget* parent = nullptr);
    // Where a value of 0-127 lies on each axis.
    QPoint pointFor(int x, int y) const;
    void setCrosshair(std::optional<int> x, std::optional<int> y);
    int crossX() const { return m_x; }
    int crossY() const { return m_y; }
    QSize sizeHint() const override { return {180, 180}; }

signals:
    void moved(int buttons, PadPoint point);
    void released(int buttons);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void report(QMouseEvent* event);
    int m_x = 0;
    int m_y = 0;
};

// " Joystick Controls": controllers from the mouse pad, a PC joystick and four sliders, on the channel
// of its channel list. Moves are sent at most every few milliseconds, each controller with its latest
// value, so that a fast mouse never sends more than the MIDI wire carries.
class JoystickWindow : public QWidget {
    Q_OBJECT
public:
    explicit JoystickWindow(SessionEvents& events, QWidget* parent = nullptr);
    ~JoystickWindow() override;
    // The machine's joystick by default; tests give their own.
    void setJoystickDevice(std::unique_ptr<JoystickDevice> device);

    ControllerPadView* pad() { return m_pad; }
    QPushButton* rightPanel() { return m_rightPanel; }
    QPushButton* leftPanel() { return m_leftPanel; }
    QListWidget* controllerList() { return m_list; }
    QComboBox* channelList() { return m_channel; }
    QCheckBox* autoReset() { return m_autoReset; }
    QPushButton* joystickButton() { return m_stickButton; }
    QLabel* valueLabel() { return m_valueLabel; }
    SpringSlider* afterTouch() { return m_afterTouch; }
    SpringSlider* pitchBend() { return m_pitchBend; }
    QSlider* controller1() { return m_slider1; }
    QSlider* controller2() { return m_slider2; }
    QLabel* controller1Label() { return m_label1; }
    QLabel* controller2Label() { return m_label2; }
    // Sends what waits at once (the timer does it otherwise).
    void flush();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void show(const PadOutput& out);
    void queue(const ShortMessages& messages);
    void sendNow(const ShortMessages& messages);
    void openList(bool right);
    void toggleStick();
    void pollStick();
    void stopStick();

    Session& m_session;
    ControllerPad m_controls;
    MessageCoalescer m_pending;
    QTimer m_sendTimer;
    QTimer m_pollTimer;
    std::unique_ptr<JoystickDevice> m_device;
    int m_stickHeld = 0; // the stick button held: 0, 1 or 2
    bool m_listForRight = true;

    ControllerPadView* m_pad;
    QPushButton* m_rightPanel;
    QPushButton* m_leftPanel;
    QListWidget* m_list;
    QComboBox* m_channel;
    QCheckBox* m_autoReset;
    QPushButton* m_stickButton;
    QPushButton* m_exit;
    QLabel* m_valueLabel;
    SpringSlider* m_afterTouch;
    SpringSlider* m_pitchBend;
    QSlider* m_slider1;
    QSlider* m_slider2;
    ValueControl* m_label1;
    ValueControl* m_label2;
};

} // namespace quillon
