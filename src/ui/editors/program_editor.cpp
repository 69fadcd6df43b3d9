// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/program_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMimeData>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "model/editor_rules.h"
#include "model/program_editor_rules.h"
#include "session/file_commands.h"
#include "ui/app/file_dialogs.h"
#include "ui/app/quick_menus.h"
#include "ui/editors/envelope_editor.h"
#include "ui/editors/pitch_mod_editor.h"
#include "ui/editors/program_editor_layout.h"
#include "ui/editors/wave_shaping_editor.h"
#include "ui/widgets/name_text.h"
#include "ui/widgets/popup_slider.h"
#include "ui/widgets/undo_keys.h"

namespace quillon {

namespace {

// Mid grey used for the second oscillator's panel headings while the program is not in DOUBLE
// mode.
const QColor kDarkGrey(0x80, 0x80, 0x80);

// Values that show as ON/OFF: indices 2 and 20 among the common values (group below zero), and
// indices 2 and 60 in each oscillator (group 0 or 1). Index 60 is wave shaping, whose stored value
// reads the other way round.
bool isToggle(int group, int index) {
    return group < 0 ? (index == 2 || index == 20) : (index == 2 || index == 60);
}

// Oscillator values 39 to 54 are envelope stage switches: a click steps them through nextStage
// instead of opening a slider.
bool isStage(int group, int index) {
    return group >= 0 && index >= 39 && index <= 54;
}

// The menu that edits a value, and its tag, or nothing for values edited otherwise.
std::optional<std::pair<QString, int>> menuFor(int group, int index) {
    // The common values take group -1. Their menus with tag -1 ignore the tag in menuChosen.
    if (group < 0) {
        switch (index) {
        case 0:
            return std::pair{QStringLiteral("QOscMode"), -1};
        case 1:
            return std::pair{QStringLiteral("QAssign"), -1};
        case 18:
            return std::pair{QStringLiteral("QPGM"), 18};
        case 19:
            return std::pair{QStringLiteral("QOscDes"), 19};
        default:
            return std::nullopt;
        }
    }
    // The tag carries the oscillator in its hundreds. For example, oscillator 1's index 57 gives
    // tag 157, which menuChosen splits back into group 1 (tag >= 100) and index 57 (tag % 100).
    const int tag = index + 100 * group;
    switch (index) {
    case 1:
        return std::pair{QStringLiteral("QPGM"), tag};
    case 57:
    case 58:
        return std::pair{QStringLiteral("QMode"), tag};
    // The octave value's own index is 101, so its tag is 101 for oscillator 0 and 201 for
    // oscillator 1. This is why menuChosen tests it against 200, not 100.
    case 101:
        return std::pair{QStringLiteral("QOctave"), index + 100 * group};
    default:
        return std::nullopt;
    }
}

} // namespace

// Builds the header, then the common column and one column per oscillator side by side inside a
// scroll area. Every value label is bound to the session's program editing, and the signals that
// keep the window current are connected.
ProgramEditor::ProgramEditor(SessionEvents& events, QWidget* parent)
    : QDialog(parent), m_events(events), m_session(events.session()), m_slider(new PopupSlider(this)),
      m_menus(new QuickMenus(this)) {
    setObjectName(QStringLiteral("Prg"));
    setModal(false);
    // Every quick menu choice comes back here with the tag given to popup, and menuChosen decodes
    // it.
    m_menus->setHandler([this](const QString& menu, int tag, int choice) { menuChosen(menu, tag, choice); });

    QLayout* header = buildHeader();
    auto* content = new QWidget;
    auto* columns = new QHBoxLayout(content);
    columns->addLayout(buildCommonColumn());
    for (int o = 0; o < 2; ++o)
        columns->addLayout(buildOscillatorColumn(o));

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addLayout(header);
    layout->addWidget(scroll);
    resize(1240, 880);
    setAcceptDrops(true);
    addShortcuts();

    // Any edit of the program, from this window or another, redraws every label, stage button and
    // picture.
    connect(&m_events, &SessionEvents::programWasEdited, this, &ProgramEditor::refresh);
    // A Write to another place makes that place current: the header follows it.
    connect(&m_events, &SessionEvents::entryWasChosen, this, &ProgramEditor::refreshPlace);
    // A new program buffer discards the remembered wave shapes. Edit mode is entered only when the
    // user is looking at this window, so a hidden editor sends nothing.
    connect(&m_events, &SessionEvents::programBufferReceived, this, [this] {
        m_waveShapes = {}; // another program: its own shapes, not the last one's
        if (isVisible() && isActiveWindow())
            enterEditMode();
    });
    refresh(); // made hidden at start-up: nothing is sent until the window is used
}

ProgramEditor::~ProgramEditor() = default;

QLayout* ProgramEditor::buildHeader() {
    // The name of the program, its place in the bank and the write button.
    auto* header = new QHBoxLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("scnam"));
    // The name box offers the current program's name as it stands in the record.
    makeNameBox(m_name, 10, [this] { return nameToText(recordName(m_session.model().currentProgram)); });
    // Wide enough for eleven wide characters plus the frame.
    m_name->setFixedWidth(m_name->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMMM")) + 12);
    m_bankLabel = new QLabel(this);
    m_bankLabel->setObjectName(QStringLiteral("BnkLab"));
    m_bankLabel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    auto* write = new QPushButton(QStringLiteral("Write"), this);
    write->setObjectName(QStringLiteral("WriComC"));
    connect(write, &QPushButton::clicked, this, &ProgramEditor::writeRequested);
    header->addWidget(m_bankLabel);
    header->addWidget(m_name);
    header->addWidget(write);
    header->addStretch();
    // Each keystroke goes to the browser's name box, and the title follows the typed text.
    // refreshPlace later rebuilds the title from the record's name instead.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_session.browser().setNameBox(textToName(text));
        setWindowTitle(QStringLiteral("Program [ ") +
                       QString::fromStdString(m_session.browser().bankLabel()) + QStringLiteral(" ] - ") +
                       text);
    });
    // Return only moves the focus to Write; the user still presses it to write.
    connect(m_name, &QLineEdit::returnPressed, write, [write] { write->setFocus(); });
    return header;
}

