// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/effects_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "session/effects_editing.h"
#include "ui/widgets/gesture_run.h"

namespace quillon {

namespace {
// The names of the dynamic modulation sources, in the order of the source list's indexes.
// showValues clamps a stored source to 0..12 to stay inside these 13 entries.
const char* const kSources[13] = {"NONE",      "JS(+Y)",    "JS(-Y)",    "AFTH",      "PEDAL1",
                                  "PEDAL2",    "VDA-EG",    "SL+JS(+Y)", "SL+JS(-Y)", "SL+AFTH",
                                  "SL+PEDAL1", "SL+PEDAL2", "SL+VDA-EG"};

} // namespace

// Builds the menus, the two effect panels and the shared placement and routing controls, then
// shows the model's current effects block.
EffectsEditor::EffectsEditor(SessionEvents& events, QWidget* parent)
    : QDialog(parent), m_events(events), m_session(events.session()), m_placement(new QPushButton(this)) {
    setObjectName(QStringLiteral("FX_K"));
    setWindowTitle(QStringLiteral("Effects Editor"));
    auto* layout = new QVBoxLayout(this);
    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("E&xit"), QKeySequence(Qt::Key_F1), this, &QWidget::hide)
        ->setObjectName(QStringLiteral("mnuFxExit"));
    QMenu* edit = menus->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("&Copy FX 1 and 2"), this, &EffectsEditor::copyEffects)
        ->setObjectName(QStringLiteral("mnuFxCopy"));
    QAction* paste = edit->addAction(QStringLiteral("&Paste FX 1 and 2"), this, &EffectsEditor::pasteEffects);
    paste->setObjectName(QStringLiteral("mnuFxPaste"));
    // Paste is checked each time the menu opens. It is enabled when the session's effect clipboard
    // holds more than 108 entries or the system clipboard's text is exactly 330 characters long.
    connect(edit, &QMenu::aboutToShow, this, [this, paste] {
        paste->setEnabled(m_session.effects().effectClipboard.size() > 108 ||
                          QApplication::clipboard()->text().size() == 330);
    });
    edit->addSeparator();
    edit->addAction(QStringLiteral("&Undo"), QKeySequence::Undo, this, &EffectsEditor::undo)
        ->setObjectName(QStringLiteral("mnuFxUndo"));
    QAction* redo = edit->addAction(QStringLiteral("&Redo"), QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                    this, &EffectsEditor::redo);
    redo->setObjectName(QStringLiteral("mnuFxRedo"));
    // This replaces the single key given above, so Redo answers to both Ctrl+Shift+Z and Ctrl+Y.
    redo->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    QAction* library = menus->addAction(QStringLiteral("Effect &Library"));
    library->setObjectName(QStringLiteral("mnuFxLibrary"));
    connect(library, &QAction::triggered, this, &EffectsEditor::libraryRequested);
    layout->setMenuBar(menus);

    auto* panels = new QHBoxLayout;
    panels->addWidget(buildPanel(0));
    panels->addWidget(buildPanel(1));
    layout->addLayout(panels);

    auto* bottom = new QGridLayout;
    m_placement->setObjectName(QStringLiteral("mfxsel"));
    connect(m_placement, &QPushButton::clicked, this, [this] {
        // Each click moves the placement through 0, 1, 2 and back to 0, and sends the new value at
        // once.
        m_placementValue = m_placementValue >= 2 ? 0 : m_placementValue + 1;
        m_placement->setText(
            QString::fromStdString(lookup(m_session.tables().effectPlacement, m_placementValue)));
        // Placement and routing belong to no single effect: always group 8.
        m_session.effects().sendEffectChange(8, 0, m_placementValue);
        remember();
    });
    bottom->addWidget(new QLabel(QStringLiteral("Placement"), this), 0, 0);
    bottom->addWidget(m_placement, 0, 1);
    for (int i = 0; i < 2; ++i) {
        auto* bar = new QScrollBar(Qt::Horizontal, this);
        bar->setObjectName(QStringLiteral("mix(%1)").arg(i));
        // Routing runs from -1 to 100, and routingText gives the label for each value.
        bar->setRange(-1, 100);
        bar->setPageStep(10);
        bar->setMinimumWidth(200);
        auto* label = valueBeside(bar, this);
        label->setObjectName(QStringLiteral("mixP(%1)").arg(i));
        bindToSlider(label, bar, QStringLiteral("FX %1 Out").arg(i + 1),
                     [](int v) { return QString::fromStdString(routingText(v)); });
        label->setMinimumWidth(60);
        m_routing[static_cast<std::size_t>(i)] = bar;
        m_routingLabels[static_cast<std::size_t>(i)] = label;
        bottom->addWidget(new QLabel(QStringLiteral("FX %1 Out").arg(i + 1), this), i + 1, 0);
        bottom->addWidget(bar, i + 1, 1);
        bottom->addWidget(label, i + 1, 2);
        // The label always follows the bar. A value is sent only for a user's change: parameter 3
        // of group 8 for FX 1 and parameter 5 for FX 2.
        connect(bar, &QScrollBar::valueChanged, this, [this, i](int v) {
            showRouting(i);
            if (m_filling)
                return;
            m_session.effects().sendEffectChange(8, i == 0 ? 3 : 5, v);
            remember();
        });
    }
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    bottom->addWidget(close, 2, 3);
    layout->addLayout(bottom);
    loadCurrentEffects();
}

