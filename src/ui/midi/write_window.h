// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <array>

#include "ui/app/session_events.h"

namespace quillon {

// "Write": the edit buffer stored, optionally under a new name, at a chosen place of the instrument's
// memory; the bank in the editor follows.
class WriteWindow : public QDialog {
    Q_OBJECT
public:
    WriteWindow(SessionEvents& events, QWidget* parent = nullptr);
    QLineEdit* nameBox() { return m_name; }
    QListWidget* list() { return m_list; }
    QPushButton* bankButton(int bank) { return m_banks[static_cast<std::size_t>(bank)]; }
    QString target() const { return m_target->text(); }
    QCheckBox* updateScriptBox() { return m_cubase; }
    void chooseBank(int bank);
    void write();

private:
    SessionEvents& m_events;
    Session& m_session;
    std::array<QPushButton*, 4> m_banks{};
    QListWidget* m_list;
    QLineEdit* m_name;
    QLabel* m_target;
    QCheckBox* m_cubase;
    int m_bank = 0;
};

} // namespace quillon
