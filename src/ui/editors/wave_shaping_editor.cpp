// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/wave_shaping_editor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "model/program_parameters.h"
#include "session/program_editing.h"
#include "ui/widgets/column_list.h"
#include "ui/widgets/undo_keys.h"

namespace quillon {

namespace {
// The bar captions and kBarIndexes run in parallel: bar b shows caption b and edits parameter
// kBarIndexes[b].
constexpr const char* kBarCaptions[3] = {" Start Level", " Decay Time", " Sustain Level"};
constexpr int kBarIndexes[3] = {wave_index::kStart, wave_index::kDecay, wave_index::kSustain};
// A handle is drawn kHandle square, and mousePressEvent widens its hit area by 2 on every side, to
// 10 by 10.
constexpr int kHandle = 6; // a handle's size in the graph's space

// minimum -> middle -> maximum -> minimum; any other value to the minimum.
int stepped(int v, int minimum, int maximum) {
    // The middle rounds down. With 0..99 the middle is 49, so 0 goes to 49, 49 to 99, 99 to 0 and
    // 30 to 0. With the velocity range -99..99 the middle is 0, so -99 goes to 0, 0 to 99 and 99
    // back to -99.
    const int middle = minimum + (maximum - minimum) / 2;
    if (v == minimum)
        return middle;
    if (v == middle)
        return maximum;
    return minimum;
}
} // namespace

WaveGraphView::WaveGraphView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(kWaveGraphWidth, kWaveGraphHeight);
    // With tracking off, move events come only while a button is held, which is all mouseMoveEvent
    // acts on.
    setMouseTracking(false);
}

void WaveGraphView::setValues(int start, int decay, int sustain) {
    m_start = start;
    m_decay = decay;
    m_sustain = sustain;
    update();
}

QPointF WaveGraphView::toGraph(const QPointF& p) const {
    // Maps widget pixels into the fixed graph space, so on a widget twice the graph's width x =
    // 100 becomes 50. std::max(1, …) keeps a zero-sized widget from dividing by zero.
    return {p.x() * kWaveGraphWidth / std::max(1, width()), p.y() * kWaveGraphHeight / std::max(1, height())};
}

QPointF WaveGraphView::fromGraph(const QPointF& p) const {
    // The inverse of toGraph. It divides only by the graph constants, so it needs no guard.
    return {p.x() * width() / kWaveGraphWidth, p.y() * height() / kWaveGraphHeight};
}

void WaveGraphView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 64));
    painter.setRenderHint(QPainter::Antialiasing);
    const WaveGraph g = waveGraph(m_start, m_decay, m_sustain);
    painter.setPen(QPen(QColor(80, 80, 140), 1, Qt::DotLine));
    // Graph y grows downward, so level 75 is drawn at y 25 and the guides sit at a quarter, half
    // and three quarters of height 100.
    for (int level : {25, 50, 75})
        painter.drawLine(fromGraph({0, 100.0 - level}), fromGraph({kWaveGraphWidth, 100.0 - level}));
    painter.setPen(QPen(QColor(255, 220, 0), 2));
    // The yellow curve rises from (x1, y1) to the decay corner (x2, y2), then holds level y2 flat
    // to the right edge.
    painter.drawLine(fromGraph({double(g.x1), double(g.y1)}), fromGraph({double(g.x2), double(g.y2)}));
    painter.drawLine(fromGraph({double(g.x2), double(g.y2)}),
                     fromGraph({double(kWaveGraphWidth), double(g.y2)}));
    painter.setPen(Qt::white);
    painter.setBrush(QColor(255, 80, 80));
    // Only two handles are drawn, at the start and decay corners.
    for (const QPointF& corner : {QPointF(g.startLeft, g.startTop), QPointF(g.decayLeft, g.decayTop)})
        painter.drawRect(QRectF(fromGraph(corner), fromGraph(corner + QPointF(kHandle, kHandle))));
}

