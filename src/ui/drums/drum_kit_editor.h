// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

#include "session/drum_kits.h"
#include "ui/app/session_events.h"
#include "ui/widgets/click_label.h"
#include "ui/widgets/value_control.h"

namespace quillon {

class DrumSoundSelector;
class DrumGangWindow;

// One of the six drum strips of the controls view.
struct DrumStrip {
    QWidget* box = nullptr;
    QLabel* number = nullptr;
    ClickLabel* sound = nullptr;
    QLabel* key = nullptr;
    QPushButton* audition = nullptr;
    ClickLabel* group = nullptr;
    std::array<QSlider*, 6> sliders{}; // pan, tune, level, decay, send D, send C
    std::array<ValueControl*, 6> values{};
};

// The drum kit editor: the two kits of the current bank pair, drum by drum, as six slider strips or as a
// grid; every change of a sent field goes to the instrument at once.
class DrumKitEditor : public QWidget, private DrumKitsObserver {
    Q_OBJECT
public:
    // What the grid carries when a drum is dragged from it by its sound or key: its place in the kit.
    static constexpr const char* kDrumMimeType = "application/x-quillon-drum";

    DrumKitEditor(SessionEvents& events, QWidget* parent = nullptr);
    // Whether the drum sound library is open: "Paste To Librarian" works only then.
    std::function<bool()> drumLibraryOpen = [] { return false; };
    ~DrumKitEditor() override;

    void refresh();
    void showListView(bool list);
    bool listView() const;
    void scrollTo(int firstDrum);
    int firstStripDrum() const;
    int visibleStrips() const;
    QMenu* drumMenu(int position);
    QAction* action(const QString& name) const;
    DrumSoundSelector* soundSelector() { return m_selector; }
    DrumGangWindow* gang() { return m_gang; }
    QTableWidget* grid() { return m_grid; }
    // The drum gang on the grid's drum and column (what a double click does).
    void openGang(int position, GangParameter parameter);

signals:
    // "Cubase Drum Map Editor": the main window opens it.
    void drumMapRequested();
    // "&Instrument Lib": the drum sound library is wanted.
    void drumLibraryRequested();
    // "Paste To Librarian": the drum goes into the drum sound library.
    void pasteToLibrarianRequested(int position);
    // The user closed the editor (a mode switch only hides it).
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void drumsChanged() override { refresh(); }
    void instrumentKitsRequested() override { m_kitsAnswer.start(); }
    void buildMenus(QMenuBar* bar);
    QWidget* buildStrip(int index);
    void refreshStrips();
    void refreshGrid();
    void refreshEditItems();
    void popupAt(int position, const QPoint& where);
    void chooseGroup(int position, const QPoint& where);

    Session& m_session;
    DrumKits& m_drums;
    std::array<QPushButton*, 2> m_kitButtons{};
    QSlider* m_octaves;
    QLabel* m_octaveText;
    QListWidget* m_list;
    QStackedWidget* m_views;
    QWidget* m_stripView;
    std::array<DrumStrip, 6> m_strips{};
    QScrollBar* m_scroll;
    QTableWidget* m_grid;
    DrumSoundSelector* m_selector = nullptr;
    DrumGangWindow* m_gang = nullptr;
    bool m_filling = false;
    // How long a kit command waits for the instrument's drum kits (1927 bytes take 0.6 s on the cable).
    QTimer m_kitsAnswer;
};

} // namespace quillon
