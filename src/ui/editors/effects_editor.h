// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <array>
#include <functional>

#include "model/edit_history.h"
#include "model/effect_parameters.h"
#include "ui/app/session_events.h"
#include "ui/widgets/value_control.h"

namespace quillon {

// "Effects Editor": both effects of the program or combination being edited, every change sent at once;
// the whole block goes back into the item when the window loses the focus.
class EffectsEditor : public QDialog {
    Q_OBJECT
public:
    EffectsEditor(SessionEvents& events, QWidget* parent = nullptr);

    // Reads the current effects block into the controls (sending nothing).
    void loadCurrentEffects();
    // Writes the controls back into the block and the edit buffer.
    void commit();
    void chooseType(int effect, int type);
    QComboBox* typeBox(int effect) { return m_fx[static_cast<std::size_t>(effect)].type; }
    QScrollBar* slotBar(int effect, int slot) {
        return m_fx[static_cast<std::size_t>(effect)].bars[static_cast<std::size_t>(slot)];
    }
    QLabel* slotValue(int effect, int slot) {
        return m_fx[static_cast<std::size_t>(effect)].values[static_cast<std::size_t>(slot)];
    }
    bool slotVisible(int effect, int slot) const;
    QScrollBar* routingBar(int effect) { return m_routing[static_cast<std::size_t>(effect)]; }
    QLabel* routingLabel(int effect) { return m_routingLabels[static_cast<std::size_t>(effect)]; }
    QPushButton* switchButton(int effect) { return m_fx[static_cast<std::size_t>(effect)].onOff; }
    QPushButton* placementButton() { return m_placement; }
    EffectsEdit values() const;
    void copyEffects();
    void pasteEffects();
    // Takes back the last edit (or brings it again), sending what changed.
    bool undo();
    bool redo();

signals:
    // "Effect &Library": the effect library window is wanted.
    void libraryRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Panel {
        QComboBox* type = nullptr;
        QPushButton* onOff = nullptr;
        std::array<QWidget*, 8> rows{};
        std::array<QLabel*, 8> captions{};
        std::array<QScrollBar*, 8> bars{};
        std::array<ValueControl*, 8> values{};
        QWidget* modRow = nullptr;
        QLabel* modLabel = nullptr;
        QComboBox* modSource = nullptr;
        QScrollBar* modIntensity = nullptr;
        ValueControl* modValue = nullptr;
        int lastType = 0;
        int on = 0;
    };
    QWidget* buildPanel(int effect);
    void setupType(int effect, int type);
    void showSlot(int effect, int slot);
    void showRouting(int effect);
    void showValues(const EffectsEdit& edit);
    void remember(); // after a user's edit: the values before it become an undo step
    // A value control for what `bar` edits; its gestures and the bar's are undo steps.
    ValueControl* valueBeside(QScrollBar* bar, QWidget* parent);

    SessionEvents& m_events;
    Session& m_session;
    std::array<Panel, 2> m_fx;
    std::array<QScrollBar*, 2> m_routing{};
    std::array<ValueControl*, 2> m_routingLabels{};
    QPushButton* m_placement;
    int m_placementValue = 0;
    bool m_filling = false; // the controls are being filled from data: what they report is not sent
    EffectsEdit m_shown;
    EditHistory<EffectsEdit> m_history;
};

} // namespace quillon