QLayout* ProgramEditor::buildCommonColumn() {
    namespace layout = program_layout;
    auto* common = new QVBoxLayout;
    common->addWidget(panel(layout::kMode, -1));
    QGroupBox* interval = panel(layout::kInterval, -1);
    // The interval values set oscillator 2 against oscillator 1, so this common panel is greyed
    // and disabled with oscillator 2's panels.
    m_osc2Panels.push_back(interval);
    common->addWidget(interval);
    QGroupBox* pitchEg = panel(layout::kPitchEg, -1);
    m_pitchThumb = new EnvelopeView(pitchEg);
    m_pitchThumb->setObjectName(QStringLiteral("PitchThumb"));
    // The panel's layout is the QGridLayout made by panel(). The picture goes in row 4, below the
    // value rows, across four columns.
    static_cast<QGridLayout*>(pitchEg->layout())->addWidget(m_pitchThumb, 4, 0, 1, 4);
    connect(m_pitchThumb, &EnvelopeView::clicked, this,
            [this] { openEnvelopeEditor(EnvelopeKind::Pitch, -1); });
    common->addWidget(pitchEg);
    for (const layout::Panel& p : {layout::kVdfMg, layout::kAfterTouch, layout::kJoystick})
        common->addWidget(panel(p, -1));
    common->addWidget(buildEffectPanel());
    common->addStretch();
    return common;
}

QGroupBox* ProgramEditor::buildEffectPanel() {
    // The filter makes a press anywhere on the panel emit effectsRequested; the labels here are
    // only read.
    auto* effect = m_effectPanel = new QGroupBox(QStringLiteral("EFFECT"), this);
    effect->installEventFilter(this);
    effect->setCursor(Qt::PointingHandCursor);
    auto* fx = new QGridLayout(effect);
    const char* fxCaptions[] = {"FX 1", "FX 2", "Routing"};
    for (int i = 0; i < 3; ++i) {
        m_fx[static_cast<std::size_t>(i)] = new QLabel(effect);
        m_fx[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("FXLab(%1)").arg(i));
        fx->addWidget(new QLabel(QString::fromLatin1(fxCaptions[i]), effect), i, 0);
        fx->addWidget(m_fx[static_cast<std::size_t>(i)], i, 1);
    }
    // Whether each effect is switched on; the effects editor switches them.
    for (int i = 0; i < 2; ++i) {
        auto* indicator = m_fxOn[static_cast<std::size_t>(i)] = new QLabel(effect);
        indicator->setObjectName(QStringLiteral("FXLabI(%1)").arg(i));
        indicator->setAlignment(Qt::AlignCenter);
        indicator->setFixedWidth(indicator->fontMetrics().horizontalAdvance(QStringLiteral("OFF")) + 14);
        fx->addWidget(indicator, i, 2);
    }
    return effect;
}

QLayout* ProgramEditor::buildOscillatorColumn(int o) {
    namespace layout = program_layout;
    const auto k = static_cast<std::size_t>(o);
    auto* column = new QVBoxLayout;
    std::vector<QGroupBox*> panels;
    panels.push_back(panel(layout::kOscillator, o));
    // Index 100 is the multisound label; it is widened so that long multisound names fit.
    m_values[{o, 100}]->setMinimumWidth(150);
    panels.push_back(panel(layout::kOscillatorEg, o));
    // Kept so that the event filter can tell a click on this oscillator's pitch modulation panel.
    panels.push_back(m_pitchModPanels[k] = panel(layout::kPitchMg, o));
    // The envelope panels: stage buttons below the values, the envelope's picture beside them.
    const struct {
        const layout::Panel& layout;
        int firstStage;
        int pictureColumns;
        std::array<EnvelopeView*, 2>& thumbs;
        EnvelopeKind kind;
    } envelopes[] = {{layout::kVdf, layout::kVdfFirstStage, 4, m_vdfThumb, EnvelopeKind::Filter},
                     {layout::kVda, layout::kVdaFirstStage, 3, m_vdaThumb, EnvelopeKind::Amplifier}};
    for (const auto& e : envelopes) {
        QGroupBox* box = panel(e.layout, o);
        auto* grid = static_cast<QGridLayout*>(box->layout());
        // Stage buttons fill row 4, columns 0 to 3; the picture starts at column 4 beside them.
        grid->addWidget(stageRows(o, e.firstStage, "KB", "VL"), 4, 0, 1, 4);
        e.thumbs[k] = new EnvelopeView(box);
        grid->addWidget(e.thumbs[k], 4, 4, 1, e.pictureColumns);
        // A click on oscillator 2's picture is ignored outside DOUBLE mode, as its values are.
        connect(e.thumbs[k], &EnvelopeView::clicked, this, [this, o, kind = e.kind] {
            if (o == 0 || doubleMode())
                openEnvelopeEditor(kind, o);
        });
        panels.push_back(box);
    }
    panels.push_back(m_wavePanels[k] = panel(layout::kWaveShaping, o));
    m_wavePanels[k]->installEventFilter(this);
    m_values[{o, 61}]->setMinimumWidth(100);
    m_pitchModPanels[k]->installEventFilter(this);
    // Every panel of the second column is recorded in m_osc2Panels so that refresh can restyle and
    // disable them together.
    for (QGroupBox* p : panels) {
        column->addWidget(p);
        if (o == 1)
            m_osc2Panels.push_back(p);
    }
    column->addStretch();
    return column;
}

