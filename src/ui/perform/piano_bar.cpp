// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/perform/piano_bar.h"

#include <QGridLayout>

#include "model/name_tables.h"
#include "perform/note_player.h"

namespace quillon {

namespace {
namespace piano_bar_texts {
// Prefixed to the note name in the status line.
const char* const kKey = " Key: ";
const char* const kChannel = "Ch. ";
} // namespace piano_bar_texts
} // namespace

// 128 keys cover every MIDI note number, 0 to 127.
PianoBar::PianoBar(SessionEvents& events, QWidget* parent)
    : QWidget(parent), m_session(events.session()), m_keys(new PianoKeys(128, this)),
      m_velocity(new QSlider(Qt::Horizontal, this)), m_velocityLabel(new QLabel(this)),
      m_channel(new QSlider(Qt::Horizontal, this)), m_channelLabel(new QLabel(this)) {
    setObjectName(QStringLiteral("VPiano"));
    m_keys->setObjectName(QStringLiteral("keys"));
    m_keys->setFixedHeight(48);
    m_velocity->setObjectName(QStringLiteral("VelSlider"));
    // Velocity runs from 1 to 127 and the channel from 0 to 15; the channel is shown one higher.
    m_velocity->setRange(1, 127);
    m_velocity->setFixedWidth(90);
    m_velocityLabel->setObjectName(QStringLiteral("VelLabel"));
    m_velocityLabel->setMinimumWidth(30);
    m_channel->setObjectName(QStringLiteral("ChnSlider"));
    m_channel->setRange(0, 15);
    m_channel->setFixedWidth(90);
    m_channelLabel->setObjectName(QStringLiteral("ChnLabel"));
    m_channelLabel->setMinimumWidth(42);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_keys, 0, 0, 2, 1);
    layout->addWidget(m_velocity, 0, 1);
    layout->addWidget(m_velocityLabel, 0, 2);
    layout->addWidget(m_channel, 1, 1);
    layout->addWidget(m_channelLabel, 1, 2);
    layout->setColumnStretch(0, 1);

    // When strike gives no messages, the key is not marked pressed, the status line is left alone
    // and nothing is sent.
    connect(m_keys, &PianoKeys::struck, this, [this](int note, double) {
        const ShortMessages sent = m_played.strike(note, m_session.performance().playChannel(),
                                                   m_session.performance().noteVelocity());
        if (sent.empty())
            return;
        m_keys->setPressed(note, true);
        m_session.setStatus(piano_bar_texts::kKey + noteName(note));
        m_session.performance().send(sent);
    });
    connect(m_keys, &PianoKeys::released, this, &PianoBar::release);
    connect(m_velocity, &QSlider::valueChanged, this,
            [this](int v) { m_session.performance().setNoteVelocity(v); });
    connect(m_channel, &QSlider::valueChanged, this,
            [this](int c) { m_session.performance().setPlayChannel(c); });
    // The sliders are refreshed whenever the playing state changes.
    connect(&events, &SessionEvents::playingStateChanged, this, &PianoBar::follow);
    connect(&events, &SessionEvents::keyboardNoteChanged, m_keys, &PianoKeys::setLit);
    follow();
}

void PianoBar::follow() {
    const Performance& p = m_session.performance();
    // The blockers keep setValue from passing the same values back to the performance through the
    // valueChanged handlers.
    const QSignalBlocker blockVelocity(m_velocity);
    const QSignalBlocker blockChannel(m_channel);
    m_velocity->setValue(p.noteVelocity());
    m_velocityLabel->setText(QString::number(p.noteVelocity()));
    m_channel->setValue(p.playChannel());
    // The channel is stored from 0 and shown from 1, so channel 0 reads "Ch. 1".
    m_channelLabel->setText(QString::fromLatin1(piano_bar_texts::kChannel) +
                            QString::number(p.playChannel() + 1));
}

// Hiding the bar releases its notes, so none struck from it keep sounding after it disappears.
void PianoBar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    release();
}

// Sends the messages that m_played.release returns for the notes it holds, then clears the pressed
// mark on every key.
void PianoBar::release() {
    m_session.performance().send(m_played.release());
    m_keys->clearPressed();
}

} // namespace quillon
