// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/perform/joystick_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <initializer_list>
#include <tuple>

namespace quillon {

namespace {
namespace joystick_texts {
const char* const kCaption = " Joystick Controls";
const char* const kRightTip = " Right Mouse Button Assignment";
const char* const kLeftTip = " Left Mouse Button Assignment";
const char* const kChannel = "Chan ";
const char* const kAutoReset = "JS Auto Reset";
const char* const kStickOff = "PC Joystick OFF";
const char* const kStickOn = "PC Joystick ON";
const char* const kExit = "Exit";
const char* const kAfterTouchTip = " After Touch Control";
const char* const kPitchBendTip = " Pitch Bend Control";
const char* const kSlider1Tip = "Controller 1 Value Slider ";
const char* const kSlider2Tip = "Controller 2 Value Slider ";
} // namespace joystick_texts
constexpr int kSendInterval = 5; // ms: two controllers every 5 ms fill a fifth of the wire
// The PC joystick is polled every 10 ms while it is on.
constexpr int kPollInterval = 10;
// Pitch bend rests at 64, the middle of 0..127. Its slider starts there and springs back there.
constexpr int kBendCentre = 64;

// Left and right map to separate bits, so both held gives both. Other buttons map to 0.
int buttonsOf(Qt::MouseButtons b) {
    return (b.testFlag(Qt::LeftButton) ? kLeftButton : 0) | (b.testFlag(Qt::RightButton) ? kRightButton : 0);
}
} // namespace

// With the context menu prevented, a right-button press on the pad is controller input and opens
// no menu.
ControllerPadView::ControllerPadView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(128, 128);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

// Values 0..127 map to pixel centres, with y turned over so 127 is the top. On a 256x256 pad, x 0
// goes to pixel 1 and x 127 to 255; y 0 goes to 255 and y 127 to 1.
QPoint ControllerPadView::pointFor(int x, int y) const {
    return {static_cast<int>((x + 0.5) * width() / 128.0),
            static_cast<int>(height() - (y + 0.5) * height() / 128.0)};
}

// An axis passed as nullopt keeps its last value, so an output for one axis leaves the other line
// in place.
void ControllerPadView::setCrosshair(std::optional<int> x, std::optional<int> y) {
    if (x)
        m_x = *x;
    if (y)
        m_y = *y;
    update();
}

// Dotted lines mark the pad's centre. The green lines cross at the last values set through
// setCrosshair.
void ControllerPadView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(20, 40, 60));
    p.setPen(QPen(QColor(60, 90, 120), 1, Qt::DotLine));
    p.drawLine(width() / 2, 0, width() / 2, height());
    p.drawLine(0, height() / 2, width(), height() / 2);
    const QPoint c = pointFor(m_x, m_y);
    p.setPen(QPen(QColor(120, 255, 120), 1));
    p.drawLine(c.x(), 0, c.x(), height());
    p.drawLine(0, c.y(), width(), c.y());
}

// Nothing is reported unless left or right is held, or when padPoint gives no point for the
// position.
void ControllerPadView::report(QMouseEvent* event) {
    const int buttons = buttonsOf(event->buttons());
    if (!buttons)
        return;
    if (const auto point = padPoint(event->position().x(), event->position().y(), width(), height()))
        emit moved(buttons, *point);
}

void ControllerPadView::mousePressEvent(QMouseEvent* event) {
    report(event);
}

void ControllerPadView::mouseMoveEvent(QMouseEvent* event) {
    report(event);
}

// button() is the one just released, not the ones still held, so releasing one button while the
// other is down reports only that one.
void ControllerPadView::mouseReleaseEvent(QMouseEvent* event) {
    emit released(buttonsOf(event->button()));
}