// Builds one effect's panel. Group 3 * i carries this effect's type (0), switch (4), modulation
// source (5) and intensity (7); group 1 + 3 * i carries its slot values, with parameter k for slot
// k. So FX 1 uses groups 0 and 1, and FX 2 uses groups 3 and 4.
QWidget* EffectsEditor::buildPanel(int i) {
    Panel& p = m_fx[static_cast<std::size_t>(i)];
    auto* box = new QGroupBox(QStringLiteral("FX %1").arg(i + 1), this);
    auto* v = new QVBoxLayout(box);
    auto* top = new QHBoxLayout;
    p.type = new QComboBox(box);
    p.type->setObjectName(QStringLiteral("fxf1(%1)").arg(i));
    for (int t = 0; t < kEffectTypeCount; ++t)
        p.type->addItem(QString::fromStdString(effectTypeText(t)));
    p.onOff = new QPushButton(box);
    p.onOff->setObjectName(QStringLiteral("FXS(%1)").arg(i));
    p.onOff->setFixedWidth(52);
    top->addWidget(p.type, 1);
    top->addWidget(p.onOff);
    v->addLayout(top);
    connect(p.type, &QComboBox::activated, this, [this, i](int t) { chooseType(i, t); });
    connect(p.onOff, &QPushButton::clicked, this, [this, i] {
        Panel& panel = m_fx[static_cast<std::size_t>(i)];
        // The switch is kept as 0 or 1 in the panel, and values() reports it from there.
        panel.on = panel.on ? 0 : 1;
        panel.onOff->setText(panel.on ? QStringLiteral("ON") : QStringLiteral("OFF"));
        m_session.effects().sendEffectChange(3 * i, 4, panel.on);
        remember();
    });
    // Adds slot row k, made of a caption, a bar and the value box beside it. Rows 0 to 6 go above
    // the modulation row and row 7 goes below it.
    auto addSlot = [&](int k) {
        auto* row = new QWidget(box);
        auto* h = new QGridLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        p.captions[static_cast<std::size_t>(k)] = new QLabel(row);
        p.bars[static_cast<std::size_t>(k)] = new QScrollBar(Qt::Horizontal, row);
        p.bars[static_cast<std::size_t>(k)]->setObjectName(
            QStringLiteral("%1(%2)").arg(i ? "YS" : "VS").arg(k));
        p.values[static_cast<std::size_t>(k)] = valueBeside(p.bars[static_cast<std::size_t>(k)], row);
        p.values[static_cast<std::size_t>(k)]->setMinimumWidth(70);
        h->addWidget(p.captions[static_cast<std::size_t>(k)], 0, 0, 1, 2);
        h->addWidget(p.bars[static_cast<std::size_t>(k)], 1, 0);
        h->addWidget(p.values[static_cast<std::size_t>(k)], 1, 1);
        p.rows[static_cast<std::size_t>(k)] = row;
        v->addWidget(row);
        // The displayed value follows every move. Changes made while filling are neither sent nor
        // remembered.
        connect(p.bars[static_cast<std::size_t>(k)], &QScrollBar::valueChanged, this,
                [this, i, k](int value) {
                    showSlot(i, k);
                    if (m_filling)
                        return;
                    m_session.effects().sendEffectChange(1 + 3 * i, k, value);
                    remember();
                });
    };
    for (int k = 0; k < 7; ++k)
        addSlot(k);
    p.modRow = new QWidget(box);
    auto* mod = new QGridLayout(p.modRow);
    mod->setContentsMargins(0, 0, 0, 0);
    p.modLabel = new QLabel(p.modRow);
    p.modSource = new QComboBox(p.modRow);
    for (const char* s : kSources)
        p.modSource->addItem(QString::fromLatin1(s));
    p.modIntensity = new QScrollBar(Qt::Horizontal, p.modRow);
    // Intensity runs from -15 to 15, and its box simply shows the number.
    p.modIntensity->setRange(-15, 15);
    p.modIntensity->setPageStep(6);
    p.modValue = valueBeside(p.modIntensity, p.modRow);
    bindToSlider(p.modValue, p.modIntensity, QStringLiteral("FX %1 Dynamic Modulation Intensity").arg(i + 1),
                 [](int v) { return QString::number(v); });
    mod->addWidget(p.modLabel, 0, 0, 1, 3);
    mod->addWidget(p.modSource, 1, 0);
    mod->addWidget(p.modIntensity, 1, 1);
    mod->addWidget(p.modValue, 1, 2);
    v->addWidget(p.modRow);
    connect(p.modSource, &QComboBox::activated, this, [this, i](int source) {
        m_session.effects().sendEffectChange(3 * i, 5, source);
        remember();
    });
    connect(p.modIntensity, &QScrollBar::valueChanged, this, [this, i](int value) {
        m_fx[static_cast<std::size_t>(i)].modValue->setText(QString::number(value));
        if (m_filling)
            return;
        m_session.effects().sendEffectChange(3 * i, 7, value);
        remember();
    });
    addSlot(7);
    v->addStretch();
    return box;
}

