// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

#include "ui/app/session_events.h"

namespace quillon {

class InstrumentFinder;

// " Midi Setup ": the three ports, the options that go with them and the instrument's identity. It is
// made once and hidden when closed; showing it asks the instrument who it is.
class MidiSetupWindow : public QDialog {
    Q_OBJECT
public:
    MidiSetupWindow(SessionEvents& events, QWidget* parent = nullptr);

    // Fills the lists and controls from the session's settings (after the settings were read).
    void loadFromSession();

    void enablePorts();
    void releasePorts();
    void testPorts();
    // Asks every port who is there and takes the one 01W that answers; with two or none, says so.
    void findInstrument();
    // At start-up: searches when no port was chosen yet, or when the chosen ones do not answer.
    void checkInstrumentAtStartup();

    QListWidget* sysexInList() { return m_inList; }
    QListWidget* outList() { return m_outList; }
    QListWidget* keyboardList() { return m_keyboardList; }
    QString deviceLine() const { return m_portFrame->title(); }
    QString channelLabel() const { return m_accessLabel->text(); }
    QCheckBox* portAccess() { return m_access; }
    QCheckBox* keyboardRemap() { return m_remap; }
    QPushButton* findButton() { return m_find; }
    QString findNote() const { return m_findNote->text(); }
    InstrumentFinder* finder() { return m_finder; }
    QString keyboardNote() const { return m_keyboardNote->isVisible() ? m_keyboardNote->text() : QString(); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillLists();
    PortChoice listPositions() const;
    void showIdentity();
    void setBufferTexts();
    void showKeyboardNote();
    void searchFinished();

    SessionEvents& m_events;
    Session& m_session;
    QListWidget* m_inList;
    QListWidget* m_outList;
    QListWidget* m_keyboardList;
    QGroupBox* m_portFrame;
    QLabel* m_accessLabel;
    QLabel* m_inLabel;
    QLabel* m_outLabel;
    QCheckBox* m_access;
    QCheckBox* m_startup;
    QCheckBox* m_remap;
    QCheckBox* m_thru;
    QPushButton* m_enable;
    QPushButton* m_disable;
    QPushButton* m_test;
    QPushButton* m_find;
    QLabel* m_findNote;
    InstrumentFinder* m_finder;
    QPushButton* m_exit;
    QPushButton* m_inBufferPanel;
    QPushButton* m_outBufferPanel;
    QSlider* m_inBuffer;
    QSlider* m_outBuffer;
    QLabel* m_keyboardNote;
    bool m_filling = false; // the boxes are being filled from the settings: what they report is kept already
};

} // namespace quillon
