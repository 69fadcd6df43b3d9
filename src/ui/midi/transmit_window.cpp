// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/midi/transmit_window.h"

#include "ui/app/file_dialogs.h"
#include "ui/widgets/message_box.h"

namespace quillon {

// Opening the transmit side here and closing it in the destructor ties one open/close pair to each
// window's lifetime.
TransmitWindow::TransmitWindow(SessionEvents& events, int preselect, QWidget* parent)
    : TransferDialog(QStringLiteral("Transmit to the 01W"), QStringLiteral("Sent Bytes:"), parent),
      m_events(events), m_session(events.session()) {
    setObjectName(QStringLiteral("MidiTran"));
    m_status->setObjectName(QStringLiteral("TranStatus"));
    // m_steps paces the chunks 10 ms apart. m_dots ticks every 40 ms for the end-of-transfer row
    // of dots.
    m_steps.setInterval(10);
    m_dots.setInterval(40);
    connect(&m_handshake, &QTimer::timeout, this, &TransmitWindow::handshakeElapsed);
    connect(&m_steps, &QTimer::timeout, this, &TransmitWindow::step);
    connect(&m_dots, &QTimer::timeout, this, &TransmitWindow::growDots);
    connect(m_group, &QButtonGroup::idClicked, this, &TransmitWindow::choose);
    connect(m_start, &QPushButton::clicked, this, &TransmitWindow::start);
    connect(m_exit, &QPushButton::clicked, this, [this] {
        // Leaving stops the transfer between two chunks.
        m_session.transfers().cancelTransmit();
        // Stopping m_steps keeps step() from calling transmitStep again after the cancel.
        // lock(false) gives back the options and Start.
        m_steps.stop();
        lock(false);
    });
    m_session.transfers().openTransmit();
    // Clamped to 0..2, so the window never opens on option 3 or 4, which need a file picked
    // through choose(). For example, a preselect of 7 checks option 2.
    m_options[static_cast<std::size_t>(std::clamp(preselect, 0, 2))]->setChecked(true);
    m_choice = std::clamp(preselect, 0, 2);
}

TransmitWindow::~TransmitWindow() {
    m_session.transfers().closeTransmit();
}

// The buffer is moved in, and the status line shows its size in bytes.
void TransmitWindow::setRawBuffer(Bytes buffer) {
    m_raw = std::move(buffer);
    m_status->setText(QStringLiteral("Loaded Buffer Size - %1").arg(m_raw.size()));
}

void TransmitWindow::choose(int option) {
    // While the handshake or a transfer runs, a click on another option is ignored. The exclusive
    // group may still show it checked.
    if (busy())
        return; // the options are locked while a transfer runs
    m_dots.stop();
    m_status->setText(QStringLiteral(" "));
    m_options[static_cast<std::size_t>(option)]->setChecked(true);
    m_start->setEnabled(true);
    m_choice = option;
    // If the file dialog gives nothing back, m_raw stays empty after the clear.
    if (option == 3 || option == 4) {
        // Every choice of a raw option asks for its file: the one loaded before may be of the other kind.
        m_raw.clear();
        if (auto raw = openRawMessageFile(this, m_session, option))
            setRawBuffer(std::move(*raw));
    }
}

// busy() covers both phases: the 500 ms wait for the handshake reply and the whole time the
// transmitter is running.
bool TransmitWindow::busy() const {
    return m_handshake.isActive() || sending();
}

// Exit is not touched here. start() disables it for the handshake wait, and handshakeElapsed()
// enables it again.
void TransmitWindow::lock(bool locked) {
    for (QCheckBox* box : m_options)
        box->setEnabled(!locked);
    m_start->setEnabled(!locked);
}

// The order matters. The handshake request goes out before the timer starts, so the reply flag has
// the full 500 ms to arrive before handshakeElapsed() reads it.
void TransmitWindow::start() {
    if (busy())
        return;
    lock(true);
    m_exit->setEnabled(false);
    m_dots.stop();
    m_counter->setText(QStringLiteral("0"));
    m_progress->setValue(0);
    m_session.transfers().askTransmitHandshake();
    m_handshake.start();
}

void TransmitWindow::handshakeElapsed() {
    m_exit->setEnabled(true);
    // The flag is read only once, when the timer fires. A reply that comes later does not count
    // for this Start.
    if (!m_session.transfers().transmitHandshakeOk) {
        lock(false);
        messageBox(this, QStringLiteral("NO MIDI COMMUNICATION!\r\nCheck Midi Setup!"));
        return;
    }
    m_session.transfers().startTransmit(m_choice, m_raw);
    // With zero chunks the maximum becomes 1, not 0. A QProgressBar whose minimum and maximum are
    // both 0 shows a busy animation instead of a fill.
    m_progress->setMaximum(
        std::max<int>(1, static_cast<int>(m_session.transfers().transmitter().chunkCount())));
    // The first chunk goes out at once. The 10 ms timer starts only if chunks remain, so a
    // one-chunk transfer never starts it.
    step();
    if (sending())
        m_steps.start();
}

void TransmitWindow::step() {
    Transfers& transfers = m_session.transfers();
    const bool more = transfers.transmitStep();
    m_progress->setValue(static_cast<int>(transfers.transmitter().chunksSent()));
    m_counter->setText(QString::number(transfers.transmitter().sent()));
    // The transmitter's text is shown only while more chunks remain. On the last step the end
    // branch below writes the status instead.
    if (const std::string text = transfers.transmitText(); more && !text.empty())
        m_status->setText(QString::fromStdString(text));
    if (more)
        return;
    m_steps.stop();
    m_progress->setValue(0);
    lock(false);
    if (transfers.transmitter().failed()) {
        m_status->setText(QStringLiteral(" Not sent: the MIDI output refused the data"));
        return;
    }
    // The end of a transfer: a row of dots grows to 20, then the panel says what went out.
    m_finished = QStringLiteral(" Sent %1 bytes").arg(transfers.transmitter().sent());
    m_dotCount = 0;
    m_dots.start();
    // One direct call shows the first, empty row at once instead of 40 ms later.
    growDots();
}

void TransmitWindow::growDots() {
    // The dots run to 20; an instrument still owing an acknowledgement gets up to two seconds more (the
    // row stays full meanwhile).
    constexpr int kDots = 20, kLastWait = kDots + 50;
    // Trace: counts 0 to 20 show 0 to 20 dots and leave the count at 21. Each unacknowledged tick
    // then raises it, from 21 up to 70, which is 49 ticks of 40 ms, about two seconds. At 70, or
    // as soon as everything is acknowledged, the timer stops.
    if (m_dotCount > kDots) {
        Transfers& transfers = m_session.transfers();
        if (!transfers.transmitAllAcknowledged() && m_dotCount++ < kLastWait)
            return;
        m_dots.stop();
        const QString finished = m_finished + QString::fromStdString(transfers.transmitAcknowledgement());
        m_status->setText(finished);
        // The same text also becomes the session's status, so it outlasts the window.
        m_session.setStatus(finished.toStdString());
        return;
    }
    m_status->setText(QString(m_dotCount++, QLatin1Char('.')));
}

} // namespace quillon
