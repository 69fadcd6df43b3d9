// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/combi_editor.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QVBoxLayout>

#include "model/editor_rules.h"
#include "presentation/item_summary.h"
#include "session/effects_editing.h"
#include "ui/app/file_dialogs.h"
#include "ui/editors/zones_window.h"
#include "ui/widgets/name_text.h"
#include "ui/widgets/undo_keys.h"
#include "ui/widgets/value_control.h"

namespace quillon {

namespace {
// Button captions in grid order. Columns 4 to 7 hold P, C, D, A, matching kButtonHeadings.
const char* const kSwitchNames[4] = {"P", "C", "D", "A"};
// The switch byte's bit of each button: P 0, C 3, D 1, A 2.
constexpr int kSwitchBit[4] = {0, 3, 1, 2};
// Indexed by modeCode, so the captions follow the same 0/1/2 order.
const char* const kModes[3] = {"ON", "OFF", "EXT"};

// Maps the mode to the code kept in the high part of the mode/channel byte, written as code * 16 +
// channel. For example, Off on stored channel 2 gives 1 * 16 + 2 = 18.
int modeCode(TimbreMode m) {
    return m == TimbreMode::On ? 0 : m == TimbreMode::Off ? 1 : 2;
}
// Turns a stored byte into a signed value for the transpose and detune sliders. Bytes up to 50
// stay positive; larger ones wrap below zero, so 255 gives -1 and 232 gives -24.
int signedFrom(Byte b) {
    return b > 50 ? b - 256 : b;
}

using Row = CombiEditor::Row;

// The timbre grid, left to right: the timbre's number, its program, mode, channel and the four switches,
// then each slider with its value beside it.
const char* const kButtonHeadings[] = {"", "Programs", "Mode", "Channel", "P", "C", "D", "A"};
// Columns 0 to 7 hold the eight button headings. Each slider then takes two columns, the slider
// and its value: Volume 8 and 9, Pan 10 and 11, Transpose 12 and 13, Detune 14 and 15.
constexpr int kFirstSliderColumn = 8;
// The member pointers say which Row fields receive a column's slider and value control. This lets
// one loop build all four columns.
struct SliderColumn {
    const char* heading;
    TimbreField field;
    int minimum, maximum;
    QSlider* Row::*slider;
    QLabel* Row::*value;
};
// Slider ranges in display units. Pan's 0 to 15 matches the clamp that refresh applies to the
// stored pan byte.
const SliderColumn kSliderColumns[] = {
    {"Volume", TimbreField::Volume, 0, 127, &Row::volume, &Row::volumeText},
    {"Pan", TimbreField::Pan, 0, 15, &Row::pan, &Row::panText},
    {"Transpose", TimbreField::Transpose, -24, 24, &Row::transpose, &Row::transposeText},
    {"Detune", TimbreField::Detune, -50, 50, &Row::detune, &Row::detuneText},
};

// The two zone pictures, each with the ends of every timbre's zone beside it: bottom on the left, top on
// the right.
struct ZoneEnd {
    // Prefix of the end button's object name, followed by the timbre index.
    const char* name;
    TimbreField field;
    // The Row member that receives this end's button.
    QPushButton* Row::*button;
};
struct ZonePicture {
    const char* title;
    const char* kind; // in the ends' tool tips
    // ends[0] is the bottom end, placed in grid column 0; ends[1] is the top end, placed in column
    // 2, on either side of the picture.
    ZoneEnd ends[2];
};
// Order matters: buildZonePictures gives the first picture the velocity view and the second the
// key view, by comparing addresses.
const ZonePicture kZonePictures[] = {
    {"Velocity Zones",
     "Velocity",
     {{"InsLV", TimbreField::VelocityBottom, &Row::velocityBottom},
      {"InsHV", TimbreField::VelocityTop, &Row::velocityTop}}},
    {"Keyboard Zones",
     "Keyboard",
     {{"InsLK", TimbreField::KeyBottom, &Row::keyBottom}, {"InsHK", TimbreField::KeyTop, &Row::keyTop}}},
};

} // namespace

// Builds the header, timbre grid, zone pictures and zone buttons from top to bottom. It then wires
// both zone views: a picked row selects that timbre, and a dragged end edits the bottom or top
// field of that view's kind. Combination edits and newly received buffers both trigger a full
// refresh. The final refresh fills every widget from the current combination before the dialog is
// shown.
CombiEditor::CombiEditor(SessionEvents& events, QWidget* parent)
    : QDialog(parent), m_events(events), m_session(events.session()), m_velocities(new ZonesView(true, this)),
      m_keys(new ZonesView(false, this)), m_name(new QLineEdit(this)), m_bankLabel(new QLabel(this)) {
    setObjectName(QStringLiteral("Combi"));
    setWindowTitle(QStringLiteral("Combination Edit"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buildHeader());
    layout->addLayout(buildTimbreGrid());
    layout->addLayout(buildZonePictures());
    layout->addLayout(buildZoneButtons());
    // One loop serves both views. The captured flag picks the velocity or key fields for each.
    for (ZonesView* z : {m_velocities, m_keys}) {
        const bool velocity = z == m_velocities;
        connect(z, &ZonesView::rowPicked, this, &CombiEditor::select);
        connect(z, &ZonesView::bottomMoved, this, [this, velocity](int t, int v) {
            edit(t, velocity ? TimbreField::VelocityBottom : TimbreField::KeyBottom, v);
        });
        connect(z, &ZonesView::topMoved, this, [this, velocity](int t, int v) {
            edit(t, velocity ? TimbreField::VelocityTop : TimbreField::KeyTop, v);
        });
    }
    addShortcuts();
    connect(&m_events, &SessionEvents::combiWasEdited, this, &CombiEditor::refresh);
    connect(&m_events, &SessionEvents::combiBufferReceived, this, &CombiEditor::refresh);
    // The timbre chosen in the program selector is the current row here too.
    connect(&m_events, &SessionEvents::instrumentSelectionWasChanged, this,
            [this] { select(m_session.browser().currentInstrument()); });
    refresh();
}

QLayout* CombiEditor::buildHeader() {
    auto* header = new QHBoxLayout;
    m_bankLabel->setObjectName(QStringLiteral("BnkLab"));
    m_bankLabel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    m_name->setObjectName(QStringLiteral("scnam"));
    m_name->setToolTip(QStringLiteral("CombinationName"));
    makeNameBox(m_name, 10, [this] { return nameToText(recordName(m_session.model().currentCombi)); });
    auto* write = new QPushButton(QStringLiteral("Write"), this);
    write->setObjectName(QStringLiteral("WriComC"));
    write->setToolTip(QStringLiteral("Write Combination to 01W"));
    connect(write, &QPushButton::clicked, this, &CombiEditor::writeRequested);
    // textEdited fires only for the user's typing, not for refresh's setText. Each keystroke
    // therefore reaches the browser's name box, but redisplaying a name does not.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_session.browser().setNameBox(textToName(t)); });
    // A rename is finished when Enter is pressed or the box is left; until then the box keeps Ctrl+Z for
    // its own typing, afterwards the keys undo and redo the combination's edits (the rename among them).
    // The box itself is the receiver: it loses the focus, and so finishes, while the editor is destroyed.
    connect(m_name, &QLineEdit::editingFinished, m_name, [name = m_name] { name->setModified(false); });
    header->addWidget(m_bankLabel);
    header->addWidget(m_name);
    header->addWidget(write);
    header->addStretch();
    // The effect summary: a click on a caption or a name opens the effects editor, a click on a switch
    // turns that effect on or off.
    const char* fxCaptions[3] = {"FX 1", "FX 2", "Routing"};
    // Three summary labels are built, but only FX 1 and FX 2 (i below 2) get an on/off switch;
    // Routing has none. Both the captions and the names are watched by eventFilter for clicks.
    for (int i = 0; i < 3; ++i) {
        const auto n = static_cast<std::size_t>(i);
        m_fxCaptions[n] = new QLabel(QString::fromLatin1(fxCaptions[i]), this);
        m_fx[n] = new QLabel(this);
        m_fx[n]->setObjectName(QStringLiteral("FXLab(%1)").arg(i));
        for (QLabel* l : {m_fxCaptions[n], m_fx[n]}) {
            l->setCursor(Qt::PointingHandCursor);
            l->installEventFilter(this);
            header->addWidget(l);
        }
        if (i < 2) {
            auto* on = m_fxOn[n] = new QPushButton(this);
            on->setObjectName(QStringLiteral("FXLabI(%1)").arg(i));
            on->setCheckable(true);
            on->setFocusPolicy(Qt::NoFocus);
            // The width fits the wider caption "OFF" plus padding, so switching between ON and OFF
            // does not resize the header.
            on->setFixedWidth(on->fontMetrics().horizontalAdvance(QStringLiteral("OFF")) + 20);
            connect(on, &QPushButton::clicked, this, [this, i] { toggleEffect(i); });
            header->addWidget(on);
        }
    }
    return header;
}

// Row 0 holds the headings. Each slider heading is followed by an empty label over its value
// column. Rows 1 to 8 then hold the eight timbres.
QLayout* CombiEditor::buildTimbreGrid() {
    auto* grid = new QGridLayout;
    int c = 0;
    for (const char* heading : kButtonHeadings)
        grid->addWidget(new QLabel(QString::fromLatin1(heading), this), 0, c++);
    for (const SliderColumn& column : kSliderColumns) {
        grid->addWidget(new QLabel(QString::fromLatin1(column.heading), this), 0, c++);
        grid->addWidget(new QLabel(QString(), this), 0, c++);
    }
    for (int t = 0; t < 8; ++t)
        addTimbreRow(grid, t);
    return grid;
}

// Builds one timbre's row on grid line t + 1, below the headings.
void CombiEditor::addTimbreRow(QGridLayout* grid, int t) {
    Row& r = m_rows[static_cast<std::size_t>(t)];
    const int line = t + 1;
    grid->addWidget(new QLabel(QString::number(t + 1), this), line, 0);
    r.program = new QPushButton(this);
    r.program->setObjectName(QStringLiteral("InsNam(%1)").arg(t));
    r.program->setToolTip(QStringLiteral("Inst %1 sound").arg(t + 1));
    r.program->setMinimumWidth(170);
    r.mode = new QPushButton(this);
    r.mode->setObjectName(QStringLiteral("mods(%1)").arg(t));
    r.mode->setToolTip(QStringLiteral("Mode Switch OFF/ON/EXTERNAL"));
    r.channel = new QPushButton(this);
    r.channel->setObjectName(QStringLiteral("InsCh(%1)").arg(t));
    r.channel->setToolTip(QStringLiteral("Midi channel (%1) - Click to increment").arg(t + 1));
    // Watched so that eventFilter can handle a right press on the channel button, which clicked
    // does not report.
    r.channel->installEventFilter(this);
    for (QPushButton* b : {r.program, r.mode, r.channel})
        b->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(r.program, line, 1);
    grid->addWidget(r.mode, line, 2);
    grid->addWidget(r.channel, line, 3);
    for (int k = 0; k < 4; ++k) {
        auto* b = new QPushButton(QString::fromLatin1(kSwitchNames[k]), this);
        b->setCheckable(true);
        b->setFixedWidth(28);
        r.switches[static_cast<std::size_t>(k)] = b;
        grid->addWidget(b, line, 4 + k);
        // Each click rebuilds the whole switch byte from all four buttons, using the bit mapping.
        // For example, P and D checked gives bits 0 and 1, so the stored value is 3.
        connect(b, &QPushButton::clicked, this, [this, t] {
            int byte = 0;
            for (int s = 0; s < 4; ++s)
                if (m_rows[static_cast<std::size_t>(t)].switches[static_cast<std::size_t>(s)]->isChecked())
                    byte |= 1 << kSwitchBit[s];
            edit(t, TimbreField::Switches, byte);
        });
    }
    // All sliders are created first, because the next loop binds each value control to an existing
    // slider.
    for (const SliderColumn& column : kSliderColumns) {
        auto* slider = r.*column.slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(column.minimum, column.maximum);
        slider->setMinimumWidth(90);
    }
    int c = kFirstSliderColumn;
    CombiEditing& editing = m_session.combiEditing();
    // The same begin/end pair on the combination's editing is handed to every binding in this row.
    const UndoGestures gestures{[&editing] { editing.beginGesture(); }, [&editing] { editing.endGesture(); }};
    for (const SliderColumn& column : kSliderColumns) {
        auto* value = new ValueControl(this);
        r.*column.value = value;
        value->setMinimumWidth(34);
        value->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(column.heading)).arg(t));
        grid->addWidget(r.*column.slider, line, c++);
        grid->addWidget(value, line, c++);
        // Pan values are shown as names from the pan table; the other columns show plain numbers.
        const bool pan = column.field == TimbreField::Pan;
        bindToSlider(
            value, r.*column.slider,
            QStringLiteral("Inst %1 %2").arg(t + 1).arg(QLatin1String(column.heading)),
            [this, pan](int v) {
                return pan ? QString::fromStdString(lookup(m_session.tables().pan, v)) : QString::number(v);
            },
            gestures);
    }
    // Every slider move goes through edit. Edit does nothing while refresh holds m_filling, so
    // values set by refresh are not sent back.
    for (const SliderColumn& column : kSliderColumns)
        connect(r.*column.slider, &QSlider::valueChanged, this,
                [this, t, field = column.field](int v) { edit(t, field, v); });
    // Cycles On, Off, EXT and back to On with (code + 1) % 3, keeping the channel. For example,
    // Off on stored channel 4 becomes 2 * 16 + 4 = 36, which is EXT.
    connect(r.mode, &QPushButton::clicked, this, [this, t] {
        const Byte b = timbreByte(m_session.model().currentCombi, t, TimbreField::ModeChannel);
        const int next = (modeCode(timbreMode(b)) + 1) % 3;
        edit(t, TimbreField::ModeChannel, next * 16 + timbreChannel(b));
    });
    // Sets this timbre to the previous timbre's channel plus one; timbre 0 uses its own channel,
    // so it simply increments. For example, if timbre 2 is on stored 5, a click on timbre 3 gives
    // it 6. If the source channel is already 15, the last one, nothing changes.
    connect(r.channel, &QPushButton::clicked, this, [this, t] {
        const CombiRecord& c = m_session.model().currentCombi;
        const int from = timbreChannel(timbreByte(c, t == 0 ? 0 : t - 1, TimbreField::ModeChannel));
        if (from >= 15)
            return;
        const Byte b = timbreByte(c, t, TimbreField::ModeChannel);
        edit(t, TimbreField::ModeChannel, modeCode(timbreMode(b)) * 16 + from + 1);
    });
    // The program is chosen by name in the program selector, opened on this timbre.
    connect(r.program, &QPushButton::clicked, this, [this, t] {
        select(t);
        emit programSelectorRequested(t);
    });
}

