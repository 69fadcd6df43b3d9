// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/pitch_mod_editor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "model/editor_rules.h"
#include "model/program_parameters.h"
#include "session/program_editing.h"
#include "ui/widgets/undo_keys.h"
#include "ui/widgets/value_control.h"

namespace quillon {

namespace {
// These tips are indexed by waveform value, in the same order as the shapes in waveIcon().
const char* const kWaveTips[6] = {"Triangle", "Saw Up", "Saw Down", "Square", "Random", "Square 2"};

// Draws waveform k, which must be 0 to 5, as a polyline on a transparent 48 by 28 pixmap.
QIcon waveIcon(int k) {
    QPixmap pm(48, 28);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x26, 0x3b, 0x52), 2));
    const QPolygonF shapes[] = {
        QPolygonF({{2, 22}, {14, 4}, {26, 22}, {38, 4}, {46, 14}}),
        QPolygonF({{2, 22}, {22, 4}, {22, 22}, {44, 4}, {44, 22}}),
        QPolygonF({{2, 4}, {22, 22}, {22, 4}, {44, 22}, {44, 4}}),
        QPolygonF({{2, 22}, {2, 4}, {16, 4}, {16, 22}, {30, 22}, {30, 4}, {44, 4}, {44, 22}}),
        QPolygonF(
            {{2, 14}, {8, 14}, {8, 5}, {16, 5}, {16, 20}, {24, 20}, {24, 9}, {34, 9}, {34, 23}, {44, 23}}),
        QPolygonF({{2, 22}, {2, 4}, {10, 4}, {10, 22}, {24, 22}, {24, 4}, {32, 4}, {32, 22}, {46, 22}}),
    };
    p.drawPolyline(shapes[k]);
    return QIcon(pm);
}

// One slider row: the program parameter it edits, its caption and its scroll range.
struct Bar {
    int index;
    const char* caption;
    int minimum, maximum;
};
// Rows appear in this order. Only Kbd Trk Frq goes below zero (-99 to 99), and AT + JS Frq runs 0
// to 9.
constexpr Bar kBars[] = {{3, " Frequency", 0, 99},   {6, " Intensity", 0, 99},     {4, " Delay", 0, 99},
                         {5, " Fade In", 0, 99},     {7, " Kbd Trk Frq", -99, 99}, {10, " AT + JS Frq", 0, 9},
                         {8, " After Touch", 0, 99}, {9, " Joystick", 0, 99}};
} // namespace

PitchModEditor::PitchModEditor(SessionEvents& events, int oscillator, QWidget* parent)
    : QDialog(parent), m_events(events), m_session(events.session()), m_oscillator(oscillator),
      m_keySync(new QCheckBox(QStringLiteral("Key Sync "), this)) {
    setObjectName(QStringLiteral("PGM"));
    setWindowTitle(QStringLiteral("PGM %1 - Program (").arg(oscillator + 1) + QStringLiteral(")"));
    auto* layout = new QVBoxLayout(this);
    auto* waves = new QHBoxLayout;
    // All six buttons are made so refresh() can check index 5 even though it stays hidden.
    // Auto-exclusive keeps one checked, and a click sends parameter 1 as k.
    for (int k = 0; k < 6; ++k) {
        auto* b = new QToolButton(this);
        b->setIcon(waveIcon(k));
        b->setIconSize(QSize(48, 28));
        b->setToolTip(QString::fromLatin1(kWaveTips[k]));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setVisible(k < 5); // the sixth waveform is never offered
        connect(b, &QToolButton::clicked, this, [this, k] { edit(1, k); });
        m_waves[static_cast<std::size_t>(k)] = b;
        waves->addWidget(b);
    }
    layout->addLayout(waves);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const Bar& b : kBars) {
        auto* bar = new QScrollBar(Qt::Horizontal, this);
        bar->setRange(b.minimum, b.maximum);
        bar->setPageStep(10);
        bar->setMinimumWidth(220);
        auto* value = new ValueControl(this);
        value->setMinimumWidth(32);
        ProgramEditing& editing = m_session.programEditing();
        bindToSlider(value, bar, QString::fromStdString(programParameterTitle(oscillator, b.index)),
                     [](int v) { return QString::number(v); },
                     {[&editing] { editing.beginGesture(); }, [&editing] { editing.endGesture(); }});
        grid->addWidget(new QLabel(QString::fromLatin1(b.caption), this), row, 0);
        grid->addWidget(bar, row, 1);
        grid->addWidget(value, row, 2);
        m_bars[b.index] = bar;
        m_values[b.index] = value;
        const int index = b.index;
        // The number always follows the bar, but only a user's move is sent; values set by
        // refresh() are not sent back.
        connect(bar, &QScrollBar::valueChanged, this, [this, index, value](int v) {
            value->setText(QString::number(v));
            if (!m_filling)
                edit(index, v);
        });
        ++row;
    }
    layout->addLayout(grid);
    // clicked fires only for the user, not for setChecked() in refresh(), so refreshing sends
    // nothing for key sync.
    connect(m_keySync, &QCheckBox::clicked, this, [this](bool on) { edit(2, on ? 1 : 0); });
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_keySync);
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
    // Undo and redo act on the session's program editing, and the result comes back through
    // programWasEdited to refresh().
    installUndoKeys(
        this, [this] { m_session.programEditing().undo(); }, [this] { m_session.programEditing().redo(); });
    connect(&m_events, &SessionEvents::programWasEdited, this, &PitchModEditor::refresh);
    connect(&m_events, &SessionEvents::programBufferReceived, this, &PitchModEditor::refresh);
    refresh();
}

bool PitchModEditor::editable() const {
    // The first oscillator is always editable; the second only while the program plays it.
    return m_oscillator == 0 || secondOscillatorPlays(m_session.model().currentProgram);
}

void PitchModEditor::edit(int index, int value) {
    // Edits made while the editor is not editable are dropped without notice.
    if (editable())
        m_session.programEditing().editProgramParameter(m_oscillator, index, value);
}

void PitchModEditor::refresh() {
    const ProgramRecord& p = m_session.model().currentProgram;
    // The second oscillator's modulation goes away with its sound when the program leaves DOUBLE mode.
    if (!editable())
        hide();
    // m_filling goes back to its earlier value when refresh() returns.
    const QScopedValueRollback filling(m_filling, true);
    // The waveform value is clamped into the button range, so 7 would check the hidden sixth
    // button (index 5).
    m_waves[static_cast<std::size_t>(std::clamp(shownValue(p, m_oscillator, 1), 0, 5))]->setChecked(true);
    for (auto& [index, bar] : m_bars)
        bar->setValue(shownValue(p, m_oscillator, index));
    // Any nonzero key sync value shows as checked.
    m_keySync->setChecked(shownValue(p, m_oscillator, 2) != 0);
}

} // namespace quillon