JoystickWindow::JoystickWindow(SessionEvents& events, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(events.session()), m_device(makeSystemJoystick()),
      m_pad(new ControllerPadView(this)), m_rightPanel(new QPushButton(this)),
      m_leftPanel(new QPushButton(this)), m_list(new QListWidget(this)), m_channel(new QComboBox(this)),
      m_autoReset(new QCheckBox(QString::fromLatin1(joystick_texts::kAutoReset), this)),
      m_stickButton(new QPushButton(QString::fromLatin1(joystick_texts::kStickOff), this)),
      m_exit(new QPushButton(QString::fromLatin1(joystick_texts::kExit), this)),
      m_valueLabel(new QLabel(QStringLiteral("0/0"), this)),
      m_afterTouch(new SpringSlider(0, Qt::Vertical, this)),
      m_pitchBend(new SpringSlider(kBendCentre, Qt::Vertical, this)),
      m_slider1(new QSlider(Qt::Vertical, this)), m_slider2(new QSlider(Qt::Vertical, this)),
      m_label1(new ValueControl(this)), m_label2(new ValueControl(this)) {
    setObjectName(QStringLiteral("jsk"));
    setWindowTitle(QString::fromLatin1(joystick_texts::kCaption));
    // m_controls starts from the performance's controller assignments and play channel, so the
    // window opens on what the player uses.
    m_controls.rightController = m_session.performance().rightController();
    m_controls.leftController = m_session.performance().leftController();
    m_controls.channel = m_session.performance().playChannel();

    m_pad->setObjectName(QStringLiteral("pad"));
    m_rightPanel->setObjectName(QStringLiteral("RM"));
    m_rightPanel->setToolTip(QString::fromLatin1(joystick_texts::kRightTip));
    m_leftPanel->setObjectName(QStringLiteral("LM"));
    m_leftPanel->setToolTip(QString::fromLatin1(joystick_texts::kLeftTip));
    for (QPushButton* b : {m_rightPanel, m_leftPanel}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(QStringLiteral("text-align: left; padding: 2px 6px"));
    }
    m_list->setObjectName(QStringLiteral("CCList"));
    for (const std::string& entry : controllerEntries())
        m_list->addItem(QString::fromStdString(entry));
    m_list->hide();
    m_channel->setObjectName(QStringLiteral("ChanList"));
    for (int c = 1; c <= 16; ++c)
        m_channel->addItem(QString::fromLatin1(joystick_texts::kChannel) + QString::number(c));
    // Combo index 0..15 corresponds to "Chan 1".."Chan 16".
    m_channel->setCurrentIndex(m_controls.channel);
    m_autoReset->setObjectName(QStringLiteral("AutoReset"));
    m_stickButton->setObjectName(QStringLiteral("PCJoystick"));
    m_exit->setObjectName(QStringLiteral("Exit"));
    m_valueLabel->setObjectName(QStringLiteral("Values"));
    m_valueLabel->setAlignment(Qt::AlignCenter);
    m_valueLabel->setFrameShape(QFrame::Panel);
    // All four sliders cover 0..127. The tooltip text, trimmed, also becomes the accessible name.
    const auto slider = [](QSlider* s, const char* name, const char* tip, int value) {
        s->setObjectName(QString::fromLatin1(name));
        s->setToolTip(QString::fromLatin1(tip));
        s->setAccessibleName(QString::fromLatin1(tip).trimmed()); // what a screen reader calls it
        s->setRange(0, 127);
        s->setValue(value);
        s->setMinimumHeight(140);
    };
    slider(m_afterTouch, "AfterTouch", joystick_texts::kAfterTouchTip, 0);
    slider(m_pitchBend, "PitchBend", joystick_texts::kPitchBendTip, kBendCentre);
    slider(m_slider1, "Controller1", joystick_texts::kSlider1Tip, 0);
    slider(m_slider2, "Controller2", joystick_texts::kSlider2Tip, 0);
    for (QLabel* l : {m_label1, m_label2}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
    }
    m_label1->setObjectName(QStringLiteral("Controller1Value"));
    m_label2->setObjectName(QStringLiteral("Controller2Value"));
    const auto number = [](int v) { return QString::number(v); };
    // Each value control is bound to its slider with the trimmed tooltip as its name, and shows
    // values as plain numbers.
    for (auto [label, s, tip] : {std::tuple{m_label1, m_slider1, joystick_texts::kSlider1Tip},
                                 std::tuple{m_label2, m_slider2, joystick_texts::kSlider2Tip}}) {
        label->setText(QStringLiteral("0"));
        bindToSlider(label, s, QString::fromLatin1(tip).trimmed(), number);
    }
    connect(m_label1, &ValueControl::clicked, this, [this] {
        // Minimum, middle, maximum, minimum again; the new value is sent.
        m_slider1->setValue(steppedValue(m_slider1->value(), m_slider1->minimum(), m_slider1->maximum()));
    });
    connect(m_label2, &ValueControl::clicked, this, [this] {
        // The blocker keeps valueChanged from queueing a send, so the label is set by hand and the
        // 0 goes out once, at once, through sendNow().
        const QSignalBlocker block(m_slider2);
        m_slider2->setValue(0);
        m_label2->setText(QStringLiteral("0"));
        sendNow(m_controls.rightValue(0));
    });

    auto* panels = new QVBoxLayout;
    panels->addWidget(m_rightPanel);
    panels->addWidget(m_leftPanel);
    panels->addWidget(m_channel);
    panels->addWidget(m_autoReset);
    panels->addWidget(m_stickButton);
    panels->addWidget(m_valueLabel);
    panels->addStretch(1);
    panels->addWidget(m_exit);
    auto* sliders = new QGridLayout;
    int column = 0;
    for (QSlider* s : std::initializer_list<QSlider*>{m_afterTouch, m_pitchBend, m_slider1, m_slider2})
        sliders->addWidget(s, 0, column++, Qt::AlignHCenter);
    sliders->addWidget(new QLabel(QStringLiteral("AT"), this), 1, 0, Qt::AlignHCenter);
    sliders->addWidget(new QLabel(QStringLiteral("PB"), this), 1, 1, Qt::AlignHCenter);
    sliders->addWidget(m_label1, 1, 2);
    sliders->addWidget(m_label2, 1, 3);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pad, 1);
    layout->addLayout(panels);
    layout->addLayout(sliders);
    resize(560, 240);

    // m_sendTimer paces queued controller messages every 5 ms. m_pollTimer reads the PC joystick
    // every 10 ms.
    m_sendTimer.setInterval(kSendInterval);
    connect(&m_sendTimer, &QTimer::timeout, this, &JoystickWindow::flush);
    m_pollTimer.setInterval(kPollInterval);
    connect(&m_pollTimer, &QTimer::timeout, this, &JoystickWindow::pollStick);

    // captions is reused after each pick from the controller list, so the panels always name the
    // current assignments.
    const auto captions = [this] {
        m_rightPanel->setText(QString::fromStdString(m_controls.rightCaption()));
        m_leftPanel->setText(QString::fromStdString(m_controls.leftCaption()));
    };
    captions();
    connect(m_rightPanel, &QPushButton::clicked, this, [this] { openList(true); });
    connect(m_leftPanel, &QPushButton::clicked, this, [this] { openList(false); });
    connect(m_list, &QListWidget::itemClicked, this, [this, captions](QListWidgetItem* item) {
        const int controller = m_list->row(item);
        // Pending messages are sent before the assignment changes, so what was queued under the
        // old controller goes out ahead of anything for the new one.
        flush();
        if (m_listForRight) {
            m_controls.rightController = controller;
            m_session.performance().setRightController(controller);
        } else {
            m_controls.leftController = controller;
            m_session.performance().setLeftController(controller);
        }
        captions();
        m_list->hide();
    });
    connect(m_channel, &QComboBox::currentIndexChanged, this, [this](int c) {
        // Pending messages go out on the old channel first. The index is kept at 0 or more, since
        // the combo can report -1 when it has no selection.
        flush();
        m_controls.channel = std::max(0, c);
    });
    connect(m_autoReset, &QCheckBox::toggled, this, [this](bool on) { m_controls.autoReset = on; });
    connect(m_stickButton, &QPushButton::clicked, this, &JoystickWindow::toggleStick);
    // Hiding goes through hideEvent(), which sends what is still pending.
    connect(m_exit, &QPushButton::clicked, this, &QWidget::hide);
    // Drags are queued and paced by the 5 ms timer. Releases go through sendNow() so they are not
    // delayed behind queued moves.
    connect(m_pad, &ControllerPadView::moved, this, [this](int buttons, PadPoint p) {
        const PadOutput out = m_controls.padMove(buttons, p);
        queue(out.messages);
        show(out);
    });
    connect(m_pad, &ControllerPadView::released, this, [this](int buttons) {
        const PadOutput out = m_controls.padRelease(buttons);
        sendNow(out.messages);
        show(out);
    });
    connect(m_afterTouch, &QSlider::valueChanged, this, [this](int v) { queue({m_controls.afterTouch(v)}); });
    // Both spring back on every release (a drag, a click on the track, a key, the wheel), so that no
    // pressure or bend is left held.
    connect(m_afterTouch, &SpringSlider::returned, this, [this] { sendNow({m_controls.afterTouch(0)}); });
    connect(m_pitchBend, &QSlider::valueChanged, this, [this](int v) { queue({m_controls.pitchBend(v)}); });
    connect(m_pitchBend, &SpringSlider::returned, this,
            [this] { sendNow({m_controls.pitchBend(kBendCentre)}); });
    connect(m_slider1, &QSlider::valueChanged, this, [this](int v) {
        m_label1->setText(QString::number(v));
        queue(m_controls.leftValue(v));
    });
    connect(m_slider2, &QSlider::valueChanged, this, [this](int v) {
        m_label2->setText(QString::number(v));
        queue(m_controls.rightValue(v));
    });
}