// Each picture is a group box whose grid has one row per timbre. The bottom end button goes in
// column 0 and the top end in column 2. The zone view spans all eight rows of column 1 and takes
// the spare width.
QLayout* CombiEditor::buildZonePictures() {
    // A click on an end opens the zone that far.
    auto* zones = new QHBoxLayout;
    for (const ZonePicture& picture : kZonePictures) {
        ZonesView* view = &picture == &kZonePictures[0] ? m_velocities : m_keys;
        auto* box = new QGroupBox(QString::fromLatin1(picture.title), this);
        auto* g = new QGridLayout(box);
        g->setVerticalSpacing(0);
        for (int t = 0; t < 8; ++t) {
            for (int e = 0; e < 2; ++e) {
                const ZoneEnd& zoneEnd = picture.ends[e];
                // Creates the end button and stores it into the timbre's Row through the member
                // pointer, where refresh finds it to set its text.
                auto* end = m_rows[static_cast<std::size_t>(t)].*zoneEnd.button = new QPushButton(box);
                end->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(zoneEnd.name)).arg(t));
                end->setFlat(true);
                end->setFocusPolicy(Qt::NoFocus);
                end->setCursor(Qt::PointingHandCursor);
                // Wide enough for the longest key name text plus padding.
                end->setFixedWidth(end->fontMetrics().horizontalAdvance(QStringLiteral("C#-1")) + 14);
                end->setToolTip(QStringLiteral("Inst %1 %2 Zone %3")
                                    .arg(t + 1)
                                    .arg(QString::fromLatin1(picture.kind),
                                         e ? QStringLiteral("Top") : QStringLiteral("Bottom")));
                connect(end, &QPushButton::clicked, this,
                        [this, t, field = zoneEnd.field] { edit(t, field, zoneEndReset(field)); });
                g->addWidget(end, t, e ? 2 : 0);
            }
        }
        g->addWidget(view, 0, 1, 8, 1);
        g->setColumnStretch(1, 1);
        zones->addWidget(box);
    }
    return zones;
}