void WaveGraphView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF p = toGraph(event->position());
    const WaveGraph g = waveGraph(m_start, m_decay, m_sustain);
    // The hit test is done in graph space, so the handle's hit area scales with the widget.
    const auto inside = [&](int left, int top) {
        return QRectF(left - 2, top - 2, kHandle + 4, kHandle + 4).contains(p);
    };
    // The decay handle is tested first, so it wins where the two handles overlap. A press on
    // neither leaves m_grab as it was, which is empty after any release, and then no drag starts.
    if (inside(g.decayLeft, g.decayTop))
        m_grab = true;
    else if (inside(g.startLeft, g.startTop))
        m_grab = false;
    if (m_grab) {
        setCursor(Qt::CrossCursor);
        emit grabbed();
    }
}

void WaveGraphView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_grab || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF p = toGraph(event->position());
    // m_grab true means the decay handle, which sets both decay (from x) and sustain (from y).
    // False means the start handle, which changes only the start level. Nothing is sent to the
    // session here; moved() only lets the bars follow.
    if (*m_grab) {
        m_decay = waveDecayFromX(p.x());
        m_sustain = waveLevelFromY(p.y());
    } else {
        m_start = waveLevelFromY(p.y());
    }
    update();
    emit moved();
}

void WaveGraphView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_grab || event->button() != Qt::LeftButton)
        return;
    // Which handle it was must be read before reset() empties m_grab, because released() carries
    // it.
    const bool decay = *m_grab;
    m_grab.reset();
    unsetCursor();
    emit released(decay);
}

WaveShapingEditor::WaveShapingEditor(SessionEvents& events, QWidget* parent)
    : QDialog(parent), m_session(events.session()), m_list(new QListWidget(this)) {
    setObjectName(QStringLiteral("WSHP"));
    setWindowTitle(QStringLiteral("Wave Shaping"));
    auto* layout = new QHBoxLayout(this);
    auto* panels = new QVBoxLayout;
    // Panel 0 is OSC 1 and panel 1 is OSC 2. Both are built always, and refresh() hides the second
    // outside DOUBLE mode.
    for (int o = 0; o < 2; ++o)
        panels->addWidget(buildPanel(o));
    panels->addStretch();
    layout->addLayout(panels, 1);
    installUndoKeys(
        this, [this] { m_session.programEditing().undo(); }, [this] { m_session.programEditing().redo(); });
    m_list->setObjectName(QStringLiteral("vsl"));
    // The list's row numbers are the wave shape entries: refresh() and chooseEntry() read
    // item(entry) directly, so each entry they get must be a valid row.
    for (const std::string& entry : waveShapeList(m_session.tables()))
        m_list->addItem(QString::fromStdString(entry));
    showAllInColumns(m_list, 2);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // m_filling is set while refresh() moves the current row, so that move is not sent back as
        // an edit. A row of -1 (no selection) is ignored.
        if (!m_filling && row >= 0)
            chooseEntry(waveShapeTarget(m_selected, doubleMode()), row);
    });
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showMenu(m_list->viewport()->mapToGlobal(at)); });
    // Reset, Paste and Restore are applied one step per 100 ms tick by applyNextStep().
    m_stepTimer.setInterval(100);
    connect(&m_stepTimer, &QTimer::timeout, this, &WaveShapingEditor::applyNextStep);
    connect(&events, &SessionEvents::programWasEdited, this, [this] {
        if (isVisible())
            refresh();
    });
    // Another program in the edit buffer: Restore now brings back this one's values, not the last one's.
    connect(&events, &SessionEvents::programBufferReceived, this, [this] {
        if (isVisible()) {
            m_opened = current();
            refresh();
        }
    });
    // Hiding also runs hideEvent(), which cancels any steps still pending.
    connect(&events, &SessionEvents::modeSwitchComing, this, [this] { hide(); });
}

