#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "ui/app/session_events.h"

namespace quillon {

// The receive window: what to fetch, Start (with the 500 ms handshake), the progress of the transfer and
// Exit. The program stays usable while data comes in; leaving drops an unfinished dump.
class ReceiveWindow : public QDialog {
    Q_OBJECT
public:
    ReceiveWindow(SessionEvents& events, int preselect, QWidget* parent = nullptr);
    ~ReceiveWindow() override;

    void start();
    QPushButton* startButton() { return m_start; }
    QPushButton* exitButton() { return m_exit; }
    QCheckBox* option(int i) { return m_options[static_cast<std::size_t>(i)]; }
    QString status() const { return m_status->text(); }
    QString receivedBytes() const { return m_counter->text(); }
    QProgressBar* progress() { return m_progress; }

private:
    void refresh();
    void choose(int option);

    SessionEvents& m_events;
    Session& m_session;
    std::array<QCheckBox*, 5> m_options{};
    QButtonGroup* m_group;
    QPushButton* m_start;
    QPushButton* m_exit;
    QProgressBar* m_progress;
    QLabel* m_counter;
    QLabel* m_status;
    QTimer m_handshake;
};

} // namespace quillon
