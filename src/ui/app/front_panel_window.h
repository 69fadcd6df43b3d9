// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QLabel>
#include <QSlider>
#include <array>

#include "session/session.h"

namespace quillon {

// "Fron Panel Sliders": the instrument's eight performance-edit sliders, each move sent at once.
class FrontPanelWindow : public QDialog {
    Q_OBJECT
public:
    explicit FrontPanelWindow(Session& session, QWidget* parent = nullptr);
    QSlider* slider(int i) { return m_sliders[static_cast<std::size_t>(i)]; }
    QLabel* valueLabel(int i) { return m_labels[static_cast<std::size_t>(i)]; }

protected:
    void changeEvent(QEvent* event) override;

private:
    Session& m_session;
    std::array<QSlider*, 8> m_sliders{};
    std::array<QLabel*, 8> m_labels{};
};

} // namespace quillon
