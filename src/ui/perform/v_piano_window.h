// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>
#include <array>

#include "perform/mouse_keyboard.h"
#include "ui/app/session_events.h"
#include "ui/perform/piano_keys.h"

namespace quillon {

// "V -Piano": five octaves of mouse keys from the octave base, sixteen channel buttons, the velocity
// slider and the octave control. A key struck near its front edge plays louder than near its far end.
class VPianoWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kKeys = 60;

    explicit VPianoWindow(SessionEvents& events, QWidget* parent = nullptr);
    PianoKeys* keys() { return m_keys; }
    QPushButton* channelButton(int channel) { return m_channels[static_cast<std::size_t>(channel)]; }
    QSlider* velocitySlider() { return m_velocity; }
    QLabel* velocityLabel() { return m_velocityLabel; }
    QSpinBox* octave() { return m_octave; }
    QPushButton* joystickButton() { return m_joystick; }

signals:
    void joystickRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void chooseChannel(int channel);
    void release();

    Session& m_session;
    PianoKeys* m_keys;
    std::array<QPushButton*, 16> m_channels{};
    QSlider* m_velocity;
    QLabel* m_velocityLabel;
    QSpinBox* m_octave;
    QPushButton* m_joystick;
    MouseKeyboard m_played{true};
    bool m_opened = false;
};

} // namespace quillon