void ProgramEditor::addShortcuts() {
    // The menu's keys work whenever the window has the focus, not only while the menu is open.
    const std::pair<QKeySequence, std::function<void()>> keys[] = {
        {QKeySequence(QStringLiteral("Ctrl+W")), [this] { emit writeRequested(); }},
        {QKeySequence(QStringLiteral("Ctrl+S")), [this] { saveProgram(); }},
        {QKeySequence(QStringLiteral("Ctrl+O")), [this] { loadProgram(); }},
        {QKeySequence::Copy, [this] { m_session.editBuffers().copyProgram(); }},
        {QKeySequence::Paste,
         [this] {
             // Paste does nothing without a program on the clipboard; after a paste, edit mode is
             // entered again for the new contents.
             if (m_session.model().programClipboard) {
                 m_session.browser().paste();
                 enterEditMode();
             }
         }},
        {QKeySequence(QStringLiteral("Ctrl+R")), [this] { m_session.transfers().requestCurrent(); }},
        {QKeySequence(QStringLiteral("Ctrl+T")), [this] { m_session.transfers().sendCurrent(); }},
    };
    // Each shortcut is a child of the dialog, so it lives exactly as long as the dialog.
    for (const auto& [sequence, action] : keys)
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, action);
    // Undo and redo keys act on the program editing history, as the context menu's entries do.
    installUndoKeys(
        this, [this] { m_session.programEditing().undo(); }, [this] { m_session.programEditing().redo(); });
}

// Lays out a panel's values row-major, each taking two grid rows: the caption above, the value
// below. With 4 columns, the sixth value (i = 5) puts its caption in row 2 and its value in row 3,
// column 1.
QGroupBox* ProgramEditor::panel(const program_layout::Panel& layout, int group) {
    // In an oscillator's column "%1" is the oscillator's number.
    const auto text = [group](const char* s) {
        const QString t = QString::fromLatin1(s);
        return group >= 0 && t.contains(QStringLiteral("%1")) ? t.arg(group + 1) : t;
    };
    const int columns = layout.columns;
    auto* box = new QGroupBox(text(layout.title), this);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    int i = 0;
    for (const auto& [index, caption] : layout.values) {
        // The label remembers its group and index, which valueClicked and bindValue read back.
        auto* label = new ValueLabel(group, index, box);
        const int row = (i / columns) * 2;
        const int column = i % columns;
        auto* captionLabel = new QLabel(text(caption), box);
        captionLabel->setStyleSheet(QStringLiteral("color: #4a5a6a; font-size: 8pt;"));
        grid->addWidget(captionLabel, row, column);
        grid->addWidget(label, row + 1, column);
        // Registers the label under (group, index); refresh walks this map to redraw every value.
        m_values[{group, index}] = label;
        connect(label, &ValueLabel::clicked, this, &ProgramEditor::valueClicked);
        bindValue(label);
        ++i;
    }
    return box;
}