// Each button opens a modal zones window of its kind, started on the current timbre. The window
// lives on the stack, so exec blocks until it is closed and it is destroyed after.
QLayout* CombiEditor::buildZoneButtons() {
    // Zones from notes played on the keyboard controller.
    auto* zoneButtons = new QHBoxLayout;
    auto* byVelocity = new QPushButton(QStringLiteral("Velocity zone from the keyboard"), this);
    byVelocity->setObjectName(QStringLiteral("velocityZonesFromKeyboard"));
    byVelocity->setToolTip(QStringLiteral("Set Velocity Zones using Keyboard Controller"));
    auto* byKey = new QPushButton(QStringLiteral("Key zone from the keyboard"), this);
    byKey->setObjectName(QStringLiteral("keyZonesFromKeyboard"));
    byKey->setToolTip(QStringLiteral("Set Keyboard Zones using Keyboard Controller"));
    zoneButtons->addWidget(byVelocity);
    zoneButtons->addWidget(byKey);
    zoneButtons->addStretch();
    for (auto [button, kind] :
         {std::pair{byVelocity, ZoneCapture::Kind::Velocity}, std::pair{byKey, ZoneCapture::Kind::Key}})
        connect(button, &QPushButton::clicked, this, [this, kind = kind] {
            ZonesWindow zonesWindow(m_events, kind, this);
            zonesWindow.selectTimbre(m_current);
            zonesWindow.exec();
        });
    return zoneButtons;
}

