// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <array>

#include "ui/app/session_events.h"

namespace quillon {

class PopupSlider;

// The bank browser in the centre of the main window: bank buttons A-D, the list of the shown bank, the
// name box, the summary of the current item and the list's pop-up menu.
class BankPanel : public QFrame {
    Q_OBJECT
public:
    explicit BankPanel(SessionEvents& events, QWidget* parent = nullptr);

    QListWidget* programList() { return m_programList; }
    QListWidget* combiList() { return m_combiList; }
    QListWidget* shownList();
    QLineEdit* nameBox() { return m_name; }
    QLabel* bankLabel() { return m_bankLabel; }
    QPushButton* bankButton(int bank) { return m_bankButtons[static_cast<std::size_t>(bank)]; }
    QLabel* instrumentName(int i) { return m_insName[static_cast<std::size_t>(i)]; }
    QLabel* instrumentVolume(int i) { return m_insVol[static_cast<std::size_t>(i)]; }
    QLabel* instrumentPan(int i) { return m_insPan[static_cast<std::size_t>(i)]; }
    // FX 1, FX 2 and the placement; the on/off indicators of FX 1 and FX 2.
    QLabel* effectLabel(int i) { return m_fx[static_cast<std::size_t>(i)]; }
    QLabel* effectIndicator(int i) { return m_fxOn[static_cast<std::size_t>(i)]; }
    QWidget* display() { return m_display; }
    PopupSlider* slider() { return m_slider; }
    // Builds the pop-up menu with the captions of the moment (shown on a right click).
    QMenu* buildPopupMenu();
    // Loads a dropped or opened file into `bank`; shows the result on the status line.
    void loadFile(const QString& path, int bank);

signals:
    void frontPanelRequested();
    void editorRequested();
    void writeRequested();
    void compareRequested();
    void effectsRequested();
    // A click on instrument i's name: its program selector.
    void instrumentSelectorRequested(int instrument);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMode(Mode mode, bool changed);
    void fillList();
    void showBank(int bank);
    void showCurrentItem();
    void showLabel();
    void showInstrumentColours();
    void showEffects(const EffectsBlock& fx);
    // A click on instrument i's name, volume or pan.
    void instrumentClicked(int i, QLabel* label);
    QListWidget* makeList(const char* name);
    static void captionPopupMenu(QMenu* menu, const BrowserMenu& captions);
    void makeDropTarget(QWidget* w);

    SessionEvents& m_events;
    Session& m_session;
    std::array<QPushButton*, 4> m_bankButtons{};
    QLabel* m_bankLabel;
    QListWidget* m_programList;
    QListWidget* m_combiList;
    QLineEdit* m_name;
    QPushButton* m_write;
    QPushButton* m_edit;
    QPushButton* m_playMode;
    QFrame* m_display;
    QLabel* m_oscMode;
    QLabel* m_osc1;
    QLabel* m_osc2;
    std::array<QLabel*, 3> m_fx{};
    std::array<QLabel*, 2> m_fxOn{};
    PopupSlider* m_slider;
    QFrame* m_instruments;
    std::array<QLabel*, 8> m_insName{};
    std::array<QLabel*, 8> m_insVol{};
    std::array<QLabel*, 8> m_insPan{};
    bool m_filling = false;
    // The list's current row when the right button last went down on it, until its menu opened.
    static constexpr int kNoRightPress = -2;
    int m_rowBeforeRightPress = kNoRightPress;
};

} // namespace quillon