JoystickWindow::~JoystickWindow() {
    stopStick();
}

void JoystickWindow::setJoystickDevice(std::unique_ptr<JoystickDevice> device) {
    stopStick();
    m_device = std::move(device);
}

void JoystickWindow::queue(const ShortMessages& messages) {
    // The first message after a quiet spell goes out at once and starts the timer. Trace: moves at
    // 0, 1 and 3 ms; the one at 0 is sent, the later two wait for the tick at 5 ms, and the tick
    // at 10 ms finds nothing and stops the timer.
    m_pending.add(messages);
    if (!m_pending.empty() && !m_sendTimer.isActive()) {
        // The first move goes at once; the timer only gathers what follows it closely.
        flush();
        m_sendTimer.start();
    }
}

void JoystickWindow::flush() {
    // An empty take ends the pacing, so the next queue() sends at once again.
    const ShortMessages due = m_pending.take();
    if (due.empty())
        m_sendTimer.stop();
    m_session.performance().send(due);
}

void JoystickWindow::sendNow(const ShortMessages& messages) {
    // Pending messages go out first, so the immediate ones never overtake earlier queued ones.
    flush();
    m_session.performance().send(messages);
}

// The label, the crosshair and the value sliders follow what was sent.
void JoystickWindow::show(const PadOutput& out) {
    if (out.label)
        m_valueLabel->setText(QString::fromStdString(*out.label));
    m_pad->setCrosshair(out.x, out.y);
    const QSignalBlocker block1(m_slider1);
    const QSignalBlocker block2(m_slider2);
    if (out.y) {
        m_slider1->setValue(*out.y);
        m_label1->setText(QString::number(*out.y));
    }
    if (out.x) {
        m_slider2->setValue(*out.x);
        m_label2->setText(QString::number(*out.x));
    }
}

