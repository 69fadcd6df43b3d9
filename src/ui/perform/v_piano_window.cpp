// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/perform/v_piano_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "perform/note_player.h"

namespace quillon {

namespace {
namespace v_piano_texts {
const char* const kCaption = "V -Piano";
const char* const kChannelCaption = "Keyboard - Transmitting Channel: ";
const char* const kVelocityCaption = "Keyboard - Note velocity: ";
const char* const kOctaveCaption = "Keyboard - Octave: ";
const char* const kVelocityTip = "Note Velocity";
const char* const kVelocitySetting = " Note Velocity Setting: ";
const char* const kOctaveTip = "Piano Piano Octave Setting";
const char* const kJoystickTip = "Joystick Controller";
} // namespace v_piano_texts
// The first programmatic show opens on octave 3, an octave base of 36.
constexpr int kOpeningOctave = 3;
} // namespace

VPianoWindow::VPianoWindow(SessionEvents& events, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(events.session()), m_keys(new PianoKeys(kKeys, this)),
      m_velocity(new QSlider(Qt::Vertical, this)), m_velocityLabel(new QLabel(this)),
      m_octave(new QSpinBox(this)), m_joystick(new QPushButton(QStringLiteral("CC"), this)) {
    setObjectName(QStringLiteral("piano"));
    setWindowTitle(QString::fromLatin1(v_piano_texts::kCaption));
    m_keys->setObjectName(QStringLiteral("keys"));
    m_keys->setMinimumHeight(90);

    auto* channels = new QGridLayout;
    channels->setSpacing(1);
    // The 16 channel buttons fill two rows of eight: c/8 gives the row and c%8 the column, so
    // channel 10 (c = 9) lands in row 1, column 1.
    for (int c = 0; c < 16; ++c) {
        auto* b = new QPushButton(QString::number(c + 1), this);
        b->setObjectName(QStringLiteral("Chan(%1)").arg(c));
        b->setFixedWidth(30);
        // Clicking a channel button leaves the focus where it was, so the computer keyboard keeps
        // playing in this window.
        b->setFocusPolicy(Qt::NoFocus);
        channels->addWidget(b, c / 8, c % 8);
        connect(b, &QPushButton::clicked, this, [this, c] { chooseChannel(c); });
        m_channels[static_cast<std::size_t>(c)] = b;
    }
    m_velocity->setObjectName(QStringLiteral("VelSlider"));
    // The slider starts at 1, so it can never set a velocity of 0.
    m_velocity->setRange(1, 127);
    m_velocity->setToolTip(QString::fromLatin1(v_piano_texts::kVelocityTip));
    m_velocity->setFixedHeight(80);
    m_velocityLabel->setObjectName(QStringLiteral("VelLabel"));
    m_velocityLabel->setAlignment(Qt::AlignCenter);
    m_velocityLabel->setFrameShape(QFrame::Panel);
    // Mouse tracking and the event filter let hovering over the label show the velocity in the
    // title.
    m_velocityLabel->setMouseTracking(true);
    m_velocityLabel->installEventFilter(this);
    m_octave->setObjectName(QStringLiteral("Octave"));
    // The octave keys of the computer keyboard reach further up than the five octaves shown; the control
    // reads the octave actually played, whoever chose it.
    m_octave->setRange(0, NotePlayer::kMaxOctaveBase / 12);
    m_octave->setToolTip(QString::fromLatin1(v_piano_texts::kOctaveTip));
    // The octave control is also filtered, so that hovering shows the octave in the title.
    m_octave->installEventFilter(this);
    // A control that takes typing would keep the computer keyboard from playing in this window.
    m_octave->setFocusPolicy(Qt::NoFocus);
    m_joystick->setObjectName(QStringLiteral("JoystickButton"));
    m_joystick->setToolTip(QString::fromLatin1(v_piano_texts::kJoystickTip));
    m_joystick->setFocusPolicy(Qt::NoFocus);

    auto* side = new QVBoxLayout;
    side->addWidget(m_velocity, 0, Qt::AlignHCenter);
    side->addWidget(m_velocityLabel);
    auto* controls = new QHBoxLayout;
    controls->addLayout(channels);
    controls->addStretch(1);
    controls->addWidget(new QLabel(QStringLiteral("Oct."), this));
    controls->addWidget(m_octave);
    controls->addWidget(m_joystick);
    auto* left = new QVBoxLayout;
    left->addLayout(controls);
    left->addWidget(m_keys, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(side);
    resize(760, 190);

    connect(m_keys, &PianoKeys::struck, this, [this](int key, double depth) {
        // A key plays its index plus the octave base: with base 36, key 4 plays note 40.
        const int note = m_session.performance().octaveBase() + key;
        const ShortMessages sent =
            m_played.strike(note, m_session.performance().playChannel(),
                            strikeVelocity(depth, m_session.performance().noteVelocity()));
        // The key is drawn pressed only if the note tracker reports the note as sounding after the
        // strike.
        if (m_played.sounding(note))
            m_keys->setPressed(key, true);
        // Messages are sent after the key is drawn, so the key shows as pressed when the strike's
        // messages go out.
        m_session.performance().send(sent);
    });
    // The end of a drag stops every note this window holds, not only the last one struck.
    connect(m_keys, &PianoKeys::released, this, &VPianoWindow::release);
    connect(m_velocity, &QSlider::valueChanged, this, [this](int v) {
        m_session.performance().setNoteVelocity(v);
        // The tooltip is renamed to show the new velocity.
        m_velocity->setToolTip(QString::fromLatin1(v_piano_texts::kVelocitySetting) + QString::number(v));
    });
    connect(m_octave, &QSpinBox::valueChanged, this, [this](int v) {
        // Notes are released before the base moves, so notes struck under the old octave are
        // stopped before the keys map to new notes.
        release();
        m_session.performance().setOctaveBase(12 * v);
    });
    connect(m_joystick, &QPushButton::clicked, this, &VPianoWindow::joystickRequested);
    // Playing state changed elsewhere, for example by the computer keyboard or the piano bar, is
    // shown again here.
    connect(&events, &SessionEvents::playingStateChanged, this, &VPianoWindow::follow);
    connect(&events, &SessionEvents::keyboardNoteChanged, this, [this](int note, bool on) {
        // A controller note maps to a key by subtracting the base. With base 36, note 60 lights
        // key 24, and notes outside the shown keys are ignored.
        const int key = note - m_session.performance().octaveBase();
        if (key >= 0 && key < kKeys)
            m_keys->setLit(key, on);
    });
    // The constructor shows the current shared state at once, before the first show.
    follow();
}

void VPianoWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window opens once and stays loaded: bringing it forward again (F4, the toolbar) keeps the octave
    // and velocity chosen meanwhile, here or on the computer keyboard.
    if (event->spontaneous() || m_opened) {
        follow();
        return;
    }
    m_opened = true;
    // On the first opening, a velocity below 30 is raised to 100.
    if (m_session.performance().noteVelocity() < 30)
        m_session.performance().setNoteVelocity(100);
    // setValue fires the octave handler only if the value changes. The next line sets the base
    // directly in case the control already read 3.
    m_octave->setValue(kOpeningOctave);
    m_session.performance().setOctaveBase(12 * kOpeningOctave);
    follow();
}

void VPianoWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hiding the window stops its notes and clears the drawn pressed keys.
    release();
}

void VPianoWindow::release() {
    // The tracker's release gives the messages that stop what it holds, and these are sent. The
    // drawn pressed keys are then cleared.
    m_session.performance().send(m_played.release());
    m_keys->clearPressed();
}

void VPianoWindow::chooseChannel(int channel) {
    m_session.performance().setPlayChannel(channel);
    // The title names the channel chosen, counted from 1.
    setWindowTitle(QString::fromLatin1(v_piano_texts::kChannelCaption) + QString::number(channel + 1));
}

// The keys, the channel buttons, the slider and the octave show the shared playing state, whoever
// changed it (the computer keyboard's keys, the piano bar).
void VPianoWindow::follow() {
    const Performance& p = m_session.performance();
    for (int c = 0; c < 16; ++c) {
        QPushButton* b = m_channels[static_cast<std::size_t>(c)];
        QPalette palette = b->palette();
        // The play channel's button text turns red and all the others black.
        palette.setColor(QPalette::ButtonText, c == p.playChannel() ? QColor(Qt::red) : QColor(Qt::black));
        b->setPalette(palette);
    }
    // With signals blocked, showing the values does not write them back. For the octave, it also
    // keeps the handler from releasing sounding notes.
    const QSignalBlocker blockSlider(m_velocity);
    m_velocity->setValue(p.noteVelocity());
    m_velocityLabel->setText(QString::number(p.noteVelocity()));
    const QSignalBlocker blockOctave(m_octave);
    m_octave->setValue(p.octaveBase() / 12);
    // Notes above 127 do not exist: the keys that would play them stay silent.
    m_keys->setPlayable(128 - p.octaveBase());
    // The keyboard controller's notes light the keys that play them now.
    for (int key = 0; key < kKeys; ++key)
        m_keys->setLit(key, p.keyboardNoteSounding(p.octaveBase() + key));
}

bool VPianoWindow::eventFilter(QObject* watched, QEvent* event) {
    // Entering the velocity label or the octave control puts its current value in the title.
    if (event->type() == QEvent::Enter) {
        if (watched == m_velocityLabel)
            setWindowTitle(QString::fromLatin1(v_piano_texts::kVelocityCaption) + m_velocityLabel->text());
        else if (watched == m_octave)
            setWindowTitle(QString::fromLatin1(v_piano_texts::kOctaveCaption) +
                           QString::number(m_octave->value()));
    }
    // The event is always passed on, so these widgets still handle Enter themselves.
    return QWidget::eventFilter(watched, event);
}

} // namespace quillon