// Both the value box and the bar get the same pair of calls, so the history is told when a gesture
// on either one begins and ends.
ValueControl* EffectsEditor::valueBeside(QScrollBar* bar, QWidget* parent) {
    auto* control = new ValueControl(parent);
    const UndoGestures gestures{[this] { m_history.beginGesture(); }, [this] { m_history.endGesture(); }};
    control->setGestures(gestures);
    runGesturesOn(bar, gestures);
    return control;
}

// A hidden row is a slot that the current type does not use, as setupType decides.
bool EffectsEditor::slotVisible(int effect, int slot) const {
    return !m_fx[static_cast<std::size_t>(effect)].rows[static_cast<std::size_t>(slot)]->isHidden();
}

void EffectsEditor::showSlot(int effect, int slot) {
    Panel& p = m_fx[static_cast<std::size_t>(effect)];
    const int value = p.bars[static_cast<std::size_t>(slot)]->value();
    p.values[static_cast<std::size_t>(slot)]->setText(
        QString::fromStdString(formatSlot(m_session.tables(), p.type->currentIndex(), slot, value)));
}

void EffectsEditor::showRouting(int effect) {
    m_routingLabels[static_cast<std::size_t>(effect)]->setText(
        QString::fromStdString(routingText(m_routing[static_cast<std::size_t>(effect)]->value())));
}

// Lays out a panel for a type. lastType is kept so that a refused choice can fall back to it, and
// the modulation row is hidden for type 0. A slot may run from high to low: with minimum 10 and
// maximum -10, the bar gets the range -10..10 and is drawn inverted.
void EffectsEditor::setupType(int effect, int type) {
    Panel& p = m_fx[static_cast<std::size_t>(effect)];
    p.lastType = type;
    p.type->setCurrentIndex(type);
    p.modRow->setVisible(type != 0);
    p.modLabel->setText(QString::fromStdString(dynamicModulationLabel(type)));
    const auto& typeSlots = effectSlots(type);
    for (std::size_t k = 0; k < 8; ++k) {
        p.rows[k]->setVisible(typeSlots[k].used);
        if (!typeSlots[k].used)
            continue;
        p.captions[k]->setText(QString::fromStdString(typeSlots[k].name));
        p.bars[k]->setRange(std::min(typeSlots[k].minimum, typeSlots[k].maximum),
                            std::max(typeSlots[k].minimum, typeSlots[k].maximum));
        p.bars[k]->setInvertedAppearance(typeSlots[k].minimum > typeSlots[k].maximum);
        bindToSlider(p.values[k], p.bars[k],
                     QStringLiteral("FX %1 %2")
                         .arg(effect + 1)
                         .arg(QString::fromStdString(typeSlots[k].name).trimmed()),
                     [this, type, slot = static_cast<int>(k)](int v) {
                         return QString::fromStdString(formatSlot(m_session.tables(), type, slot, v));
                     });
    }
}

void EffectsEditor::chooseType(int effect, int type) {
    // A type that may not be paired with the other panel's type is refused. The old type is then
    // set up, sent and reset to its defaults in the same way.
    const int other = m_fx[static_cast<std::size_t>(1 - effect)].type->currentIndex();
    if (forbiddenEffectPair(type, other))
        type = m_fx[static_cast<std::size_t>(effect)].lastType; // refused: back to the type it had
    setupType(effect, type);
    m_session.effects().sendEffectChange(3 * effect, 0, type);
    // The defaults are loaded, not sent.
    {
        const QScopedValueRollback filling(m_filling, true);
        EffectValues fx;
        setupEffectType(fx, type);
        // All eight bars take the type's defaults, but only the used slots update their value
        // text.
        for (int k = 0; k < 8; ++k) {
            slotBar(effect, k)->setValue(fx.slotValues[static_cast<std::size_t>(k)]);
            if (effectSlots(type)[static_cast<std::size_t>(k)].used)
                showSlot(effect, k);
        }
    }
    // The new type and its defaults become one history step.
    remember();
}