// Builds the label's binding: value gives the number to show, text formats a candidate number, and
// apply commits one. Values without parameter information keep no binding.
void ProgramEditor::bindValue(ValueLabel* label) {
    const int group = label->group(), index = label->index();
    const auto info = programParameter(group, index);
    if (!info)
        return;
    ProgramEditing& editing = m_session.programEditing();
    // The label brackets its continuous changes with beginGesture and endGesture. The lambdas hold
    // the session's ProgramEditing by reference.
    label->setGestures({[&editing] { editing.beginGesture(); }, [&editing] { editing.endGesture(); }});
    // The second oscillator, and the values that set it against the first, work only in DOUBLE mode.
    const auto locked = [this, group, index] {
        return (group == 1 || (group < 0 && index >= 7 && index <= 9)) && !doubleMode();
    };
    ValueBinding b;
    b.name = QString::fromStdString(programParameterTitle(group, index));
    b.minimum = info->minimum;
    b.maximum = info->maximum;
    if (group >= 0 && index == 1)
        b.maximum = 4; // the pitch modulation's sixth waveform, "SQUARE 2", is never offered here
    b.value = [this, group, index] { return shownValue(m_session.model().currentProgram, group, index); };
    // Shows how a candidate value would read by setting it on a copy of the current program and
    // formatting that copy; the program itself is not changed.
    b.text = [this, group, index](int v) {
        ProgramRecord p = m_session.model().currentProgram;
        setProgramParameter(p, group, index, v);
        return QString::fromStdString(shownText(p, group, index, m_session.tables()));
    };
    b.apply = [&editing, locked, group, index](int v) {
        if (!locked())
            editing.editProgramParameter(group, index, v);
    };
    // Toggles work in 0/1 "on" terms. Wave shaping stored as 1 gives (1 != 0) != true, that is
    // false, so the label shows 0 (OFF).
    if (isToggle(group, index)) {
        // Wave shaping's value is "off" when set; the other toggles are "on" when set.
        const bool inverted = index == 60;
        b.value = [this, group, index, inverted] {
            return (shownValue(m_session.model().currentProgram, group, index) != 0) != inverted ? 1 : 0;
        };
        b.text = [](int v) { return v ? QStringLiteral("ON") : QStringLiteral("OFF"); };
        // Nothing is sent when the requested state is already shown. Turning wave shaping back on
        // writes the remembered shape to index 61 instead of writing index 60.
        b.apply = [this, &editing, locked, group, index, inverted, value = b.value](int on) {
            if (locked() || on == value())
                return;
            if (inverted && on) // back on with the shape it had
                editing.editProgramParameter(group, 61, m_waveShapes[static_cast<std::size_t>(group)]);
            else
                editing.editProgramParameter(group, index, (on != 0) != inverted ? 1 : 0);
        };
    } else if (index == 0 && group < 0) {
        // The oscillator mode goes through editOscillatorMode, not the generic parameter edit.
        b.apply = [&editing](int v) { editing.editOscillatorMode(v); };
    } else if (index == 61) {
        // While wave shaping is off the label shows the shape it comes back with; a shape chosen here
        // switches it on, as the shape list does.
        b.value = [this, group] {
            const ProgramRecord& p = m_session.model().currentProgram;
            return shownValue(p, group, 60) != 0 ? m_waveShapes[static_cast<std::size_t>(group)]
                                                 : shownValue(p, group, 61);
        };
        // Shapes are named from the session's wave shape table.
        b.text = [this](int v) { return QString::fromStdString(lookup(m_session.tables().waveShapes, v)); };
    } else if (index == 100) {
        // The multisound list's entries: the internal multisounds, then the card's.
        const NameTable& names = m_session.tables().multisounds;
        // The range spans the whole name table, so the slider reaches the card's entries too.
        b.minimum = 0;
        b.maximum = static_cast<int>(names.size()) - 1;
        // Maps the program's multisound number and card flag to its entry in the table, or to 0
        // when it has none.
        b.value = [this, group] {
            const MultisoundChoice m = multisoundOf(m_session.model().currentProgram, group);
            return static_cast<int>(multisoundEntry(m_session.tables(), m.number, m.card).value_or(0));
        };
        b.text = [this](int v) { return QString::fromStdString(lookup(m_session.tables().multisounds, v)); };
        b.apply = [this, &editing, locked, group](int v) {
            if (locked())
                return;
            if (group == 0 && m_session.model().currentProgram[10] == 2) // DRUMS: the two kits only
                editing.editMultisound(0, std::min(v, 1), false);
            else
                chooseMultisound(group, v);
        };
    }
    label->bind(std::move(b));
}

// Builds a 2 by 4 grid of stage buttons under an A/D/S/R heading, with the two captions on the
// left. The button index is firstIndex + row * 4 + k, so the second row's third button is
// firstIndex + 6.
QWidget* ProgramEditor::stageRows(int group, int firstIndex, const char* firstCaption,
                                  const char* secondCaption) {
    auto* w = new QWidget(this);
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    const char* stages[] = {"A", "D", "S", "R"};
    for (int k = 0; k < 4; ++k)
        grid->addWidget(new QLabel(QString::fromLatin1(stages[k]), w), 0, k + 1, Qt::AlignCenter);
    for (int row = 0; row < 2; ++row) {
        grid->addWidget(new QLabel(QString::fromLatin1(row ? secondCaption : firstCaption), w), row + 1, 0);
        for (int k = 0; k < 4; ++k) {
            const int index = firstIndex + row * 4 + k;
            auto* button = new QPushButton(w);
            const QString prefix = group == 0 ? QStringLiteral("YTYC") : QStringLiteral("YTVC");
            button->setObjectName(QStringLiteral("%1(%2)").arg(prefix).arg(index));
            button->setFixedSize(24, 22);
            button->setFocusPolicy(Qt::NoFocus);
            m_stages[{group, index}] = button;
            grid->addWidget(button, row + 1, k + 1);
            // A click steps the shown value through nextStage. Oscillator 2's buttons do nothing
            // outside DOUBLE mode.
            connect(button, &QPushButton::clicked, this, [this, group, index] {
                if (group == 1 && !doubleMode())
                    return;
                const int shown = shownValue(m_session.model().currentProgram, group, index);
                m_session.programEditing().editProgramParameter(group, index, nextStage(shown));
            });
        }
    }
    return w;
}

// Returns null when no label was made for that group and index.
ValueLabel* ProgramEditor::value(int group, int index) const {
    const auto it = m_values.find({group, index});
    return it == m_values.end() ? nullptr : it->second;
}

// Returns null when no stage button exists for that group and index.
QPushButton* ProgramEditor::stageButton(int group, int index) const {
    const auto it = m_stages.find({group, index});
    return it == m_stages.end() ? nullptr : it->second;
}

// Read from the current program on every call, so it follows each edit of the mode.
bool ProgramEditor::doubleMode() const {
    return secondOscillatorPlays(m_session.model().currentProgram);
}