void CombiEditor::addShortcuts() {
    // The menu's keys work whenever the window has the focus, not only while the menu is open.
    const std::pair<QKeySequence, std::function<void()>> keys[] = {
        {QKeySequence(QStringLiteral("Ctrl+W")), [this] { emit writeRequested(); }},
        {QKeySequence(QStringLiteral("Ctrl+S")), [this] { saveSingleItemFile(this, m_session); }},
        {QKeySequence(QStringLiteral("Ctrl+O")), [this] { openSingleItemFile(this, m_session); }},
        {QKeySequence::Copy, [this] { m_session.editBuffers().copyCombi(); }},
        {QKeySequence::Paste, [this] { m_session.browser().paste(); }},
        {QKeySequence(QStringLiteral("Ctrl+R")), [this] { m_session.transfers().requestCurrent(); }},
        {QKeySequence(QStringLiteral("Ctrl+T")), [this] { m_session.transfers().sendCurrent(); }},
    };
    // Each shortcut is owned by the dialog, so it is destroyed with it.
    for (const auto& [sequence, action] : keys)
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, action);
    // Undo and redo act on the combination's edit history.
    installUndoKeys(
        this, [this] { m_session.combiEditing().undo(); }, [this] { m_session.combiEditing().redo(); });
}

// Every timbre edit makes that timbre current before passing the stored value on. Stored values
// are raw bytes, such as mode * 16 + channel or the switch bits. During refresh (m_filling)
// nothing is sent.
void CombiEditor::edit(int timbre, TimbreField field, int stored) {
    if (m_filling)
        return;
    select(timbre);
    m_session.combiEditing().editTimbreField(timbre, field, stored);
}