QGroupBox* WaveShapingEditor::buildPanel(int o) {
    // m_panels[o] must hold the widgets before the lambdas below read them back by oscillator.
    WavePanel& p = m_panels[static_cast<std::size_t>(o)];
    p.box = new QGroupBox(o == 0 ? QStringLiteral("OSC 1") : QStringLiteral("OSC 2"), this);
    auto* grid = new QGridLayout(p.box);
    p.caption = new ClickLabel(QString(), p.box);
    p.caption->setObjectName(QStringLiteral("vsname(%1)").arg(o));
    p.caption->setContextMenuPolicy(Qt::CustomContextMenu);
    p.velocity = new QSlider(Qt::Horizontal, p.box);
    p.velocity->setObjectName(QStringLiteral("mv(%1)").arg(o));
    // Velocity sensitivity runs from -99 to 99, while the three bars run from 0 to 99.
    p.velocity->setRange(-99, 99);
    ProgramEditing& editing = m_session.programEditing();
    // The same begin and end gesture calls of program editing go to every slider bound in this
    // panel.
    const UndoGestures gestures{[&editing] { editing.beginGesture(); }, [&editing] { editing.endGesture(); }};
    const auto number = [](int v) { return QString::number(v); };
    p.velocityValue = new ValueControl(p.box);
    bindToSlider(p.velocityValue, p.velocity,
                 QString::fromStdString(programParameterTitle(o, wave_index::kVelocity)), number, gestures);
    p.graph = new WaveGraphView(p.box);
    p.graph->setObjectName(QStringLiteral("enA(%1)").arg(o));
    grid->addWidget(p.caption, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral(" Vel. Sens"), p.box), 1, 0);
    grid->addWidget(p.velocity, 1, 1);
    grid->addWidget(p.velocityValue, 1, 2);
    grid->addWidget(p.graph, 2, 0, 1, 3);
    for (int b = 0; b < 3; ++b) {
        auto* bar = new QSlider(Qt::Horizontal, p.box);
        bar->setObjectName(
            QStringLiteral("%1(%2)").arg(o == 0 ? QStringLiteral("mav") : QStringLiteral("mbv")).arg(b));
        bar->setRange(0, 99);
        auto* value = new ValueControl(p.box);
        bindToSlider(value, bar, QString::fromStdString(programParameterTitle(o, kBarIndexes[b])), number,
                     gestures);
        p.bars[static_cast<std::size_t>(b)] = bar;
        p.barValues[static_cast<std::size_t>(b)] = value;
        grid->addWidget(new QLabel(QString::fromLatin1(kBarCaptions[b]), p.box), 3 + b, 0);
        grid->addWidget(bar, 3 + b, 1);
        grid->addWidget(value, 3 + b, 2);
        const int index = kBarIndexes[b];
        connect(bar, &QSlider::valueChanged, this, [this, o, index, value](int v) {
            // The bar's number follows even during refresh(); only the edit is held back while
            // m_filling is set.
            value->setText(QString::number(v));
            if (m_filling)
                return;
            // A bar on the first panel always selects it. A bar on the second panel selects it
            // only while the first is selected.
            if (o == 0 || m_selected == 0)
                selectPanel(o);
            edit(o, index, v);
        });
        connect(value, &ValueControl::clicked, this, [this, o, bar] {
            selectPanel(o);
            // A click on the number cycles the bar through minimum, middle and maximum. setValue()
            // then fires valueChanged, which sends the edit.
            bar->setValue(stepped(bar->value(), bar->minimum(), bar->maximum()));
        });
    }
    connect(p.velocity, &QSlider::valueChanged, this, [this, o](int v) {
        m_panels[static_cast<std::size_t>(o)].velocityValue->setText(QString::number(v));
        if (m_filling)
            return;
        selectPanel(o);
        edit(o, wave_index::kVelocity, v);
    });
    connect(p.velocityValue, &ValueControl::clicked, this, [this, o] {
        QSlider* s = m_panels[static_cast<std::size_t>(o)].velocity;
        selectPanel(o);
        s->setValue(stepped(s->value(), s->minimum(), s->maximum()));
    });
    connect(p.caption, &ClickLabel::clicked, this, [this, o] { selectPanel(o); });
    connect(p.caption, &ClickLabel::rightClicked, this, [this, o](const QPoint& where) {
        selectPanel(o);
        showMenu(where);
    });
    // While a handle is dragged the bars follow without sending; letting go sends what it set.
    connect(p.graph, &WaveGraphView::grabbed, this, [this, o] { selectPanel(o); });
    connect(p.graph, &WaveGraphView::moved, this, [this, o] {
        WavePanel& panel = m_panels[static_cast<std::size_t>(o)];
        // m_filling stops the bars' valueChanged handlers from sending each intermediate position.
        // The edit is sent once, on release.
        m_filling = true;
        panel.bars[0]->setValue(panel.graph->start());
        panel.bars[1]->setValue(panel.graph->decay());
        panel.bars[2]->setValue(panel.graph->sustain());
        m_filling = false;
    });
    connect(p.graph, &WaveGraphView::released, this, [this, o](bool decayHandle) {
        const WaveGraphView* g = m_panels[static_cast<std::size_t>(o)].graph;
        const int start = g->start(), decay = g->decay(), sustain = g->sustain();
        // Only the parameters of the handle that was dragged are sent: decay and sustain together,
        // or the start level alone.
        if (decayHandle) {
            edit(o, wave_index::kDecay, decay);
            edit(o, wave_index::kSustain, sustain);
        } else {
            edit(o, wave_index::kStart, start);
        }
    });
    return p.box;
}

