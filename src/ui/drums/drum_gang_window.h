// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <array>

#include "session/drum_kits.h"
#include "ui/widgets/value_control.h"

namespace quillon {

class Session;

// Sixteen neighbouring drums of the kit on one parameter (level, pan, tune or decay): each slider stores
// and sends its drum's value when it is let go; Undo puts the values the window started with back.
class DrumGangWindow : public QDialog, private DrumKitsObserver {
    Q_OBJECT
public:
    DrumGangWindow(Session& session, QWidget* parent = nullptr);
    ~DrumGangWindow() override;
    void refresh();
    QSlider* slider(int strip) { return m_sliders[static_cast<std::size_t>(strip)]; }
    QPushButton* undoButton() { return m_undo; }
    QListWidget* parameters() { return m_parameters; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drumsChanged() override;

    Session& m_session;
    DrumKits& m_drums;
    QLabel* m_soundName;
    QListWidget* m_parameters;
    std::array<QLabel*, kGangSize> m_numbers{};
    std::array<QSlider*, kGangSize> m_sliders{};
    std::array<ValueControl*, kGangSize> m_values{};
    QPushButton* m_undo;
    bool m_filling = false;
};

} // namespace quillon
