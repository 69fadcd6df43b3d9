// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/zones_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/combi_parameters.h"

namespace quillon {

// The capture works on the current combination record, and the view is told whether it shows
// velocities or keys.
ZonesWindow::ZonesWindow(SessionEvents& events, ZoneCapture::Kind kind, QWidget* parent)
    : QDialog(parent), m_events(events), m_session(events.session()), m_kind(kind),
      m_capture(kind, m_session.model().currentCombi),
      m_view(new ZonesView(kind == ZoneCapture::Kind::Velocity, this)), m_timbres(new QButtonGroup(this)),
      m_top(new QCheckBox(QStringLiteral("Set the top"), this)) {
    const bool key = kind == ZoneCapture::Kind::Key;
    setObjectName(QStringLiteral("Zones"));
    setWindowTitle(key ? QStringLiteral("Keyboard Zones") : QStringLiteral("Velocity Zones"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(key ? QStringLiteral("Play the lowest and the highest note of the zone.")
                                     : QStringLiteral("Play a note as hard as the chosen end of the zone."),
                                 this));
    auto* timbres = new QGridLayout;
    for (int t = 0; t < 8; ++t) {
        auto* b = new QRadioButton(QString::number(t + 1), this);
        m_timbres->addButton(b, t);
        timbres->addWidget(b, 0, t);
    }
    layout->addLayout(timbres);
    // Only velocity mode needs the checkbox: a key zone takes both ends from the two notes played,
    // while a velocity zone takes one end per note.
    m_top->setVisible(!key);
    layout->addWidget(m_top);
    layout->addWidget(m_view, 1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    // A click on a timbre keeps whichever end the checkbox currently chooses.
    connect(m_timbres, &QButtonGroup::idClicked, this,
            [this](int t) { selectTimbre(t, m_top->isChecked()); });
    // Toggling the checkbox re-selects the same timbre so that the capture waits for the other
    // end.
    connect(m_top, &QCheckBox::toggled, this, [this](bool top) { selectTimbre(m_capture.timbre(), top); });
    // The capture returns a zone only once it has enough notes; until then each note is just
    // stored. Once a zone is complete, both the bottom and the top are written to the capture's
    // own timbre, and the bars are redrawn from the record.
    connect(&m_events, &SessionEvents::zonePicked, this, [this](int note, int velocity) {
        const auto zone = m_capture.note(note, velocity);
        if (!zone)
            return;
        const bool keyZone = m_kind == ZoneCapture::Kind::Key;
        const int t = m_capture.timbre();
        m_session.combiEditing().editTimbreField(
            t, keyZone ? TimbreField::KeyBottom : TimbreField::VelocityBottom, zone->first);
        m_session.combiEditing().editTimbreField(t, keyZone ? TimbreField::KeyTop : TimbreField::VelocityTop,
                                                 zone->second);
        refresh();
    });
    // The window opens on timbre 1 with its bottom end chosen.
    selectTimbre(0);
    resize(420, 260);
}

void ZonesWindow::selectTimbre(int timbre, bool top) {
    m_capture.select(timbre, top);
    // The radio button is checked here as well, so a call from outside leaves the group in step.
    // An id outside 0..7 has no button and is skipped.
    if (QAbstractButton* b = m_timbres->button(timbre))
        b->setChecked(true);
    refresh();
}

void ZonesWindow::refresh() {
    const CombiRecord& c = m_session.model().currentCombi;
    const bool key = m_kind == ZoneCapture::Kind::Key;
    // The zones are read again from the current combination on every refresh, so edits made
    // elsewhere also show.
    std::array<std::pair<int, int>, 8> zones{};
    for (int t = 0; t < 8; ++t)
        zones[static_cast<std::size_t>(t)] = {
            timbreByte(c, t, key ? TimbreField::KeyBottom : TimbreField::VelocityBottom),
            timbreByte(c, t, key ? TimbreField::KeyTop : TimbreField::VelocityTop)};
    m_view->setZones(zones);
}

} // namespace quillon