// Clamps the timbre to 0 to 7, then restyles all eight program buttons so that only the current
// one is highlighted.
void CombiEditor::select(int timbre) {
    m_current = std::clamp(timbre, 0, 7);
    for (int t = 0; t < 8; ++t)
        m_rows[static_cast<std::size_t>(t)].program->setStyleSheet(
            t == m_current ? QStringLiteral("color: #1f8a2a; font-weight: bold;")
                           : QStringLiteral("color: #1b7f95;"));
}

// Redraws every widget from the current combination.
void CombiEditor::refresh() {
    const DataModel& m = m_session.model();
    const CombiRecord& c = m.currentCombi;
    const NameTables& tables = m_session.tables();
    // m_filling stays true until refresh returns, even on an early exit. Signals raised by the
    // setValue and setChecked calls below are therefore ignored by edit.
    const QScopedValueRollback filling(m_filling, true);
    setWindowTitle(QStringLiteral("Combination [ ") +
                   QString::fromStdString(m_session.browser().bankLabel()) + QStringLiteral(" ] - ") +
                   nameToText(recordName(c)));
    m_bankLabel->setText(QString::fromStdString(m_session.browser().bankLabel()));
    // The box keeps an unfinished rename; otherwise it shows the name, also after an undo took a rename
    // back while the box had the focus.
    if (!m_name->hasFocus() || !m_name->isModified())
        m_name->setText(nameForBox(recordName(c)));
    std::array<std::pair<int, int>, 8> velocities{}, keys{};
    for (int t = 0; t < 8; ++t) {
        Row& r = m_rows[static_cast<std::size_t>(t)];
        const TimbreSummary s = timbreSummary(c, t, m.programs, m.combiBank, tables);
        const Byte modeChannel = timbreByte(c, t, TimbreField::ModeChannel);
        r.program->setText(QString::fromStdString(s.program));
        r.mode->setText(QString::fromLatin1(kModes[modeCode(timbreMode(modeChannel))]));
        r.channel->setText(QString::number(timbreChannel(modeChannel) + 1));
        const Byte switches = timbreByte(c, t, TimbreField::Switches);
        for (int k = 0; k < 4; ++k)
            r.switches[static_cast<std::size_t>(k)]->setChecked((switches >> kSwitchBit[k]) & 1);
        r.volume->setValue(timbreByte(c, t, TimbreField::Volume));
        // Stored pan bytes above 15 are shown at the right end of the slider.
        r.pan->setValue(std::min<int>(timbreByte(c, t, TimbreField::Pan), 15));
        r.transpose->setValue(signedFrom(timbreByte(c, t, TimbreField::Transpose)));
        r.detune->setValue(signedFrom(timbreByte(c, t, TimbreField::Detune)));
        r.volumeText->setText(QString::number(s.volume));
        r.panText->setText(QString::fromStdString(s.pan));
        // Transpose and detune texts come from the slider values, so they read as signed numbers.
        // Volume and pan texts come from the timbre summary.
        r.transposeText->setText(QString::number(r.transpose->value()));
        r.detuneText->setText(QString::number(r.detune->value()));
        velocities[static_cast<std::size_t>(t)] = {timbreByte(c, t, TimbreField::VelocityBottom),
                                                   timbreByte(c, t, TimbreField::VelocityTop)};
        keys[static_cast<std::size_t>(t)] = {timbreByte(c, t, TimbreField::KeyBottom),
                                             timbreByte(c, t, TimbreField::KeyTop)};
        const std::pair<QPushButton*, TimbreField> ends[] = {{r.velocityBottom, TimbreField::VelocityBottom},
                                                             {r.velocityTop, TimbreField::VelocityTop},
                                                             {r.keyBottom, TimbreField::KeyBottom},
                                                             {r.keyTop, TimbreField::KeyTop}};
        for (const auto& [label, field] : ends)
            label->setText(QString::fromStdString(zoneEndText(field, timbreByte(c, t, field))));
    }
    // Both views get all eight bottom/top pairs at once.
    m_velocities->setZones(velocities);
    m_keys->setZones(keys);
    EffectsBlock fx;
    // The effect summary and switches are read from a copy of the effects block inside the
    // combination record.
    std::copy_n(c.begin() + kCombiEffectsOffset, kEffectsSize, fx.begin());
    const auto summary = effectSummary(fx, tables);
    for (std::size_t i = 0; i < 3; ++i)
        m_fx[i]->setText(QString::fromStdString(summary[i]));
    for (int i = 0; i < 2; ++i) {
        QPushButton* on = m_fxOn[static_cast<std::size_t>(i)];
        on->setChecked(effectSwitchOn(fx, i));
        on->setText(on->isChecked() ? QStringLiteral("ON") : QStringLiteral("OFF"));
    }
    // Reapplies the highlight of the current timbre after the redraw.
    select(m_current);
}

