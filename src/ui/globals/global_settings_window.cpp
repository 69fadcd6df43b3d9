// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/globals/global_settings_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

#include "ui/app/file_dialogs.h"
#include "ui/widgets/undo_keys.h"

namespace quillon {

namespace {
namespace global_settings_texts {
// Captions for the buttons built below, plus the Default button's tooltip.
const char* const kGet = "Get";
const char* const kSend = "Send";
const char* const kSaveAs = "Save as";
const char* const kOpen = "Open";
const char* const kRestore = "Restore";
const char* const kDefault = "Default";
const char* const kDefaultTip = "Load Default";
const char* const kExit = "Exit";
} // namespace global_settings_texts

// Copies the names in order, so a combo box index matches the position in the given vector.
QStringList listOf(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& n : names)
        list << QString::fromStdString(n);
    return list;
}

// Sets a control's value without its own change handler storing it again.
template <typename Control, typename Setter, typename Value> void quietly(Control* c, Setter set, Value v) {
    // blockSignals returns the previous state, and restoring it leaves an outer block in place.
    const bool was = c->blockSignals(true);
    (c->*set)(v);
    c->blockSignals(was);
}
} // namespace

GlobalSettingsWindow::GlobalSettingsWindow(SessionEvents& events, QWidget* parent)
    : QDialog(parent), m_session(events.session()), m_global(events.session().globalSettings()) {
    using namespace global_offset;
    setObjectName(QStringLiteral("glbKorg"));
    setWindowTitle(QString::fromStdString(m_global.caption()));
    auto* layout = new QVBoxLayout(this);
    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(QStringLiteral("&File"));
    QAction* exit = file->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("mnuGlobalExit"));
    // F1 closes the dialog through accept, the same way the Exit button does.
    exit->setShortcut(QKeySequence(Qt::Key_F1));
    connect(exit, &QAction::triggered, this, &QDialog::accept);
    layout->setMenuBar(menus);

    auto* tuning = new QGroupBox(QStringLiteral("Tuning"), this);
    auto* tuningGrid = new QGridLayout(tuning);
    // Master Tune runs from -50 to 50 and Transpose from -12 to 12; each slider position is
    // written unchanged as the stored value.
    m_masterTune = slider("mtc(0)", -50, 50);
    m_transpose = slider("mtc(1)", -12, 12);
    m_masterTuneValue = valueControl("mtp", kMasterTune);
    // Clicking either value box resets its setting to 0 (see the clicked connections below). The
    // tooltip line says so.
    m_masterTuneValue->setToolTip(m_masterTuneValue->toolTip() + QStringLiteral("\nClick: 0"));
    m_transposeValue = valueControl("tpp", kTranspose);
    m_transposeValue->setToolTip(m_transposeValue->toolTip() + QStringLiteral("\nClick: 0"));
    m_frequency = new ClickLabel(QString(), this);
    m_frequency->setObjectName(QStringLiteral("SSMst"));
    m_frequency->setMinimumWidth(90);
    tuningGrid->addWidget(new QLabel(QStringLiteral("Master Tune"), this), 0, 0);
    tuningGrid->addWidget(m_masterTune, 0, 1);
    tuningGrid->addWidget(m_masterTuneValue, 0, 2);
    tuningGrid->addWidget(m_frequency, 0, 3);
    tuningGrid->addWidget(new QLabel(QStringLiteral("Transpose"), this), 1, 0);
    tuningGrid->addWidget(m_transpose, 1, 1);
    tuningGrid->addWidget(m_transposeValue, 1, 2);
    layout->addWidget(tuning);

    auto* pedals = new QGroupBox(QStringLiteral("Pedals"), this);
    auto* pedalGrid = new QGridLayout(pedals);
    m_damper = new QPushButton(this);
    m_damper->setObjectName(QStringLiteral("DuP"));
    m_pedal1 = new QComboBox(this);
    m_pedal1->setObjectName(QStringLiteral("acb1"));
    // Both pedals share one name list, and the chosen combo index is stored as the setting's
    // value.
    m_pedal1->addItems(listOf(pedalAssignNames()));
    m_pedal2 = new QComboBox(this);
    m_pedal2->setObjectName(QStringLiteral("acb2"));
    m_pedal2->addItems(listOf(pedalAssignNames()));
    pedalGrid->addWidget(new QLabel(QStringLiteral("Damper Polarity"), this), 0, 0);
    pedalGrid->addWidget(m_damper, 0, 1);
    pedalGrid->addWidget(new QLabel(QStringLiteral("Assign Pedal 1"), this), 1, 0);
    pedalGrid->addWidget(m_pedal1, 1, 1);
    pedalGrid->addWidget(new QLabel(QStringLiteral("Assign Pedal 2"), this), 2, 0);
    pedalGrid->addWidget(m_pedal2, 2, 1);
    layout->addWidget(pedals);

    auto* scale = new QGroupBox(QStringLiteral("Scale"), this);
    auto* scaleLayout = new QVBoxLayout(scale);
    auto* scaleRow = new QHBoxLayout;
    m_scaleType = new QComboBox(this);
    m_scaleType->setObjectName(QStringLiteral("st"));
    m_scaleType->addItems(listOf(scaleTypeNames()));
    m_scaleKey = new QComboBox(this);
    m_scaleKey->setObjectName(QStringLiteral("stk"));
    m_scaleKey->addItems(listOf(scaleKeyNames()));
    scaleRow->addWidget(new QLabel(QStringLiteral("Type"), this));
    scaleRow->addWidget(m_scaleType);
    scaleRow->addWidget(new QLabel(QStringLiteral("Key"), this));
    scaleRow->addWidget(m_scaleKey);
    scaleRow->addStretch();
    scaleLayout->addLayout(scaleRow);
    m_userScale = new QWidget(this);
    auto* userGrid = new QGridLayout(m_userScale);
    userGrid->setContentsMargins(0, 0, 0, 0);
    // Builds one column per note, 0 to 11: a key name above a value box bound to kUserScale + n.
    // Clicking a box makes that note the target of the single shared slider.
    for (int n = 0; n < 12; ++n) {
        auto* name = new QLabel(QString::fromStdString(scaleKeyNames()[static_cast<std::size_t>(n)]), this);
        name->setAlignment(Qt::AlignCenter);
        auto* note = valueControl("", kUserScale + static_cast<std::size_t>(n));
        note->setObjectName(QStringLiteral("us(%1)").arg(n));
        note->setAutoFillBackground(true);
        userGrid->addWidget(name, 0, n);
        userGrid->addWidget(note, 1, n);
        m_userNotes[static_cast<std::size_t>(n)] = note;
        connect(note, &ValueControl::clicked, this, [this, n] { selectUserNote(n); });
    }
    // One slider serves all twelve notes. Its writes go to whichever note selectUserNote last
    // chose.
    m_userSlider = slider("hus", -50, 50);
    userGrid->addWidget(m_userSlider, 2, 0, 1, 12);
    scaleLayout->addWidget(m_userScale);
    layout->addWidget(scale);

    auto* curves = new QGroupBox(QStringLiteral("Curves"), this);
    auto* curveGrid = new QGridLayout(curves);
    // The curve sliders show 1 to 8, but the stored values are 0 to 7. Slider position 1 writes 0,
    // and refresh adds 1 back.
    m_velocityCurve = slider("vcr", 1, 8);
    m_afterTouchCurve = slider("vat", 1, 8);
    m_velocityValue = valueControl("vcp", kVelocityCurve);
    m_afterTouchValue = valueControl("vap", kAfterTouchCurve);
    curveGrid->addWidget(new QLabel(QStringLiteral("Velocity Curve"), this), 0, 0);
    curveGrid->addWidget(m_velocityCurve, 0, 1);
    curveGrid->addWidget(m_velocityValue, 0, 2);
    curveGrid->addWidget(new QLabel(QStringLiteral("After Touch Curve"), this), 1, 0);
    curveGrid->addWidget(m_afterTouchCurve, 1, 1);
    curveGrid->addWidget(m_afterTouchValue, 1, 2);
    layout->addWidget(curves);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Turned off so that no button here becomes the dialog's default button and fires on
        // Enter.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    connect(button("cmdGet", global_settings_texts::kGet), &QPushButton::clicked, this,
            [this] { m_global.get(); });
    connect(button("cmdSend", global_settings_texts::kSend), &QPushButton::clicked, this,
            [this] { m_global.send(); });
    connect(button("cmdSave", global_settings_texts::kSaveAs), &QPushButton::clicked, this,
            [this] { saveGlobalFile(this, m_session); });
    connect(button("cmdOpen", global_settings_texts::kOpen), &QPushButton::clicked, this,
            [this] { openGlobalFile(this, m_session); });
    m_restore = button("cmdRestore", global_settings_texts::kRestore);
    // refresh enables this button only while m_global reports something to restore.
    connect(m_restore, &QPushButton::clicked, this, [this] { m_global.restore(); });
    QPushButton* defaults = button("cmdDefault", global_settings_texts::kDefault);
    defaults->setToolTip(QString::fromLatin1(global_settings_texts::kDefaultTip));
    connect(defaults, &QPushButton::clicked, this, [this] { m_global.loadDefaults(); });
    connect(button("cmdExit", global_settings_texts::kExit), &QPushButton::clicked, this, &QDialog::accept);
    layout->addLayout(buttons);

    // Each control writes its byte at once; nothing is sent before Send.
    connect(m_masterTune, &QSlider::valueChanged, this, [this](int v) { m_global.setValue(kMasterTune, v); });
    // Like the master tune slider above, the position is stored without conversion.
    connect(m_transpose, &QSlider::valueChanged, this, [this](int v) { m_global.setValue(kTranspose, v); });
    connect(m_masterTuneValue, &ValueControl::clicked, this, [this] { m_global.setValue(kMasterTune, 0); });
    connect(m_transposeValue, &ValueControl::clicked, this, [this] { m_global.setValue(kTranspose, 0); });
    // Toggles the polarity: any nonzero value becomes 0, and 0 becomes 1.
    connect(m_damper, &QPushButton::clicked, this,
            [this] { m_global.setValue(kDamperPolarity, m_global.value(kDamperPolarity) ? 0 : 1); });
    connect(m_pedal1, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_global.setValue(kAssignPedal1, i); });
    connect(m_pedal2, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_global.setValue(kAssignPedal2, i); });
    connect(m_scaleType, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_global.setValue(kScaleType, i); });
    connect(m_scaleKey, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_global.setValue(kScaleKey, i); });
    connect(m_userSlider, &QSlider::valueChanged, this,
            [this](int v) { m_global.setValue(kUserScale + static_cast<std::size_t>(m_selectedNote), v); });
    connect(m_velocityCurve, &QSlider::valueChanged, this,
            [this](int v) { m_global.setValue(kVelocityCurve, v - 1); });
    connect(m_afterTouchCurve, &QSlider::valueChanged, this,
            [this](int v) { m_global.setValue(kAfterTouchCurve, v - 1); });
    // Undo and redo key presses in this window go to the global settings' own history.
    installUndoKeys(
        this, [this] { m_global.undo(); }, [this] { m_global.redo(); });
    // The same beginGesture/endGesture pair that valueControl gives each value box is attached
    // here to all five sliders.
    const UndoGestures gestures{[this] { m_global.beginGesture(); }, [this] { m_global.endGesture(); }};
    for (QSlider* s : {m_masterTune, m_transpose, m_userSlider, m_velocityCurve, m_afterTouchCurve})
        runGesturesOn(s, gestures);

    // Registered only once every control exists. The destructor unregisters it, so m_global never
    // keeps a pointer to a destroyed window.
    m_global.setObserver(this);
    // Highlights the first note and loads its value into the shared slider without writing
    // anything back.
    selectUserNote(0);
}