// Reads the whole edit state from the controls. History and commit work on this state, so it must
// cover everything that showValues sets.
EffectsEdit EffectsEditor::values() const {
    EffectsEdit e;
    for (std::size_t i = 0; i < 2; ++i) {
        const Panel& p = m_fx[i];
        EffectValues& fx = e.fx[i];
        fx.type = p.type->currentIndex();
        for (std::size_t k = 0; k < 8; ++k)
            fx.slotValues[k] = p.bars[k]->value();
        fx.on = p.on;
        fx.modSource = p.modSource->currentIndex();
        fx.modIntensity = p.modIntensity->value();
        fx.routing = m_routing[i]->value();
    }
    e.placement = m_placementValue;
    return e;
}

// Everything is set under m_filling, so showing a state never sends changes. Callers send whatever
// is needed themselves.
void EffectsEditor::showValues(const EffectsEdit& e) {
    {
        const QScopedValueRollback filling(m_filling, true);
        for (int i = 0; i < 2; ++i) {
            const EffectValues& fx = e.fx[static_cast<std::size_t>(i)];
            Panel& p = m_fx[static_cast<std::size_t>(i)];
            setupType(i, fx.type);
            for (int k = 0; k < 8; ++k) {
                p.bars[static_cast<std::size_t>(k)]->setValue(fx.slotValues[static_cast<std::size_t>(k)]);
                showSlot(i, k);
            }
            p.on = fx.on;
            p.onOff->setText(fx.on ? QStringLiteral("ON") : QStringLiteral("OFF"));
            p.modSource->setCurrentIndex(std::clamp(fx.modSource, 0, 12));
            p.modIntensity->setValue(fx.modIntensity);
            p.modValue->setText(QString::number(fx.modIntensity));
            m_routing[static_cast<std::size_t>(i)]->setValue(fx.routing);
            showRouting(i);
        }
        m_placementValue = e.placement;
        m_placement->setText(QString::fromStdString(lookup(m_session.tables().effectPlacement, e.placement)));
    }
}

// The history is cleared only when the model's block differs, byte for byte, from the last shown
// state. m_shown is then read back from the controls, so it matches what they actually hold.
void EffectsEditor::loadCurrentEffects() {
    const EffectsEdit e = readEffectsBlock(m_session.model().currentEffects);
    showValues(e);
    // A block from elsewhere starts a new history.
    if (writeEffectsBlock(e) != writeEffectsBlock(m_shown))
        m_history.clear();
    m_shown = values();
    setWindowTitle(QStringLiteral("Effects Editor [") +
                   QString::fromStdString(m_session.browser().nameBox()) + QStringLiteral("]"));
}

// States are compared by their written blocks. A change that leaves the block the same records
// nothing, and otherwise the before and after pair becomes one step.
void EffectsEditor::remember() {
    const EffectsEdit now = values();
    if (writeEffectsBlock(now) == writeEffectsBlock(m_shown))
        return;
    m_history.record(m_shown, now);
    m_shown = now;
}

// Returns false when there is nothing to undo. Only the differences between the shown state and
// the target are sent, and showValues then updates the controls without sending.
bool EffectsEditor::undo() {
    const auto step = m_history.undo();
    if (!step)
        return false;
    const EffectsEdit& target = step->before;
    m_session.effects().sendEffectChanges(effectChangesBetween(m_shown, target));
    showValues(target);
    m_shown = target;
    return true;
}

bool EffectsEditor::redo() {
    const auto step = m_history.redo();
    if (!step)
        return false;
    const EffectsEdit& target = step->after;
    m_session.effects().sendEffectChanges(effectChangesBetween(m_shown, target));
    showValues(target);
    m_shown = target;
    return true;
}

// Writes the whole block from the controls back through the session in one piece, unlike the
// single changes sent while editing.
void EffectsEditor::commit() {
    m_session.effects().commitEffects(writeEffectsBlock(values()));
}

void EffectsEditor::copyEffects() {
    QApplication::clipboard()->setText(QString::fromStdString(m_session.effects().copy(values())));
}

// If the session accepts the system clipboard's text, that text is cleared. The panels reload only
// when the paste is applied.
void EffectsEditor::pasteEffects() {
    if (m_session.effects().takeClipboardText(QApplication::clipboard()->text().toStdString()))
        QApplication::clipboard()->clear();
    if (m_session.effects().paste())
        loadCurrentEffects();
}

// Gaining focus enters edit mode and reloads the current block. Losing focus while still shown
// commits the block.
void EffectsEditor::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow()) {
        m_session.effects().enterEditMode();
        loadCurrentEffects();
    } else if (isVisible()) {
        commit(); // the whole block goes back into the item when the window loses the focus
    }
}

} // namespace quillon