// Toggles the switch of effect 0 or 1.
void CombiEditor::toggleEffect(int effect) {
    // The switch lives in the combination's own effects block: never in a program's.
    if (m_session.model().mode != Mode::Combi) {
        // The checkable button has already flipped its own check state on the click. Outside Combi
        // mode, refresh sets it back to the stored state without sending anything.
        refresh();
        return;
    }
    EffectsBlock fx;
    std::copy_n(m_session.model().currentCombi.begin() + kCombiEffectsOffset, kEffectsSize, fx.begin());
    const bool on = !effectSwitchOn(fx, effect);
    setEffectSwitch(fx, effect, on);
    // The change is sent first; the whole block is then committed, and refresh redraws the button
    // from the committed state.
    m_session.effects().sendEffectChange(3 * effect, 4, on ? 1 : 0);
    m_session.effects().commitEffects(fx);
    refresh();
}

// Called each time the dialog becomes the active window, from changeEvent.
void CombiEditor::enterEditMode() {
    m_session.combiEditing().enterEditMode();
    refresh();
}

// Built anew for each popup and deleted when it closes. The captions with the current and
// clipboard names, and the enabled states of Paste, Undo and Redo, therefore match the moment the
// menu opens.
QMenu* CombiEditor::buildContextMenu() {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const DataModel& m = m_session.model();
    menu->setObjectName(QStringLiteral("CombiMenu"));
    const QString name = nameToText(recordName(m.currentCombi));
    auto add = [menu](const QString& caption, const char* object, const QKeySequence& keys = {}) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(object));
        a->setShortcut(keys);
        return a;
    };
    connect(add(QStringLiteral("&Write"), "mnuCmbWrite", QKeySequence(QStringLiteral("Ctrl+W"))),
            &QAction::triggered, this, &CombiEditor::writeRequested);
    connect(add(QStringLiteral("&New"), "mnuCmbNew"), &QAction::triggered, this,
            [this] { m_session.browser().newItem(); });
    connect(add(QStringLiteral("&Save ") + name, "mnuCmbSave", QKeySequence(QStringLiteral("Ctrl+S"))),
            &QAction::triggered, this, [this] { saveSingleItemFile(this, m_session); });
    connect(add(QStringLiteral("&Load  Combination"), "mnuCmbLoad", QKeySequence(QStringLiteral("Ctrl+O"))),
            &QAction::triggered, this, [this] { openSingleItemFile(this, m_session); });
    connect(add(QStringLiteral("&Copy ") + name, "mnuCmbCopy", QKeySequence::Copy), &QAction::triggered, this,
            [this] { m_session.editBuffers().copyCombi(); });
    QAction* paste = add(QStringLiteral("&Paste ") +
                             (m.combiClipboard ? nameToText(recordName(*m.combiClipboard)) : QString()),
                         "mnuCmbPaste", QKeySequence::Paste);
    // Paste is available only when a combination is on the clipboard.
    paste->setEnabled(m.combiClipboard.has_value());
    connect(paste, &QAction::triggered, this, [this] { m_session.browser().paste(); });
    menu->addSeparator();
    QAction* undo = add(QStringLiteral("&Undo"), "mnuCmbUndo", QKeySequence::Undo);
    undo->setEnabled(m_session.combiEditing().canUndo());
    connect(undo, &QAction::triggered, this, [this] { m_session.combiEditing().undo(); });
    QAction* redo = add(QStringLiteral("&Redo"), "mnuCmbRedo", QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    redo->setEnabled(m_session.combiEditing().canRedo());
    connect(redo, &QAction::triggered, this, [this] { m_session.combiEditing().redo(); });
    menu->addSeparator();
    connect(add(QStringLiteral("&Receive Current Combi"), "mnuCmbReceive",
                QKeySequence(QStringLiteral("Ctrl+R"))),
            &QAction::triggered, this, [this] { m_session.transfers().requestCurrent(); });
    connect(
        add(QStringLiteral("&Transmit ") + name, "mnuCmbTransmit", QKeySequence(QStringLiteral("Ctrl+T"))),
        &QAction::triggered, this, [this] { m_session.transfers().sendCurrent(); });
    // Exit only hides the dialog; its widgets and connections stay alive.
    connect(add(QStringLiteral("&Exit"), "mnuCmbExit"), &QAction::triggered, this, &QWidget::hide);
    return menu;
}

