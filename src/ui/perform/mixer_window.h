// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <array>

#include "ui/app/session_events.h"

namespace quillon {

class ValueLabel;

// The sixteen-channel mixer: one slider per channel for its volume ("Level", controller 7) or its pan
// ("Pan", controller 10), each move sent at once.
class MixerWindow : public QDialog {
    Q_OBJECT
public:
    enum class Shows { Level, Pan };
    explicit MixerWindow(SessionEvents& events, QWidget* parent = nullptr);

    // What the window shows when it next comes up (the song setup window's click chooses it).
    void setShows(Shows shows);
    Shows shows() const { return m_shows; }
    QSlider* slider(int channel) { return m_sliders[static_cast<std::size_t>(channel)]; }
    ValueLabel* valueLabel(int channel) { return m_values[static_cast<std::size_t>(channel)]; }
    QListWidget* choice() { return m_choice; }
    QPushButton* resetButton() { return m_reset; }
    QPushButton* resetBothButton() { return m_resetBoth; }

private:
    // Sliders and labels from the setup, sending nothing.
    void showValues();
    void sliderMoved(int channel, int value);

    Session& m_session;
    Shows m_shows = Shows::Level;
    QListWidget* m_choice;
    QPushButton* m_reset;
    QPushButton* m_resetBoth;
    std::array<QSlider*, 16> m_sliders{};
    std::array<ValueLabel*, 16> m_values{};
    bool m_filling = false;
};

} // namespace quillon
