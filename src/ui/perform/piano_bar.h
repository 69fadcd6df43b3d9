// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QSlider>
#include <QWidget>

#include "perform/mouse_keyboard.h"
#include "ui/app/session_events.h"
#include "ui/perform/piano_keys.h"

namespace quillon {

// The piano bar along the main window's top: all 128 notes as mouse keys, with the play velocity and
// the play channel as two small sliders.
class PianoBar : public QWidget {
    Q_OBJECT
public:
    explicit PianoBar(SessionEvents& events, QWidget* parent = nullptr);
    PianoKeys* keys() { return m_keys; }
    QSlider* velocitySlider() { return m_velocity; }
    QSlider* channelSlider() { return m_channel; }
    QLabel* velocityLabel() { return m_velocityLabel; }
    QLabel* channelLabel() { return m_channelLabel; }

    // The shared velocity and channel, shown.
    void follow();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void release();

    Session& m_session;
    PianoKeys* m_keys;
    QSlider* m_velocity;
    QLabel* m_velocityLabel;
    QSlider* m_channel;
    QLabel* m_channelLabel;
    MouseKeyboard m_played;
};

} // namespace quillon
