// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <array>
#include <map>

#include "ui/app/session_events.h"

namespace quillon {

// "PGM": one oscillator's pitch modulation: waveform pictures, eight bars and the key sync toggle.
class PitchModEditor : public QDialog {
    Q_OBJECT
public:
    PitchModEditor(SessionEvents& events, int oscillator, QWidget* parent = nullptr);
    void refresh();
    QScrollBar* bar(int index) const { return m_bars.at(index); }
    QToolButton* waveform(int k) const { return m_waves[static_cast<std::size_t>(k)]; }
    QCheckBox* keySync() const { return m_keySync; }
    // False for the second oscillator while the program is not in DOUBLE mode.
    bool editable() const;

private:
    void edit(int index, int value);

    SessionEvents& m_events;
    Session& m_session;
    int m_oscillator;
    std::array<QToolButton*, 6> m_waves{};
    std::map<int, QScrollBar*> m_bars;
    std::map<int, QLabel*> m_values;
    QCheckBox* m_keySync;
    bool m_filling = false; // the controls are being filled from the program: what they report is not an edit
};

} // namespace quillon
