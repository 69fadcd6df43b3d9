// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/drums/drum_gang_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "session/session.h"

namespace quillon {

namespace {
// Row order of the parameter list. A row index maps into this array in both directions, in the row
// handler and in refresh, so the list's four items and the row < 4 checks must stay in step with
// it.
constexpr GangParameter kListed[4] = {GangParameter::Level, GangParameter::Pan, GangParameter::Tune,
                                      GangParameter::Decay};
} // namespace

// Builds the parameter list and Undo on the left, and a strip of number, slider and value for each
// drum of the gang on the right. The strips are filled only on refresh, which runs when the window
// is shown.
DrumGangWindow::DrumGangWindow(Session& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_drums(session.drumKits()), m_soundName(new QLabel(this)),
      m_parameters(new QListWidget(this)), m_undo(new QPushButton(this)) {
    setObjectName(QStringLiteral("drumGang"));
    setWindowTitle(QStringLiteral("Drum Gang "));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_parameters->setObjectName(QStringLiteral("GangParameter"));
    for (const GangParameter p : kListed)
        m_parameters->addItem(QString::fromLatin1(gangParameterName(p)));
    m_parameters->setMaximumWidth(90);
    m_undo->setObjectName(QStringLiteral("GangUndo"));
    m_undo->setAutoDefault(false);
    left->addWidget(m_parameters);
    left->addWidget(m_undo);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    m_soundName->setObjectName(QStringLiteral("GangSound"));
    m_soundName->setFrameShape(QFrame::Panel);
    m_soundName->setFrameShadow(QFrame::Sunken);
    m_soundName->setMinimumHeight(22);
    right->addWidget(m_soundName);
    auto* grid = new QGridLayout;
    for (int i = 0; i < kGangSize; ++i) {
        auto* number = new QLabel(this);
        number->setAlignment(Qt::AlignCenter);
        // Hover events on the number labels let eventFilter show that drum's sound name in
        // m_soundName.
        number->installEventFilter(this);
        number->setAttribute(Qt::WA_Hover);
        auto* s = new QSlider(Qt::Vertical, this);
        s->setObjectName(QStringLiteral("GangSlider%1").arg(i));
        s->setMinimumHeight(180);
        auto* value = new ValueControl(this);
        value->setAlignment(Qt::AlignCenter);
        value->setMinimumWidth(30);
        m_numbers[static_cast<std::size_t>(i)] = number;
        m_sliders[static_cast<std::size_t>(i)] = s;
        m_values[static_cast<std::size_t>(i)] = value;
        grid->addWidget(number, 0, i);
        grid->addWidget(s, 1, i, Qt::AlignHCenter);
        grid->addWidget(value, 2, i);
        connect(s, &QSlider::sliderPressed, this,
                [this, i] { m_soundName->setText(QString::fromStdString(m_drums.gangSoundName(i))); });
        // m_filling keeps refresh's own setRange and setValue calls from being stored as edits.
        connect(s, &QSlider::valueChanged, this, [this, i](int v) {
            if (m_filling)
                return;
            // While it moves the value shows; it is stored and sent when the slider is let go (a click or
            // a key moves it in one step and is stored at once).
            if (m_sliders[static_cast<std::size_t>(i)]->isSliderDown())
                m_values[static_cast<std::size_t>(i)]->setText(QString::number(v));
            else
                m_drums.setGangValue(i, v);
        });
        // A drag is stored once, with the value at release.
        connect(s, &QSlider::sliderReleased, this,
                [this, i] { m_drums.setGangValue(i, m_sliders[static_cast<std::size_t>(i)]->value()); });
    }
    right->addLayout(grid);
    layout->addLayout(right, 1);

    // Row -1 comes from a cleared list and is ignored, as are changes made by refresh.
    connect(m_parameters, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0 && row < 4)
            m_drums.chooseGangParameter(kListed[row]);
    });
    connect(m_undo, &QPushButton::clicked, this, [this] {
        // undoGang runs synchronously, so the wait cursor covers the whole undo.
        setCursor(Qt::WaitCursor);
        m_drums.undoGang();
        unsetCursor();
    });
    m_drums.addObserver(this);
}

DrumGangWindow::~DrumGangWindow() {
    m_drums.removeObserver(this);
}

void DrumGangWindow::showEvent(QShowEvent* event) {
    refresh();
    QDialog::showEvent(event);
}

// A hidden window ignores changes; showEvent refreshes when it opens again.
void DrumGangWindow::drumsChanged() {
    if (isVisible())
        refresh();
}

bool DrumGangWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::Enter)
        for (int i = 0; i < kGangSize; ++i)
            if (watched == m_numbers[static_cast<std::size_t>(i)])
                m_soundName->setText(QString::fromStdString(m_drums.gangSoundName(i)));
    return QDialog::eventFilter(watched, event);
}

// Fills the strips for the current parameter and first drum, with m_filling set throughout.
void DrumGangWindow::refresh() {
    m_filling = true;
    const GangParameter p = m_drums.gangParameter();
    for (int row = 0; row < 4; ++row)
        if (kListed[row] == p)
            m_parameters->setCurrentRow(row);
    const FieldRange r = gangRange(p);
    for (int i = 0; i < kGangSize; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const int drum = m_drums.gangFirst() + i;
        // Two-digit numbers: drum 7 shows as "07", drum 12 as "12".
        m_numbers[at]->setText((drum < 10 ? QStringLiteral("0") : QString()) + QString::number(drum));
        // The range is set before the value. QSlider clamps setValue to its current range, so a
        // value under the previous parameter's range would otherwise be cut short.
        m_sliders[at]->setRange(r.minimum, r.maximum);
        m_sliders[at]->setValue(m_drums.gangValue(i));
        m_values[at]->setText(QString::fromStdString(m_drums.gangValueText(i)));
        // Rebound on every refresh, because the name and text function depend on the chosen
        // parameter. For example, drum 7 is named "Drum 07 " followed by the parameter's name.
        bindToSlider(m_values[at], m_sliders[at],
                     QStringLiteral("Drum %1 %2")
                         .arg(m_numbers[at]->text(), QString::fromLatin1(gangParameterName(p))),
                     [this, field = gangField(p)](int v) {
                         return QString::fromStdString(drumFieldText(m_session.tables(), field, v));
                     });
    }
    // DrumKits supplies the Undo caption text.
    m_undo->setText(QString::fromStdString(m_drums.gangUndoCaption()));
    m_filling = false;
}

} // namespace quillon
