// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <array>

#include "ui/app/session_events.h"

namespace quillon {

// "Program Select" for the instruments of the current combination: program from the two lists of its bank
// pair, the mode button, volume and pan, each sent at once as a combination parameter change.
class InstrumentProgramWindow : public QDialog {
    Q_OBJECT
public:
    explicit InstrumentProgramWindow(SessionEvents& events, QWidget* parent = nullptr);

    // Shown on `instrument`; `fromBankPanel` when the main window's instrument panel opened it.
    void openOn(int instrument, bool fromBankPanel);
    // Put away by a mode switch: the combination is not asked for again.
    void putAway();

    QListWidget* instrumentList() { return m_instruments; }
    QListWidget* programList(int list) { return m_lists[static_cast<std::size_t>(list)]; }
    QPushButton* modeButton() { return m_mode; }
    QSlider* volumeSlider() { return m_volume; }
    QLabel* volumePanel() { return m_volumePanel; }
    QSlider* panSlider() { return m_pan; }
    QLabel* panLabel() { return m_panText; }

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillLists();
    void showInstrument();

    Session& m_session;
    QListWidget* m_instruments;
    std::array<QListWidget*, 2> m_lists{};
    QPushButton* m_mode;
    QSlider* m_volume;
    QLabel* m_volumePanel;
    QSlider* m_pan;
    QLabel* m_panText;
    std::array<int, 2> m_listBanks{-1, -1};
    bool m_filling = false;
    bool m_puttingAway = false;
};

} // namespace quillon
