// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/front_panel_window.h"

#include <QEvent>
#include <QGridLayout>

#include "session/performance.h"

namespace quillon {

namespace {
namespace front_panel_texts {
const char* const kCaption = "Fron Panel Sliders";
const char* const kHeading = "OCT  WSH   VDC    VDI    OLV    ATK    REL   FXB";
const char* const kTips[8] = {"Octave Setting",
                              "WaveShaping Intensity Setting",
                              "VDF Cutoff Setting",
                              "VDF EG Intensity",
                              "Overall Volume (VDA Level)",
                              "Attack Time Setting",
                              "Release Time Setting",
                              "Dry Effect Balance "};
} // namespace front_panel_texts
} // namespace

FrontPanelWindow::FrontPanelWindow(Session& session, QWidget* parent) : QDialog(parent), m_session(session) {
    setObjectName(QStringLiteral("FrontP"));
    setWindowTitle(QString::fromLatin1(front_panel_texts::kCaption));
    auto* grid = new QGridLayout(this);
    auto* heading = new QLabel(QString::fromLatin1(front_panel_texts::kHeading), this);
    grid->addWidget(heading, 0, 0, 1, 8);
    const char* const shortNames[8] = {"OCT", "WSH", "VDC", "VDI", "OLV", "ATK", "REL", "FXB"};
    heading->hide(); // the per-slider captions below say the same, aligned with their sliders
    for (int i = 0; i < 8; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(shortNames[i]), this);
        caption->setAlignment(Qt::AlignCenter);
        auto* slider = new QSlider(Qt::Vertical, this);
        slider->setObjectName(QStringLiteral("vs(%1)").arg(i));
        slider->setToolTip(QString::fromLatin1(front_panel_texts::kTips[i]));
        const int range = i == 0 ? 3 : 10;
        slider->setRange(-range, range);
        slider->setTickPosition(QSlider::TicksBothSides);
        slider->setTickInterval(i == 0 ? 1 : 2);
        slider->setMinimumHeight(150);
        auto* label = new QLabel(QStringLiteral("0"), this);
        label->setObjectName(QStringLiteral("Fpan(%1)").arg(i));
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(caption, 1, i);
        grid->addWidget(slider, 2, i, Qt::AlignHCenter);
        grid->addWidget(label, 3, i);
        m_sliders[static_cast<std::size_t>(i)] = slider;
        m_labels[static_cast<std::size_t>(i)] = label;
        connect(slider, &QSlider::valueChanged, this, [this, i, label](int v) {
            label->setText(QString::number(v));
            m_session.performance().frontPanelSlider(i, v);
        });
    }
}

void FrontPanelWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow()) {
        m_session.performance().enterFrontPanel();
    } else if (isVisible()) {
        hide();
        m_session.performance().leaveFrontPanel();
    }
}

} // namespace quillon