bool WaveShapingEditor::doubleMode() const {
    // Common parameter 0 is OSC Mode, and a value of 1 is DOUBLE.
    return shownValue(m_session.model().currentProgram, -1, 0) == 1;
}

void WaveShapingEditor::showEvent(QShowEvent* event) {
    // Outside DOUBLE mode only the first panel can be chosen.
    if (!doubleMode())
        m_selected = 0;
    // This snapshot is what Restore brings back.
    m_opened = current();
    refresh();
    QDialog::showEvent(event);
}

void WaveShapingEditor::hideEvent(QHideEvent* event) {
    // Cancelling both the stepper and the timer stops steps from reaching the program while the
    // editor is hidden.
    m_stepper.cancel();
    m_stepTimer.stop();
    unsetCursor();
    QDialog::hideEvent(event);
}

std::array<WaveShapeValues, 2> WaveShapingEditor::current() const {
    const ProgramRecord& p = m_session.model().currentProgram;
    // Both oscillators are read from the current program each time, whether or not DOUBLE mode is
    // on.
    return {waveShapeValues(p, 0), waveShapeValues(p, 1)};
}

void WaveShapingEditor::refresh() {
    // Every setValue and setCurrentRow below would fire a handler that sends an edit; m_filling
    // turns them into display updates only.
    m_filling = true;
    const ProgramRecord& p = m_session.model().currentProgram;
    setWindowTitle(QStringLiteral("Wave Shape (") + QString::fromLatin1(recordName(p).c_str()).trimmed() +
                   QStringLiteral(")"));
    const bool both = doubleMode();
    m_panels[1].box->setVisible(both);
    if (!both)
        m_selected = 0;
    const auto values = current();
    for (int o = 0; o < 2; ++o) {
        WavePanel& panel = m_panels[static_cast<std::size_t>(o)];
        const WaveShapeValues& v = values[static_cast<std::size_t>(o)];
        // The caption is the name of the oscillator's list entry. The selected panel's caption is
        // drawn in red bold.
        panel.caption->setText(m_list->item(v.entry)->text() + QStringLiteral(" "));
        panel.caption->setStyleSheet(o == m_selected ? QStringLiteral("color: #C00000; font-weight: bold;")
                                                     : QStringLiteral("color: black;"));
        panel.velocity->setValue(v.velocity);
        panel.velocityValue->setText(QString::number(v.velocity));
        const int bars[3] = {v.start, v.decay, v.sustain};
        for (int b = 0; b < 3; ++b) {
            panel.bars[static_cast<std::size_t>(b)]->setValue(bars[b]);
            panel.barValues[static_cast<std::size_t>(b)]->setText(QString::number(bars[b]));
        }
        panel.graph->setValues(v.start, v.decay, v.sustain);
    }
    // The list shows the entry of whichever oscillator the selected panel targets.
    m_list->setCurrentRow(values[static_cast<std::size_t>(waveShapeTarget(m_selected, both))].entry);
    m_filling = false;
}