GlobalSettingsWindow::~GlobalSettingsWindow() {
    m_global.setObserver(nullptr);
}

QSlider* GlobalSettingsWindow::slider(const char* name, int minimum, int maximum) {
    auto* s = new QSlider(Qt::Horizontal, this);
    s->setObjectName(QString::fromLatin1(name));
    // The range is applied before any value is set, so later setValue calls are clamped to it.
    s->setRange(minimum, maximum);
    s->setMinimumWidth(180);
    return s;
}

ValueControl* GlobalSettingsWindow::valueControl(const char* name, std::size_t offset) {
    auto* control = new ValueControl(this);
    control->setObjectName(QString::fromLatin1(name));
    control->setFrameShape(QFrame::Panel);
    control->setFrameShadow(QFrame::Sunken);
    control->setAlignment(Qt::AlignCenter);
    control->setMinimumWidth(36);
    // The parameter's name, minimum and maximum come from the table entry at the same offset the
    // control edits.
    const GlobalParameter& p = globalParameters()[offset];
    control->setGestures({[this] { m_global.beginGesture(); }, [this] { m_global.endGesture(); }});
    // bind receives a getter, a preview and a setter. The preview computes the text for a
    // candidate value without touching the stored settings; only the setter writes through
    // m_global.
    control->bind({QString::fromLatin1(p.name), p.minimum, p.maximum,
                   [this, offset] { return m_global.value(offset); },
                   [this, offset](int v) {
                       // A copy of the block, so the trial value changes only the copy, and
                       // globalValueText formats it exactly as a stored value would appear.
                       GlobalBlock block = m_global.block();
                       setGlobalValue(block, offset, v);
                       return QString::fromStdString(globalValueText(block, offset));
                   },
                   [this, offset](int v) { m_global.setValue(offset, v); }});
    return control;
}