// Chooses how a click edits a value, checking in this order: a quick menu, the wave shaping
// editor, a toggle, a stage step, the multisound list or drum menu, and otherwise a popup slider.
void ProgramEditor::valueClicked(ValueLabel* label, const QPoint& where) {
    const int group = label->group(), index = label->index();
    // The second oscillator, and the values that set it against the first, work only in DOUBLE mode.
    if ((group == 1 || (group < 0 && index >= 7 && index <= 9)) && !doubleMode())
        return;
    const ProgramRecord& p = m_session.model().currentProgram;
    // While wave shaping is off, the click works on the remembered shape rather than on the
    // record's index 61.
    const bool shapeKept = group >= 0 && index == 61 && shownValue(p, group, 60) != 0;
    const int shown = shapeKept ? m_waveShapes[static_cast<std::size_t>(group)] : shownValue(p, group, index);
    if (const auto menu = menuFor(group, index)) {
        // The QPGM menu is shared by every waveform value, so its last entry is hidden again
        // before each popup.
        if (QMenu* m = m_menus->menu(QStringLiteral("QPGM")))
            m->actions().last()->setVisible(false); // "SQUARE 2" is never offered here
        m_menus->popup(menu->first, menu->second, where);
        return;
    }
    // The shape is chosen in the wave shaping editor: OSC 1's always, OSC 2's in DOUBLE mode.
    if (group >= 0 && index == 61) {
        // Here DOUBLE mode is tested by reading common value 0 directly, not through doubleMode().
        if (group == 0 || shownValue(p, -1, 0) == 1)
            openWaveShaping(group);
        return;
    }
    if (isToggle(group, index)) {
        if (index == 60 && shown) // shaping off: back on with the shape it had
            m_session.programEditing().editProgramParameter(group, 61,
                                                            m_waveShapes[static_cast<std::size_t>(group)]);
        else
            m_session.programEditing().editProgramParameter(group, index, shown ? 0 : 1);
        return;
    }
    if (isStage(group, index)) {
        // The next stage value is computed from the shown one, as a stage button click does.
        m_session.programEditing().editProgramParameter(group, index, nextStage(shown));
        return;
    }
    if (group >= 0 && index == 100) {
        // In DRUMS the drum menu replaces the multisound list; its choice comes back tagged 0.
        if (group == 0 && p[10] == 2)
            m_menus->popup(QStringLiteral("Drum"), 0, where);
        else
            openMultisoundList(group);
        return;
    }
    const auto info = programParameter(group, index);
    if (!info)
        return;
    const int g = group, i = index;
    // The slider starts at the shown value and sends each change straight to program editing. The
    // lock was already checked at the top of this method.
    m_slider->open(label, info->minimum, info->maximum, shown,
                   [this, g, i](int v) { m_session.programEditing().editProgramParameter(g, i, v); });
}

// Decodes a menu choice and its tag back into a program edit. For example, QMode with tag 158
// edits group 1, index 58.
void ProgramEditor::menuChosen(const QString& menu, int tag, int choice) {
    if (menu == QLatin1String("QOscMode")) {
        m_session.programEditing().editOscillatorMode(choice);
        // After a mode change, edit mode is entered again so the window reflects the new mode.
        enterEditMode();
    } else if (menu == QLatin1String("QAssign")) {
        m_session.programEditing().editProgramParameter(-1, 1, choice);
    } else if (menu == QLatin1String("QOscDes")) {
        m_session.programEditing().editProgramParameter(-1, 19, choice);
    } else if (menu == QLatin1String("QPGM")) {
        // Tag 18 is the common waveform value. Otherwise the tag is 1 or 101, the oscillator's own
        // waveform.
        if (tag == 18)
            m_session.programEditing().editProgramParameter(-1, 18, choice);
        else
            m_session.programEditing().editProgramParameter(tag >= 100 ? 1 : 0, 1, choice);
    } else if (menu == QLatin1String("QMode")) {
        m_session.programEditing().editProgramParameter(tag >= 100 ? 1 : 0, tag % 100, choice);
    } else if (menu == QLatin1String("QOctave")) {
        // Menu entries are offset by two, so entry 0 stores -2 and entry 2 stores 0.
        m_session.programEditing().editProgramParameter(tag >= 200 ? 1 : 0, 101, choice - 2);
    } else if (menu == QLatin1String("Drum")) {
        m_session.programEditing().editMultisound(0, choice, false);
    }
}

// Turns a multisound list entry into a program edit. An entry reading " C07" selects card
// multisound 7. Any other entry selects internal multisound entry % 256.
void ProgramEditor::chooseMultisound(int oscillator, int entry) {
    // A card's multisound without a name from the card's name file reads " C" and its number.
    const QString text = QString::fromStdString(lookup(m_session.tables().multisounds, entry));
    if (text.startsWith(QStringLiteral(" C")))
        m_session.programEditing().editMultisound(oscillator, text.mid(2, 2).toInt(), true);
    else
        m_session.programEditing().editMultisound(oscillator, entry % 256, false);
}