void CombiEditor::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        enterEditMode();
}

void CombiEditor::contextMenuEvent(QContextMenuEvent* event) {
    buildContextMenu()->popup(event->globalPos());
}

// On a mouse press on any effect name or caption, requests the effects editor and consumes the
// press. A right press on a channel button sets that timbre to the global channel, keeping its
// mode: EXT with global channel 9 gives 2 * 16 + 9 = 41. A left press passes through, so the
// button's clicked still increments.
bool CombiEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (const auto& labels : {m_fx, m_fxCaptions})
            for (QLabel* l : labels)
                if (watched == l) {
                    emit effectsRequested();
                    return true;
                }
        // The right button on a channel sets it to the global channel.
        auto* mouse = static_cast<QMouseEvent*>(event);
        for (int t = 0; t < 8; ++t)
            if (watched == m_rows[static_cast<std::size_t>(t)].channel &&
                mouse->button() == Qt::RightButton) {
                const Byte b = timbreByte(m_session.model().currentCombi, t, TimbreField::ModeChannel);
                edit(t, TimbreField::ModeChannel,
                     modeCode(timbreMode(b)) * 16 + m_session.model().globalChannel);
                return true;
            }
    }
    // Everything not handled above goes to the dialog's usual filtering.
    return QDialog::eventFilter(watched, event);
}

} // namespace quillon
