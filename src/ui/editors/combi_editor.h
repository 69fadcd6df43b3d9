// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <array>

#include "ui/app/session_events.h"
#include "ui/editors/zones_view.h"

namespace quillon {

// "Combination Edit": the eight timbres of the combination in the edit buffer, their zones and the
// effect summary; every change goes to the instrument at once.
class CombiEditor : public QDialog {
    Q_OBJECT
public:
    CombiEditor(SessionEvents& events, QWidget* parent = nullptr);

    void enterEditMode();
    QMenu* buildContextMenu();

    struct Row {
        QPushButton* program = nullptr;
        QPushButton* mode = nullptr;
        QPushButton* channel = nullptr;
        std::array<QPushButton*, 4> switches{}; // P C D A
        QSlider* volume = nullptr;
        QSlider* pan = nullptr;
        QSlider* transpose = nullptr;
        QSlider* detune = nullptr;
        QLabel* volumeText = nullptr;
        QLabel* panText = nullptr;
        QLabel* transposeText = nullptr;
        QLabel* detuneText = nullptr;
        // The zone ends: a click opens the zone as wide as it goes at that end.
        QPushButton* velocityBottom = nullptr; // "InsLV"
        QPushButton* velocityTop = nullptr;    // "InsHV"
        QPushButton* keyBottom = nullptr;      // "InsLK"
        QPushButton* keyTop = nullptr;         // "InsHK"
    };
    Row& row(int timbre) { return m_rows[static_cast<std::size_t>(timbre)]; }
    ZonesView* keyZones() { return m_keys; }
    ZonesView* velocityZones() { return m_velocities; }
    QLineEdit* nameBox() { return m_name; }
    int currentTimbre() const { return m_current; }
    QLabel* effectCaption(int i) const { return m_fxCaptions[static_cast<std::size_t>(i)]; }
    QPushButton* effectSwitch(int effect) const { return m_fxOn[static_cast<std::size_t>(effect & 1)]; }
    // Turns an effect on or off, as the effects editor's switch does.
    void toggleEffect(int effect);

signals:
    void writeRequested();
    void effectsRequested();
    // A click on timbre t's program: the program selector, on that timbre.
    void programSelectorRequested(int timbre);

protected:
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* buildHeader();
    QLayout* buildTimbreGrid();
    void addTimbreRow(QGridLayout* grid, int timbre);
    QLayout* buildZonePictures();
    QLayout* buildZoneButtons();
    void addShortcuts();
    void refresh();
    void select(int timbre);
    void edit(int timbre, TimbreField field, int stored);

    SessionEvents& m_events;
    Session& m_session;
    std::array<Row, 8> m_rows;
    ZonesView* m_velocities;
    ZonesView* m_keys;
    QLineEdit* m_name;
    QLabel* m_bankLabel;
    std::array<QLabel*, 3> m_fx{};
    std::array<QLabel*, 3> m_fxCaptions{};
    std::array<QPushButton*, 2> m_fxOn{};
    int m_current = 0;
    bool m_filling = false; // the controls are being filled from the combination: what they report is no edit
};

} // namespace quillon
