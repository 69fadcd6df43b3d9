// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <array>

namespace quillon {

// What the receive and transmit windows share: the five options, the byte counter, the progress bar, a
// status line, Start and Exit, and the 500 ms handshake timer.
class TransferDialog : public QDialog {
    Q_OBJECT
public:
    QPushButton* startButton() { return m_start; }
    QPushButton* exitButton() { return m_exit; }
    QCheckBox* option(int i) { return m_options[static_cast<std::size_t>(i)]; }
    QString status() const { return m_status->text(); }
    QProgressBar* progress() { return m_progress; }

protected:
    TransferDialog(const QString& heading, const QString& counterCaption, QWidget* parent);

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
