// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <array>
#include <functional>

#include "session/drum_kits.h"
#include "ui/widgets/click_label.h"
#include "ui/widgets/value_control.h"

namespace quillon {

class Session;

struct PadColumn {
    QLabel* number = nullptr;
    ValueControl* channel = nullptr;
    QLineEdit* name = nullptr;
    QLabel* velocity = nullptr;
    QProgressBar* meter = nullptr;
    QLineEdit* note = nullptr;
    ValueControl* noteName = nullptr;
};

// The sixteen drum pads: name, note and channel of each, the velocity of every note the keyboard
// controller plays on the pad that carries it, and learning a pad's note and channel from a strike.
class DrumCalibrationWindow : public QDialog, private DrumKitsObserver {
    Q_OBJECT
public:
    DrumCalibrationWindow(Session& session, QWidget* parent = nullptr);
    ~DrumCalibrationWindow() override;
    void refresh();
    // The note list opened for a pad (as a click on its note name does); the next strike teaches it.
    void openNoteList(std::size_t pad);
    void openChannelList(std::size_t pad);
    QListWidget* noteList() { return m_noteList; }
    QListWidget* channelList() { return m_channelList; }
    const PadColumn& column(std::size_t pad) const { return m_columns[pad]; }
    QString statusText() const { return m_status->text(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void padStruck(const PadStrike& strike) override;
    void padsChanged() override { refresh(); }
    void clearMeters();
    void placeList(QListWidget* list, QWidget* at);
    ValueControl* padValue(std::size_t pad, const QString& name, int maximum, std::string (*text)(int),
                           int (*field)(const DrumPad&), std::function<void(int)> apply);

    Session& m_session;
    DrumKits& m_drums;
    std::array<PadColumn, kPadCount> m_columns{};
    QLabel* m_status;
    QLabel* m_keyName;
    QListWidget* m_noteList;
    QListWidget* m_channelList;
    std::size_t m_listPad = 0;
    bool m_filling = false;
};

} // namespace quillon