void WaveShapingEditor::selectPanel(int panel) {
    // The panel is mapped through waveShapeTarget() with the current mode. An unchanged target
    // skips the full refresh.
    const int target = waveShapeTarget(panel, doubleMode());
    if (target == m_selected)
        return;
    m_selected = target;
    refresh();
}

void WaveShapingEditor::edit(int oscillator, int index, int value) {
    m_session.programEditing().editProgramParameter(oscillator, index, value);
    // The graph is redrawn from the program as stored after the edit, not from the value that was
    // passed in.
    const WaveShapeValues v = waveShapeValues(m_session.model().currentProgram, oscillator);
    m_panels[static_cast<std::size_t>(oscillator)].graph->setValues(v.start, v.decay, v.sustain);
}

void WaveShapingEditor::chooseEntry(int oscillator, int entry) {
    // A list entry becomes one parameter index and value. Only the caption is updated here; the
    // rest follows through programWasEdited.
    const WaveShapeChoice c = waveShapeChoice(entry);
    m_session.programEditing().editProgramParameter(oscillator, c.index, c.value);
    m_panels[static_cast<std::size_t>(oscillator)].caption->setText(m_list->item(entry)->text() +
                                                                    QStringLiteral(" "));
}

void WaveShapingEditor::showMenu(const QPoint& where) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("WaveMenu"));
    // WA_DeleteOnClose frees the menu once it closes, so one opened per request does not pile up.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(QStringLiteral("Reset")), &QAction::triggered, this, &WaveShapingEditor::reset);
    connect(menu->addAction(QStringLiteral("&Copy WaveShape")), &QAction::triggered, this,
            &WaveShapingEditor::copyShape);
    QAction* paste = menu->addAction(QStringLiteral("&Paste WaveShape"));
    // Paste stays disabled until Copy has stored a shape.
    paste->setEnabled(m_copied.has_value());
    connect(paste, &QAction::triggered, this, &WaveShapingEditor::pasteShape);
    connect(menu->addAction(QStringLiteral("&Restore")), &QAction::triggered, this,
            &WaveShapingEditor::restoreShape);
    for (QAction* a : menu->actions())
        a->setEnabled(a->isEnabled() && !m_stepper.running());
    menu->popup(where);
}

void WaveShapingEditor::reset() {
    // An empty, value-initialised pair of values is what Reset steps toward.
    startSteps({});
}

void WaveShapingEditor::copyShape() {
    m_copied = current();
}

void WaveShapingEditor::pasteShape() {
    if (m_copied)
        startSteps(*m_copied);
}

void WaveShapingEditor::restoreShape() {
    startSteps(m_opened);
}

void WaveShapingEditor::startSteps(const std::array<WaveShapeValues, 2>& values) {
    // The stepper is handed the program generation here and at each next() call. When start()
    // fails, nothing runs and the cursor stays as it is.
    if (!m_stepper.start(waveApplySteps(values, doubleMode()), m_session.editBuffers().programGeneration()))
        return;
    setCursor(Qt::BusyCursor);
    m_stepTimer.start();
}

void WaveShapingEditor::applyNextStep() {
    const auto step = m_stepper.next(m_session.editBuffers().programGeneration());
    // An empty step ends the run early: the timer stops and the busy cursor is cleared.
    if (!step) {
        m_stepTimer.stop();
        unsetCursor();
        return;
    }
    // A negative index marks a list entry choice, whose value is the entry; any other step is a
    // plain parameter edit.
    if (step->index < 0)
        chooseEntry(step->oscillator, step->value);
    else
        edit(step->oscillator, step->index, step->value);
    refresh();
    // After the last step the timer is stopped at once, without waiting for an empty tick.
    if (!m_stepper.running()) {
        m_stepTimer.stop();
        unsetCursor();
    }
}

} // namespace quillon
