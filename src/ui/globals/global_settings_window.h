// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSlider>
#include <array>

#include "session/global_settings.h"
#include "ui/app/session_events.h"
#include "ui/widgets/click_label.h"
#include "ui/widgets/value_control.h"

namespace quillon {

// The global settings editor: every global parameter of the instrument, edited in memory and sent whole
// with Send, saved and opened as ".01g" files.
class GlobalSettingsWindow : public QDialog, private GlobalSettingsObserver {
    Q_OBJECT
public:
    GlobalSettingsWindow(SessionEvents& events, QWidget* parent = nullptr);
    ~GlobalSettingsWindow() override;

    // Shows the block as it stands (the window does this whenever it comes to the front).
    void refresh();
    int selectedUserNote() const { return m_selectedNote; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void globalChanged() override { refresh(); }
    void selectUserNote(int note);
    QSlider* slider(const char* name, int minimum, int maximum);
    // A value control of the byte at `offset`.
    ValueControl* valueControl(const char* name, std::size_t offset);

    Session& m_session;
    GlobalSettings& m_global;
    QSlider* m_masterTune;
    QSlider* m_transpose;
    ValueControl* m_masterTuneValue;
    ValueControl* m_transposeValue;
    ClickLabel* m_frequency;
    QPushButton* m_damper;
    QComboBox* m_pedal1;
    QComboBox* m_pedal2;
    QComboBox* m_scaleType;
    QComboBox* m_scaleKey;
    QWidget* m_userScale;
    std::array<ValueControl*, 12> m_userNotes{};
    QSlider* m_userSlider;
    QSlider* m_velocityCurve;
    QSlider* m_afterTouchCurve;
    ValueControl* m_velocityValue;
    ValueControl* m_afterTouchValue;
    QPushButton* m_restore;
    int m_selectedNote = 0;
};

} // namespace quillon