// The list dialog is made once and reused for both oscillators. m_multisoundOscillator records
// which oscillator its clicks edit.
void ProgramEditor::openMultisoundList(int oscillator) {
    m_multisoundOscillator = oscillator;
    if (!m_multisoundList) {
        m_multisoundList = new QDialog(this);
        m_multisoundList->setObjectName(QStringLiteral("osl"));
        m_multisounds = new QListWidget(m_multisoundList);
        m_multisounds->setObjectName(QStringLiteral("MultisoundList"));
        m_multisounds->setFlow(QListView::TopToBottom);
        m_multisounds->setWrapping(true);
        m_multisounds->setResizeMode(QListView::Adjust);
        m_multisounds->setStyleSheet(QStringLiteral("QListWidget { background: black; color: cyan; }"));
        auto* layout = new QVBoxLayout(m_multisoundList);
        layout->addWidget(m_multisounds);
        auto* close = new QPushButton(QStringLiteral("Close"), m_multisoundList);
        connect(close, &QPushButton::clicked, m_multisoundList, &QDialog::hide);
        layout->addWidget(close);
        m_multisoundList->resize(900, 480);
        connect(m_multisounds, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            chooseMultisound(m_multisoundOscillator, m_multisounds->row(item));
        });
    }
    const auto& names = m_session.tables().multisounds;
    // The list is refilled only when its length differs from the name table's.
    if (m_multisounds->count() != static_cast<int>(names.size())) {
        m_multisounds->clear();
        for (const std::string& name : names)
            m_multisounds->addItem(QString::fromStdString(name));
    }
    m_multisoundList->setWindowTitle(QStringLiteral("Oscillator %1 Multisound").arg(oscillator + 1));
    m_multisoundList->show();
    m_multisoundList->raise();
    // It opens on the multisound the oscillator plays.
    const MultisoundChoice current = multisoundOf(m_session.model().currentProgram, oscillator);
    const auto entry = multisoundEntry(m_session.tables(), current.number, current.card);
    // Row -1 clears the selection when the program's multisound has no entry in the table.
    m_multisounds->setCurrentRow(entry ? static_cast<int>(*entry) : -1);
    if (QListWidgetItem* item = m_multisounds->currentItem())
        m_multisounds->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

// Each envelope editor is made once per (kind, group) and cached. Its value labels are bound
// through bindValue and its clicks go to valueClicked, so it edits exactly as this window does.
EnvelopeEditor* ProgramEditor::envelopeEditor(EnvelopeKind kind, int group) {
    const std::pair key{static_cast<int>(kind), group};
    auto it = m_envelopeEditors.find(key);
    if (it == m_envelopeEditors.end()) {
        auto* editor = new EnvelopeEditor(m_events, kind, group, this);
        connect(editor, &EnvelopeEditor::valueClicked, this, &ProgramEditor::valueClicked);
        for (ValueLabel* label : editor->findChildren<ValueLabel*>())
            bindValue(label);
        installUndoKeys(
            editor, [this] { m_session.programEditing().undo(); },
            [this] { m_session.programEditing().redo(); });
        it = m_envelopeEditors.emplace(key, editor).first;
    }
    return it->second;
}

PitchModEditor* ProgramEditor::pitchModEditor(int oscillator) {
    // oscillator & 1 folds any number onto 0 or 1; for example, 2 opens oscillator 0's editor.
    auto& editor = m_pitchMod[static_cast<std::size_t>(oscillator & 1)];
    if (!editor)
        editor = new PitchModEditor(m_events, oscillator & 1, this);
    return editor;
}

// One wave shaping editor serves both oscillators; openWaveShaping selects the panel.
WaveShapingEditor* ProgramEditor::waveShapingEditor() {
    if (!m_waveShaping)
        m_waveShaping = new WaveShapingEditor(m_events, this);
    return m_waveShaping;
}

void ProgramEditor::openWaveShaping(int oscillator) {
    WaveShapingEditor* editor = waveShapingEditor();
    editor->show();
    editor->selectPanel(oscillator);
    editor->raise();
}

// Returning true swallows the event, so the panel does not also process it.
bool ProgramEditor::eventFilter(QObject* watched, QEvent* event) {
    // A double click on either "Wave Sh." panel opens the wave shaping editor on it.
    for (int o = 0; o < 2; ++o)
        if (watched == m_wavePanels[static_cast<std::size_t>(o)] &&
            event->type() == QEvent::MouseButtonDblClick) {
            openWaveShaping(o);
            return true;
        }
    if (watched == m_effectPanel && event->type() == QEvent::MouseButtonPress) {
        emit effectsRequested();
        return true;
    }
    for (int o = 0; o < 2; ++o)
        if (watched == m_pitchModPanels[static_cast<std::size_t>(o)] &&
            event->type() == QEvent::MouseButtonPress) {
            // A click on oscillator 2's pitch modulation panel is swallowed outside DOUBLE mode
            // but opens nothing. The editor is refreshed before showing so that it shows the
            // current program.
            if (o == 0 || doubleMode()) {
                PitchModEditor* editor = pitchModEditor(o);
                editor->refresh();
                editor->show();
                editor->raise();
            }
            return true;
        }
    return QDialog::eventFilter(watched, event);
}

