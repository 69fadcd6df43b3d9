// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <array>

#include "ui/app/session_events.h"

namespace quillon {

// Picks the program of one song-setup channel from bank A or B; each choice is sent at once.
class ProgramSelectWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgramSelectWindow(SessionEvents& events, QWidget* parent = nullptr);

    QListWidget* channelList() { return m_channels; }
    QListWidget* programList() { return m_programs; }
    QPushButton* bankButton(int bank) { return m_banks[static_cast<std::size_t>(bank)]; }
    QPushButton* exitButton() { return m_exit; }
    int shownBank() const { return m_bank; }
    // Channel list and the current channel's program, as on coming to the front.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showChannel(int channel);
    void showBank(int bank);
    void refreshChannelEntries();

    Session& m_session;
    QListWidget* m_channels;
    QListWidget* m_programs;
    std::array<QPushButton*, 2> m_banks{};
    QPushButton* m_exit;
    int m_bank = 0;
    bool m_filling = false;
};

} // namespace quillon
