// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QListWidget>
#include <QSlider>
#include <QTimer>
#include <array>
#include <optional>

#include "model/wave_shaping.h"
#include "ui/app/session_events.h"
#include "ui/widgets/click_label.h"
#include "ui/widgets/value_control.h"

namespace quillon {

// The wave shaping envelope of one oscillator, drawn from its start level, decay time and sustain level,
// with a handle for the start and one for the decay that the mouse can drag.
class WaveGraphView : public QWidget {
    Q_OBJECT
public:
    explicit WaveGraphView(QWidget* parent = nullptr);
    void setValues(int start, int decay, int sustain);
    int start() const { return m_start; }
    int decay() const { return m_decay; }
    int sustain() const { return m_sustain; }
    QSize sizeHint() const override { return {2 * kWaveGraphWidth, 2 * kWaveGraphHeight}; }
    // A point of the widget in the graph's own space (205 wide, 105 high).
    QPointF toGraph(const QPointF& p) const;
    QPointF fromGraph(const QPointF& p) const;

signals:
    void grabbed();
    void moved();
    // The handle was let go: `decayHandle` tells which one.
    void released(bool decayHandle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_start = 0, m_decay = 0, m_sustain = 0;
    std::optional<bool> m_grab; // false the start handle, true the decay handle
};

struct WavePanel {
    QGroupBox* box = nullptr;
    ClickLabel* caption = nullptr;
    QSlider* velocity = nullptr;
    ValueControl* velocityValue = nullptr;
    WaveGraphView* graph = nullptr;
    std::array<QSlider*, 3> bars{}; // start, decay, sustain
    std::array<ValueControl*, 3> barValues{};
};

// The wave shaping editor: shape, velocity sensitivity and envelope of OSC 1 and (in DOUBLE mode) OSC 2,
// every change sent at once.
class WaveShapingEditor : public QDialog {
    Q_OBJECT
public:
    WaveShapingEditor(SessionEvents& events, QWidget* parent = nullptr);
    void refresh();
    void selectPanel(int panel);
    int selectedPanel() const { return m_selected; }
    QListWidget* shapeList() { return m_list; }
    const WavePanel& panel(int o) const { return m_panels[static_cast<std::size_t>(o)]; }
    // The right-click menu's steps (ten values applied one at a time).
    void reset();
    void copyShape();
    void pasteShape();
    void restoreShape();
    bool stepping() const { return m_stepper.running(); }
    void applyNextStep();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QGroupBox* buildPanel(int o);
    bool doubleMode() const;
    void edit(int oscillator, int index, int value);
    void chooseEntry(int oscillator, int entry);
    void startSteps(const std::array<WaveShapeValues, 2>& values);
    std::array<WaveShapeValues, 2> current() const;
    void showMenu(const QPoint& where);

    Session& m_session;
    std::array<WavePanel, 2> m_panels{};
    QListWidget* m_list;
    QTimer m_stepTimer;
    WaveStepper m_stepper;
    std::optional<std::array<WaveShapeValues, 2>> m_copied;
    std::array<WaveShapeValues, 2> m_opened{};
    int m_selected = 0;
    bool m_filling = false;
};

} // namespace quillon
