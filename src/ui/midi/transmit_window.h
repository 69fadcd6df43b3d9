// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "ui/app/session_events.h"
#include "ui/midi/transfer_dialog.h"

namespace quillon {

// The transmit window: what to send, Start (after the 500 ms handshake), the progress, Exit. The sending
// runs in paced steps, so the window stays usable and Exit can stop it between chunks; Start and the
// options stay locked until it has finished, so nothing can cut into a message on the wire.
class TransmitWindow : public TransferDialog {
    Q_OBJECT
public:
    TransmitWindow(SessionEvents& events, int preselect, QWidget* parent = nullptr);
    ~TransmitWindow() override;

    void start();
    // Chooses an option; options 3 and 4 first load a raw file (tests hand it in).
    void choose(int option);
    void setRawBuffer(Bytes buffer);
    QString sentBytes() const { return m_counter->text(); }
    bool sending() const { return m_session.transfers().transmitter().running(); }

private:
    void handshakeElapsed();
    void step();
    void growDots();
    // True from Start until the last chunk went out.
    bool busy() const;
    void lock(bool locked);

    SessionEvents& m_events;
    Session& m_session;
    QTimer m_steps;
    QTimer m_dots;
    int m_dotCount = 0;
    QString m_finished; // what the panel says once the dots have run
    Bytes m_raw;
    int m_choice = 0;
};

} // namespace quillon