// A dropped file is only read: the drop is always a copy, never a move after which a file manager would
// delete the source.
void ProgramEditor::dragEnterEvent(QDragEnterEvent* event) {
    // Drags without URLs, or that do not offer a copy, are left unaccepted.
    if (event->mimeData()->hasUrls() && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void ProgramEditor::dropEvent(QDropEvent* event) {
    // Only a single program file (203 bytes) is taken here.
    const auto urls = event->mimeData()->urls();
    // Only the first URL is considered, and only a local file.
    if (urls.isEmpty() || !urls.first().isLocalFile() || !(event->possibleActions() & Qt::CopyAction))
        return;
    const QString path = urls.first().toLocalFile();
    // Files of any other size are refused without a message.
    if (QFileInfo(path).size() != 203)
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    const std::string status = m_session.files().loadDumpFile(path.toStdString(), 0);
    // A non-empty status from the load is shown in the session's status.
    if (!status.empty())
        m_session.setStatus(status);
    // Edit mode is entered after every attempted load, whether or not it reported a status.
    enterEditMode();
}

// The editor is refreshed before it is shown so that it never opens on stale values.
void ProgramEditor::openEnvelopeEditor(EnvelopeKind kind, int group) {
    EnvelopeEditor* editor = envelopeEditor(kind, group);
    editor->refresh();
    editor->show();
    editor->raise();
}

// Puts the session into program edit mode, then redraws the window from the program.
void ProgramEditor::enterEditMode() {
    m_session.programEditing().enterEditMode();
    refresh();
}

// Redraws everything from the current program. It first updates the remembered wave shapes, then
// the title and name, value labels, stage buttons, the second oscillator's styling, and finally
// the pictures.
void ProgramEditor::refresh() {
    const ProgramRecord& p = m_session.model().currentProgram;
    const NameTables& t = m_session.tables();
    // While wave shaping is off the record holds no shape; the one it had is kept to come back with.
    ProgramRecord withShapes = p;
    for (int o = 0; o < 2; ++o) {
        auto& remembered = m_waveShapes[static_cast<std::size_t>(o)];
        // Shaping is on (index 60 is 0): the record's shape is remembered. Otherwise the copy gets
        // the remembered shape, so the label shows what shaping returns with.
        if (shownValue(p, o, 60) == 0)
            remembered = shownValue(p, o, 61);
        else
            setProgramParameter(withShapes, o, 61, remembered);
    }
    refreshPlace();
    // The name is not overwritten while the user is typing in the box.
    if (!m_name->hasFocus())
        m_name->setText(nameForBox(recordName(p)));
    for (auto& [key, label] : m_values) {
        QString text =
            QString::fromStdString(shownText(key.second == 61 ? withShapes : p, key.first, key.second, t));
        if (isToggle(key.first, key.second)) {
            const int shown = shownValue(p, key.first, key.second);
            // Wave shaping's value is "off" when set; the other toggles are "on" when set.
            const bool on = key.second == 60 ? shown == 0 : shown != 0;
            text = on ? QStringLiteral("ON") : QStringLiteral("OFF");
        }
        // Text is set only when it changes, which avoids needless relayout.
        if (label->text() != text)
            label->setText(text);
    }
    for (auto& [key, button] : m_stages) {
        const QString caption =
            QString::fromStdString(lookup(t.stageSwitch, shownValue(p, key.first, key.second)));
        if (button->text() != caption)
            button->setText(caption);
        // Oscillator 1's stage buttons stay enabled; oscillator 2's follow DOUBLE mode.
        button->setEnabled(key.first == 0 || doubleMode());
    }
    // The second oscillator's headings read as every live heading does in DOUBLE mode (the instrument's
    // light grey was for a dark background; on this window it looks disabled) and dark grey otherwise.
    // Restyling is slow, so it is done only when the mode changes, not on every value.
    if (m_styledDouble == std::optional<bool>(doubleMode()))
        return refreshPictures();
    m_styledDouble = doubleMode();
    const QString heading =
        doubleMode() ? QString() : QStringLiteral("QGroupBox::title { color: %1; }").arg(kDarkGrey.name());
    for (QGroupBox* box : m_osc2Panels) {
        box->setStyleSheet(heading);
        box->setEnabled(doubleMode());
    }
    refreshPictures();
}

// Shows the bank place in the title and label; the title uses the record's name, not the typed
// text.
void ProgramEditor::refreshPlace() {
    const QString place = QString::fromStdString(m_session.browser().bankLabel());
    setWindowTitle(QStringLiteral("Program [ ") + place + QStringLiteral(" ] - ") +
                   nameToText(recordName(m_session.model().currentProgram)));
    m_bankLabel->setText(place);
}

void ProgramEditor::refreshPictures() {
    const ProgramRecord& p = m_session.model().currentProgram;
    const NameTables& t = m_session.tables();
    EffectsBlock fx;
    // The effects settings sit inside the program record at kProgramEffectsOffset; a copy is taken
    // to read them.
    std::copy_n(p.begin() + kProgramEffectsOffset, kEffectsSize, fx.begin());
    // Routing comes from bits 4 and 5 of fx[8]; the out-of-range value 3 shows as 0. For example,
    // 0x25 gives 2, and 0x30 gives 3, which shows as 0.
    const int placement = ((fx[8] >> 4) & 3) > 2 ? 0 : (fx[8] >> 4) & 3;
    m_fx[0]->setText(QString::fromStdString(lookup(t.effectNames, fx[0])));
    m_fx[1]->setText(QString::fromStdString(lookup(t.effectNames, fx[1])));
    m_fx[2]->setText(QString::fromStdString(lookup(t.effectPlacement, placement)));
    for (int i = 0; i < 2; ++i) {
        const bool on = effectSwitchOn(fx, i);
        QLabel* indicator = m_fxOn[static_cast<std::size_t>(i)];
        indicator->setText(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
        indicator->setStyleSheet(
            on ? QStringLiteral("background: #2f9e44; color: white; border-radius: 3px;")
               : QStringLiteral("background: #5c636a; color: #d0d0d0; border-radius: 3px;"));
    }
    m_pitchThumb->setThumbnail(pitchEnvelopeThumbnail(p), 500, 200);
    for (int o = 0; o < 2; ++o) {
        m_vdfThumb[static_cast<std::size_t>(o)]->setThumbnail(vdfThumbnail(p, o), 600, 200);
        m_vdaThumb[static_cast<std::size_t>(o)]->setThumbnail(vdaThumbnail(p, o), 600, 100);
    }
}

// Built anew for each right-click and deleted when closed. Captions carry the current program's
// and clipboard's names, and enabled states follow the clipboards and the undo history. The keys
// shown on the actions are served by addShortcuts.
QMenu* ProgramEditor::buildContextMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("MnuMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const DataModel& m = m_session.model();
    const QString name = nameToText(recordName(m.currentProgram));
    auto add = [menu](const QString& caption, const char* object, const QKeySequence& keys = {}) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(object));
        a->setShortcut(keys);
        return a;
    };
    connect(add(QStringLiteral("&New"), "mnuPrgNew"), &QAction::triggered, this, [this] {
        m_session.browser().newItem();
        enterEditMode();
    });
    connect(add(QStringLiteral("&Write"), "mnuPrgWrite", QKeySequence(QStringLiteral("Ctrl+W"))),
            &QAction::triggered, this, &ProgramEditor::writeRequested);
    connect(add(QStringLiteral("&Save ") + name, "mnuPrgSave", QKeySequence(QStringLiteral("Ctrl+S"))),
            &QAction::triggered, this, &ProgramEditor::saveProgram);
    connect(
        add(QStringLiteral("&Load Current Program"), "mnuPrgLoad", QKeySequence(QStringLiteral("Ctrl+O"))),
        &QAction::triggered, this, &ProgramEditor::loadProgram);
    connect(add(QStringLiteral("&Copy ") + name, "mnuPrgCopy", QKeySequence::Copy), &QAction::triggered, this,
            [this] { m_session.editBuffers().copyProgram(); });
    const bool clip = m.programClipboard.has_value();
    QAction* paste =
        add(QStringLiteral("&Paste ") + (clip ? nameToText(recordName(*m.programClipboard)) : QString()),
            "mnuPrgPaste", QKeySequence::Paste);
    // Without a program on the clipboard the Paste entry stays disabled and has no name.
    paste->setEnabled(clip);
    connect(paste, &QAction::triggered, this, [this] {
        m_session.browser().paste();
        enterEditMode();
    });
    menu->addSeparator();
    connect(add(QStringLiteral("Copy OSC 1"), "mnuCopyOsc1"), &QAction::triggered, this,
            [this] { copyOscillator(0); });
    connect(add(QStringLiteral("Copy OSC 2"), "mnuCopyOsc2"), &QAction::triggered, this,
            [this] { copyOscillator(1); });
    QMenu* pasteOsc = menu->addMenu(QStringLiteral("Paste Program OSC to"));
    pasteOsc->setObjectName(QStringLiteral("mnuPasteOsc"));
    // Enabled when program editing holds an oscillator, or the system clipboard's text parses as
    // one.
    pasteOsc->setEnabled(
        m_session.programEditing().oscillatorClipboard.has_value() ||
        parseOscillatorClipboard(QApplication::clipboard()->text().toStdString()).has_value());
    for (int o = 0; o < 2; ++o) {
        QAction* target = pasteOsc->addAction(QStringLiteral("OSC %1").arg(o + 1));
        target->setObjectName(QStringLiteral("mnuPasteOsc%1").arg(o + 1));
        connect(target, &QAction::triggered, this, [this, o] { pasteOscillator(o); });
    }
    menu->addSeparator();
    QAction* undo = add(QStringLiteral("&Undo"), "mnuPrgUndo", QKeySequence::Undo);
    undo->setEnabled(m_session.programEditing().canUndo());
    connect(undo, &QAction::triggered, this, [this] { m_session.programEditing().undo(); });
    QAction* redo = add(QStringLiteral("&Redo"), "mnuPrgRedo", QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    redo->setEnabled(m_session.programEditing().canRedo());
    connect(redo, &QAction::triggered, this, [this] { m_session.programEditing().redo(); });
    menu->addSeparator();
    connect(add(QStringLiteral("&Receive Current Program"), "mnuPrgReceive",
                QKeySequence(QStringLiteral("Ctrl+R"))),
            &QAction::triggered, this, [this] { m_session.transfers().requestCurrent(); });
    connect(
        add(QStringLiteral("&Transmit ") + name, "mnuPrgTransmit", QKeySequence(QStringLiteral("Ctrl+T"))),
        &QAction::triggered, this, [this] { m_session.transfers().sendCurrent(); });
    menu->addSeparator();
    // Exit only hides the window, as closing it does.
    connect(add(QStringLiteral("&Exit"), "mnuPrgExit"), &QAction::triggered, this, &QWidget::hide);
    return menu;
}

void ProgramEditor::copyOscillator(int oscillator) {
    // Also as text, so that another window or another run of the program can paste it.
    QApplication::clipboard()->setText(
        QString::fromStdString(m_session.programEditing().copyOscillator(oscillator)));
}

// Edit mode is entered again only when the paste reports success.
void ProgramEditor::pasteOscillator(int oscillator) {
    if (m_session.programEditing().pasteOscillator(oscillator,
                                                   QApplication::clipboard()->text().toStdString()))
        enterEditMode();
}

void ProgramEditor::saveProgram() {
    saveSingleItemFile(this, m_session);
}

// Edit mode is entered after the file dialog whether or not a file was opened.
void ProgramEditor::loadProgram() {
    openSingleItemFile(this, m_session);
    enterEditMode();
}

// The base class handles the change first. On activation, program editing is told, and a stale
// editor re-enters edit mode.
void ProgramEditor::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_session.programEditing().editorActivated();
        if (m_session.flags().editorStale)
            enterEditMode();
    }
}

void ProgramEditor::contextMenuEvent(QContextMenuEvent* event) {
    // The menu opens at the pointer; it deletes itself when closed.
    buildContextMenu()->popup(event->globalPos());
}

void ProgramEditor::closeEvent(QCloseEvent* event) {
    hide();
    // Ignoring the close keeps the dialog and its cached editors for the next time it is shown.
    event->ignore(); // made once, hidden when closed
}

} // namespace quillon