void JoystickWindow::openList(bool right) {
    // Clicking the same panel while its list is open closes the list. The other panel moves the
    // list and reassigns it.
    if (m_list->isVisible() && m_listForRight == right) {
        m_list->hide();
        return;
    }
    m_listForRight = right;
    QPushButton* panel = right ? m_rightPanel : m_leftPanel;
    m_list->setCurrentRow(right ? m_controls.rightController : m_controls.leftController);
    // The list is up to 220 px high and kept 2 px inside the window. With a 240 px window and a
    // panel at y 200, height is 220 and y is max(2, min(200, 18)) = 18.
    const int height = std::min(220, this->height() - 4);
    const QPoint at = panel->geometry().topLeft();
    m_list->setGeometry(at.x(), std::max(2, std::min(at.y(), this->height() - height - 2)), panel->width(),
                        height);
    m_list->raise();
    m_list->show();
    m_list->scrollToItem(m_list->currentItem(), QAbstractItemView::PositionAtCenter);
}

void JoystickWindow::toggleStick() {
    // The button acts as a toggle. When the device is already open, the stick is switched off.
    if (m_device && m_device->isOpen()) {
        stopStick();
        return;
    }
    std::string why;
    // open() may fill why with a reason. When it gives none, or there is no device, the status
    // falls back to the plain message.
    if (!m_device || !m_device->open(why)) {
        m_session.setStatus(why.empty() ? std::string(" No PC Joystick found") : why);
        return;
    }
    // A stick whose axes report no extent cannot be read: it counts as absent.
    if (!m_device->xRange().usable() || !m_device->yRange().usable()) {
        m_device->close();
        m_session.setStatus(" No PC Joystick found");
        return;
    }
    // No button counts as held when polling starts, so stick moves send nothing until a button
    // goes down.
    m_stickHeld = 0;
    m_stickButton->setText(QString::fromLatin1(joystick_texts::kStickOn));
    m_pollTimer.start();
}

void JoystickWindow::stopStick() {
    // Called from the destructor, from setJoystickDevice, from the toggle and from polling. The
    // button text returns to OFF each time.
    m_pollTimer.stop();
    if (m_device)
        m_device->close();
    m_stickHeld = 0;
    m_stickButton->setText(QString::fromLatin1(joystick_texts::kStickOff));
}

void JoystickWindow::pollStick() {
    if (!m_device || !m_device->isOpen()) {
        stopStick();
        return;
    }
    for (const JoystickEvent& e : m_device->poll()) {
        switch (e.kind) {
        case JoystickEvent::Kind::ButtonDown:
            // Only one button is tracked: a later press replaces the earlier one.
            m_stickHeld = e.button;
            break;
        case JoystickEvent::Kind::ButtonUp:
            // Only the release of the tracked button ends the gesture. A release of any other
            // button is ignored.
            if (m_stickHeld == e.button) {
                m_stickHeld = 0;
                const PadOutput out = m_controls.stickRelease();
                sendNow(out.messages);
                show(out);
            }
            break;
        case JoystickEvent::Kind::Move:
            // Axis moves with no button held send nothing and only advance the device's state.
            if (m_stickHeld) {
                const PadOutput out =
                    m_controls.stickMove(m_stickHeld, e.x, e.y, m_device->xRange(), m_device->yRange());
                queue(out.messages);
                show(out);
            }
            break;
        }
    }
    // The stick was pulled out.
    if (!m_device->isOpen())
        stopStick();
}

void JoystickWindow::hideEvent(QHideEvent* event) {
    // Messages still pending are sent at once rather than left for a timer tick, and the
    // controller list is closed so it does not reappear when the window is next shown.
    QWidget::hideEvent(event);
    flush();
    m_list->hide();
}

} // namespace quillon
