#include "ui/midi/transmit_window.h"

#include "ui/app/file_dialogs.h"
#include "ui/widgets/message_box.h"

namespace quillon {

TransmitWindow::TransmitWindow(SessionEvents& events, int preselect, QWidget* parent)
    : TransferDialog(QStringLiteral("Transmit to the 01W"), QStringLiteral("Sent Bytes:"), parent),
      m_events(events), m_session(events.session()) {
    setObjectName(QStringLiteral("MidiTran"));
    m_steps.setInterval(10);
    connect(&m_handshake, &QTimer::timeout, this, &TransmitWindow::handshakeElapsed);
    connect(&m_steps, &QTimer::timeout, this, &TransmitWindow::step);
    connect(m_group, &QButtonGroup::idClicked, this, &TransmitWindow::choose);
    connect(m_start, &QPushButton::clicked, this, &TransmitWindow::start);
    m_session.transmitOpen = true;
    m_options[static_cast<std::size_t>(std::clamp(preselect, 0, 2))]->setChecked(true);
    m_choice = std::clamp(preselect, 0, 2);
}

TransmitWindow::~TransmitWindow() {
    m_transmitter.cancel();
    m_session.transmitOpen = false;
}

void TransmitWindow::setRawBuffer(Bytes buffer) {
    m_raw = std::move(buffer);
    m_status->setText(QStringLiteral("Loaded Buffer Size - %1").arg(m_raw.size()));
}

void TransmitWindow::choose(int option) {
    m_status->setText(QStringLiteral(" "));
    m_options[static_cast<std::size_t>(option)]->setChecked(true);
    m_start->setEnabled(true);
    m_choice = option;
    if ((option == 3 || option == 4) && m_raw.empty())
        if (auto raw = Load_Raw_Message(this, m_session, option))
            setRawBuffer(std::move(*raw));
}

void TransmitWindow::start() {
    m_start->setEnabled(false);
    m_exit->setEnabled(false);
    m_counter->setText(QStringLiteral("0"));
    m_progress->setValue(0);
    m_session.transmitHandshakeOk = false;
    m_session.TEST_I_O();
    m_handshake.start();
}

void TransmitWindow::handshakeElapsed() {
    m_exit->setEnabled(true);
    if (!m_session.transmitHandshakeOk) {
        m_start->setEnabled(true);
        MeSBOX(this, QStringLiteral("NO MIDI COMMUNICATION!\r\nCheck Midi Setup!"));
        return;
    }
    if (m_choice <= 2) {
        const auto first = m_session.TransmitMidi(m_choice == 0 ? 0 : m_choice);
        m_status->setText(QString::fromStdString(first.second));
    }
    const double rate = m_session.midi().outputNeedsPacing() ? kWireBytesPerSecond : 0;
    m_transmitter.start(m_session.transmitBuffers(m_choice, m_raw),
                        static_cast<std::size_t>(m_session.midi().settings().outputChunkSize), rate,
                        Transmitter::Clock::now());
    m_progress->setMaximum(std::max<int>(1, static_cast<int>(m_transmitter.chunkCount())));
    step();
    if (m_transmitter.running())
        m_steps.start();
}

void TransmitWindow::step() {
    const bool more = m_transmitter.step(m_session.midi(), Transmitter::Clock::now());
    m_progress->setValue(static_cast<int>(m_transmitter.chunksSent()));
    m_counter->setText(QString::number(m_transmitter.sent()));
    if (more)
        return;
    m_steps.stop();
    m_progress->setValue(0);
    m_start->setEnabled(true);
    m_status->setText(m_transmitter.failed() ? QStringLiteral(" Not sent: the MIDI output refused the data")
                                             : QStringLiteral(" "));
}

} // namespace quillon
