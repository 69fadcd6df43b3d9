// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <array>

#include "ui/app/session_events.h"
#include "ui/widgets/value_control.h"

namespace quillon {

class MixerWindow;
class ProgramSelectWindow;

// "Song Setup": program, volume and pan of the sixteen channels of a sequencer song, sent to the
// instrument, kept in ".1sn" files; opens the program select window and the mixer.
class SongSetupWindow : public QDialog {
    Q_OBJECT
public:
    explicit SongSetupWindow(SessionEvents& events, QWidget* parent = nullptr);

    QLabel* programLabel(int channel) { return m_programs[static_cast<std::size_t>(channel)]; }
    QLabel* volumeLabel(int channel) { return m_volumes[static_cast<std::size_t>(channel)]; }
    QLabel* panLabel(int channel) { return m_pans[static_cast<std::size_t>(channel)]; }
    QPushButton* button(const char* objectName);
    MixerWindow* mixer();
    ProgramSelectWindow* programSelect();
    // The file commands, as their buttons run them.
    void saveToFile();
    void loadFromFile();

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSetup();
    void openMixer(bool pan);

    SessionEvents& m_events;
    Session& m_session;
    std::array<QLabel*, 16> m_programs{};
    std::array<ValueControl*, 16> m_volumes{};
    std::array<ValueControl*, 16> m_pans{};
    QPointer<MixerWindow> m_mixer;
    QPointer<ProgramSelectWindow> m_programSelect;
};

} // namespace quillon
