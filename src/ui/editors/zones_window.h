// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <memory>

#include "model/zone_capture.h"
#include "ui/app/session_events.h"
#include "ui/editors/zones_view.h"

namespace quillon {

// "Keyboard Zones" / "Velocity Zones": the chosen timbre's zone set from notes played on the keyboard.
class ZonesWindow : public QDialog {
    Q_OBJECT
public:
    ZonesWindow(SessionEvents& events, ZoneCapture::Kind kind, QWidget* parent = nullptr);
    void selectTimbre(int timbre, bool top = false);

private:
    void refresh();

    SessionEvents& m_events;
    Session& m_session;
    ZoneCapture::Kind m_kind;
    ZoneCapture m_capture;
    ZonesView* m_view;
    QButtonGroup* m_timbres;
    QCheckBox* m_top;
};

} // namespace quillon
