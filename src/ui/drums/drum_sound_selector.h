// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include "session/drum_kits.h"

namespace quillon {

class Session;

// Picks the sound of one drum from every drum sound the instrument has (cards included).
class DrumSoundSelector : public QDialog {
    Q_OBJECT
public:
    DrumSoundSelector(Session& session, QWidget* parent = nullptr);
    void openFor(int position);
    int position() const { return m_position; }
    QListWidget* list() { return m_list; }

private:
    Session& m_session;
    QListWidget* m_list;
    QPushButton* m_play;
    int m_position = 0;
    bool m_filling = false;
};

} // namespace quillon