void GlobalSettingsWindow::showEvent(QShowEvent* event) {
    // m_global is told the window is showing before refresh reads its values.
    m_global.show();
    refresh();
    QDialog::showEvent(event);
}

void GlobalSettingsWindow::selectUserNote(int note) {
    // Keeps the index inside the twelve boxes. For example, 15 becomes 11 and -2 becomes 0.
    m_selectedNote = std::clamp(note, 0, 11);
    for (int n = 0; n < 12; ++n) {
        QPalette p = m_userNotes[static_cast<std::size_t>(n)]->palette();
        p.setColor(QPalette::WindowText, n == m_selectedNote ? Qt::white : Qt::black);
        // The selected note gets white text on navy. The others get black text on the dialog's own
        // window color.
        p.setColor(QPalette::Window,
                   n == m_selectedNote ? QColor(0, 0, 128) : palette().color(QPalette::Window));
        m_userNotes[static_cast<std::size_t>(n)]->setPalette(p);
    }
    // Silenced so that moving the slider to the note's stored value does not fire valueChanged and
    // write that value back.
    quietly(m_userSlider, &QSlider::setValue,
            m_global.value(global_offset::kUserScale + static_cast<std::size_t>(m_selectedNote)));
}

// Reloads every control from m_global. Each setter that would emit a change signal is wrapped in
// quietly, so refreshing the display never stores a value again.
void GlobalSettingsWindow::refresh() {
    using namespace global_offset;
    setWindowTitle(QString::fromStdString(m_global.caption()));
    const auto text = [this](std::size_t offset) { return QString::fromStdString(m_global.text(offset)); };
    quietly(m_masterTune, &QSlider::setValue, m_global.value(kMasterTune));
    quietly(m_transpose, &QSlider::setValue, m_global.value(kTranspose));
    m_masterTuneValue->setText(text(kMasterTune));
    m_transposeValue->setText(text(kTranspose));
    // The frequency label has no setting of its own; its text comes from m_global as a whole.
    m_frequency->setText(QString::fromStdString(m_global.frequencyText()));
    m_damper->setText(text(kDamperPolarity));
    quietly(m_pedal1, &QComboBox::setCurrentIndex, m_global.value(kAssignPedal1));
    quietly(m_pedal2, &QComboBox::setCurrentIndex, m_global.value(kAssignPedal2));
    quietly(m_scaleType, &QComboBox::setCurrentIndex, m_global.value(kScaleType));
    quietly(m_scaleKey, &QComboBox::setCurrentIndex, m_global.value(kScaleKey));
    // The row of twelve notes and their slider is shown only while m_global says the user scale
    // applies.
    m_userScale->setVisible(m_global.userScaleShown());
    for (std::size_t n = 0; n < 12; ++n)
        m_userNotes[n]->setText(text(kUserScale + n));
    // Puts the slider back on the selected note's value, since a Get, Open or Default may have
    // changed it.
    quietly(m_userSlider, &QSlider::setValue,
            m_global.value(kUserScale + static_cast<std::size_t>(m_selectedNote)));
    // Adds 1 to convert the stored 0–7 back to the slider's 1–8, reversing the subtraction in the
    // valueChanged handlers.
    quietly(m_velocityCurve, &QSlider::setValue, m_global.value(kVelocityCurve) + 1);
    quietly(m_afterTouchCurve, &QSlider::setValue, m_global.value(kAfterTouchCurve) + 1);
    m_velocityValue->setText(text(kVelocityCurve));
    m_afterTouchValue->setText(text(kAfterTouchCurve));
    // Restore stays greyed out whenever m_global reports nothing to restore.
    m_restore->setEnabled(m_global.canRestore());
}

} // namespace quillon
