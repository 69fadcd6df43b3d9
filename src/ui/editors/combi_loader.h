// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <array>

#include "model/combi_with_programs.h"
#include "ui/app/session_events.h"

namespace quillon {

// "Combination Loader": a combination with the eight programs it plays, kept as one ".1cp" file and sent
// as one piece into chosen slots of the instrument.
class CombiLoader : public QDialog {
    Q_OBJECT
public:
    // Builds the controls and wires them straight into m_set. Save and Send start disabled, and
    // Get or Load enables them.
    CombiLoader(SessionEvents& events, QWidget* parent = nullptr);
    ~CombiLoader() override;
    void get();
    void setSet(const CombiWithPrograms& set);
    void send();
    // The set being edited. Every control writes its change into this set at once.
    const CombiWithPrograms& set() const { return m_set; }
    // The index in each destination list encodes bank * 100 + number.
    QComboBox* destination(int timbre) { return m_destinations[static_cast<std::size_t>(timbre)]; }
    QCheckBox* sendBox(int timbre) { return m_sendBoxes[static_cast<std::size_t>(timbre)]; }
    QSlider* bar() { return m_bar; }
    QLabel* source(int timbre) { return m_sources[static_cast<std::size_t>(timbre)]; }
    QComboBox* combiSlot() { return m_combiSlot; }
    // True only from send until the last transfer step has finished.
    bool sending() const { return m_step >= 0; }

private:
    void fillChoices();
    void show(const CombiWithPrograms& set);
    void step();

    SessionEvents& m_events;
    Session& m_session;
    CombiWithPrograms m_set;
    QLineEdit* m_name;
    std::array<QLabel*, 8> m_sources{};
    std::array<QComboBox*, 8> m_destinations{};
    std::array<QCheckBox*, 8> m_sendBoxes{};
    QComboBox* m_combiSlot;
    QSlider* m_bar;
    QLabel* m_effects;
    QPushButton* m_save;
    QPushButton* m_send;
    QTimer m_steps;
    // -1 when no send is running; otherwise the index of the next transfer step.
    int m_step = -1;
    // Set while the dialog fills its own controls, so the handlers that check it ignore those
    // changes.
    bool m_filling = false;
};

} // namespace quillon
