// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "ui/app/session_events.h"

namespace quillon {

// "Pull Program": the current bank fetched item by item, each selected with a program change and asked
// for after a chosen interval.
class PullWindow : public QDialog {
    Q_OBJECT
public:
    PullWindow(SessionEvents& events, QWidget* parent = nullptr);
    ~PullWindow() override;
    QPushButton* startButton() { return m_start; }
    QSlider* interval() { return m_interval; }
    QString received() const { return m_received->text(); }

private:
    SessionEvents& m_events;
    Session& m_session;
    QSlider* m_interval;
    QLabel* m_intervalText;
    QPushButton* m_start;
    QLabel* m_received;
    QProgressBar* m_progress;
    QTimer m_request;
};

} // namespace quillon
