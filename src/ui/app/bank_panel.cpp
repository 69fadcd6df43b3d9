// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/bank_panel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "presentation/item_summary.h"
#include "session/file_commands.h"
#include "ui/app/file_dialogs.h"
#include "ui/widgets/name_text.h"
#include "ui/widgets/popup_slider.h"

namespace quillon {

namespace {
namespace bank_panel_texts {
// Indexed by bank number 0 to 3; showMode puts these back on the bank buttons when it leaves
// sequencer mode.
const char* const kBankTips[4] = {"Bank A", "Bank B", "Bank C", "Bank D"};
const char* const kWriteTip = "Write Program to 01W";
const char* const kPlayModeTip = "Change Mode - From \"Edit Mode\"";
const char* const kInstrumentNumbers = "1 2 3 4 5 6 7 8";
// Shown as the tooltip of both lists and of every bank button while they are disabled in sequencer
// mode.
const char* const kChooseModeFirst = "Choose Programs or Combis first";
} // namespace bank_panel_texts

namespace colours {
// The current instrument's name is green and the other seven are cyan; showInstrumentColours picks
// between these two.
const char* const kCurrentInstrument = "color: #5ee37a;";
const char* const kOtherInstrument = "color: #62d6e8;";
// kEffectHeld colours an effect caption only while the mouse button is down on it; the ON and OFF
// badges carry their own background.
const char* const kEffectHeld = "color: #62d6e8;";
const char* const kEffectOn = "color: #102018; background: #5ee37a; border-radius: 3px; padding: 0 3px;";
const char* const kEffectOff = "color: #c8d0da; background: #4a5a6e; border-radius: 3px; padding: 0 3px;";
} // namespace colours

// The bank lists leave typed characters to the computer-keyboard player: a digit must play a note, not
// jump to the entry whose name starts with it (which would select it on the instrument).
class BankList : public QListWidget {
public:
    using QListWidget::QListWidget;
    void keyboardSearch(const QString&) override {}
};

// A file dropped on the window is only ever read: the drop is taken as a copy, so that a file manager never
// deletes the source as it would after a move.
bool acceptAsCopy(QDropEvent* event) {
    // When the source cannot offer a copy the event is left unaccepted, so Qt refuses the drag or
    // drop.
    if (!(event->possibleActions() & Qt::CopyAction))
        return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

// If that family is not installed, the TypeWriter style hint lets Qt fall back to some fixed-pitch
// font, so summary columns still line up.
QFont monospace() {
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

// The label belongs to parent and is deleted with it; the object name is the only way
// captionPopupMenu-style lookups and tests can find it.
QLabel* summaryLabel(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFont(monospace());
    return l;
}
} // namespace

// Every widget is created with this panel, or a frame inside it, as parent, so Qt deletes them all
// with the panel.
BankPanel::BankPanel(SessionEvents& events, QWidget* parent)
    : QFrame(parent), m_events(events), m_session(events.session()), m_bankLabel(new QLabel(this)),
      m_programList(makeList("ProgList")), m_combiList(makeList("CombList")), m_name(new QLineEdit(this)),
      m_write(new QPushButton(QStringLiteral("Write"), this)),
      m_edit(new QPushButton(QStringLiteral("Edit"), this)),
      m_playMode(new QPushButton(QStringLiteral("Play"), this)), m_display(new QFrame(this)),
      m_oscMode(summaryLabel(QStringLiteral("QXQ(0)"), this)),
      m_osc1(summaryLabel(QStringLiteral("YTY(100)"), this)),
      m_osc2(summaryLabel(QStringLiteral("YTV(100)"), this)), m_slider(new PopupSlider(this)),
      m_instruments(new QFrame(this)) {
    setObjectName(QStringLiteral("SSPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#SSPanel { background: #f3f1ec; border-radius: 6px; }"
                                 "#TileB { background: #26364a; border-radius: 6px; }"
                                 "#TileB QLabel { color: #e8edf3; }"
                                 "#BnkLab { font-size: 16pt; font-weight: bold; color: #26364a; }"));

    auto* buttons = new QHBoxLayout;
    // Four buttons, A to D, for banks 0 to 3. NoFocus keeps a click from taking keyboard focus
    // away from the widget that holds it.
    for (int b = 0; b < 4; ++b) {
        auto* button = new QPushButton(QString(QChar('A' + b)), this);
        button->setObjectName(QStringLiteral("BankCom(%1)").arg(b));
        button->setToolTip(QString::fromLatin1(bank_panel_texts::kBankTips[b]));
        button->setFixedWidth(44);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, b] { m_session.browser().chooseBank(b); });
        // Kept so showMode can enable the buttons and showBank can mark the current one.
        m_bankButtons[static_cast<std::size_t>(b)] = button;
        buttons->addWidget(button);
    }
    m_bankLabel->setObjectName(QStringLiteral("BnkLab"));
    m_bankLabel->setMinimumWidth(90);
    buttons->addSpacing(12);
    buttons->addWidget(m_bankLabel);
    buttons->addStretch();
    m_name->setObjectName(QStringLiteral("scnam"));
    makeNameBox(m_name, 10, [this] { return nameToText(m_session.browser().nameBox()); });
    m_name->setFont(monospace());
    // Fixed to the width of eleven "M" glyphs plus 12 pixels, so the box does not resize as names
    // of different letters are shown.
    m_name->setFixedWidth(m_name->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMMM")) + 12);
    m_write->setObjectName(QStringLiteral("WriComC"));
    m_write->setToolTip(QString::fromLatin1(bank_panel_texts::kWriteTip));
    connect(m_write, &QPushButton::clicked, this, &BankPanel::writeRequested);
    m_edit->setObjectName(QStringLiteral("EditA"));
    connect(m_edit, &QPushButton::clicked, this, &BankPanel::editorRequested);
    m_playMode->setObjectName(QStringLiteral("playMode"));
    m_playMode->setToolTip(QString::fromLatin1(bank_panel_texts::kPlayModeTip));
    buttons->addWidget(m_name);
    buttons->addWidget(m_write);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_playMode);

    // The display: a summary of the current program, or the eight instruments of a combination.
    m_display->setObjectName(QStringLiteral("TileB"));
    auto* display = new QGridLayout(m_display);
    display->addWidget(m_oscMode, 0, 0);
    display->addWidget(m_osc1, 1, 0);
    display->addWidget(m_osc2, 2, 0);
    // Three effect captions fill column 2; only the first two get an ON/OFF badge in column 1,
    // matching showEffects, which writes badges for indices 0 and 1 only. Every one goes through
    // eventFilter for its clicks.
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m_fx[k] = summaryLabel(QStringLiteral("FXLab(%1)").arg(i), m_display);
        m_fx[k]->setCursor(Qt::PointingHandCursor);
        m_fx[k]->installEventFilter(this);
        display->addWidget(m_fx[k], i, 2);
        if (i < 2) {
            m_fxOn[k] = summaryLabel(QStringLiteral("FXLabI(%1)").arg(i), m_display);
            m_fxOn[k]->setCursor(Qt::PointingHandCursor);
            m_fxOn[k]->installEventFilter(this);
            display->addWidget(m_fxOn[k], i, 1);
        }
    }
    display->setColumnStretch(0, 2);
    display->setColumnStretch(2, 1);
    m_instruments->setObjectName(QStringLiteral("CombiPan"));
    auto* ins = new QGridLayout(m_instruments);
    ins->setContentsMargins(0, 0, 0, 0);
    ins->setVerticalSpacing(1);
    auto* numbers = new QLabel(QString::fromLatin1(bank_panel_texts::kInstrumentNumbers), m_instruments);
    numbers->hide(); // each row carries its number
    // Eight instrument rows in two blocks of four columns each: row i % 4, base column (i / 4) *
    // 4. For i = 5 that is row 1, columns 4 to 7.
    for (int i = 0; i < 8; ++i) {
        auto* number = summaryLabel(QString(), m_instruments);
        number->setText(QString::number(i + 1));
        const auto k = static_cast<std::size_t>(i);
        m_insName[k] = summaryLabel(QStringLiteral("InsNam(%1)").arg(i), m_instruments);
        m_insVol[k] = summaryLabel(QStringLiteral("InsVol(%1)").arg(i), m_instruments);
        m_insPan[k] = summaryLabel(QStringLiteral("InsPan(%1)").arg(i), m_instruments);
        ins->addWidget(number, i % 4, (i / 4) * 4);
        ins->addWidget(m_insName[k], i % 4, (i / 4) * 4 + 1);
        ins->addWidget(m_insVol[k], i % 4, (i / 4) * 4 + 2);
        ins->addWidget(m_insPan[k], i % 4, (i / 4) * 4 + 3);
        // Name labels accept dropped entries and files; name, volume and pan labels all pass their
        // clicks to eventFilter, which hands them to instrumentClicked.
        makeDropTarget(m_insName[k]);
        for (QLabel* l : {m_insName[k], m_insVol[k], m_insPan[k]}) {
            l->setCursor(Qt::PointingHandCursor);
            l->installEventFilter(this);
        }
    }
    // Columns 3 and 7 hold the pans of each block; they take the spare width, so the name and
    // volume columns stay packed to the left.
    ins->setColumnStretch(3, 1);
    ins->setColumnStretch(7, 1);
    ins->setHorizontalSpacing(12);
    // Minimum widths come from sample strings, so the columns keep their place while values of
    // different lengths are shown.
    for (std::size_t i = 0; i < 8; ++i) {
        const QFontMetrics metrics = m_insName[i]->fontMetrics();
        m_insName[i]->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral(" A:00  MMMMMMMMMM")));
        m_insVol[i]->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("1277")));
        m_insVol[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_insPan[i]->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("C DD")));
    }
    // The instrument frame occupies the same cells as the three oscillator labels; showMode shows
    // one or the other, never both.
    display->addWidget(m_instruments, 0, 0, 3, 1);
    m_instruments->hide();
    // The display also needs the filter for its own mouse release, which opens the front panel in
    // program mode.
    makeDropTarget(m_display);
    m_display->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_display);
    layout->addWidget(m_programList, 1);
    layout->addWidget(m_combiList, 1);
    // The combination list starts hidden; showMode swaps the two lists when the mode changes.
    m_combiList->hide();

    // textEdited fires only for typing, not for setText, so showCurrentItem refreshing the box
    // does not write the name back into the browser.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_session.browser().setNameBox(textToName(text)); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { m_write->setFocus(); });
    connect(m_playMode, &QPushButton::clicked, this, [this] { m_session.browser().backToPlayMode(); });
    connect(&m_events, &SessionEvents::modeSwitched, this, &BankPanel::showMode);
    connect(&m_events, &SessionEvents::bankShownChanged, this, &BankPanel::showBank);
    // m_filling stops the row change from reaching currentRowChanged, which would otherwise call
    // chooseEntry again for an entry chosen elsewhere.
    connect(&m_events, &SessionEvents::entryWasChosen, this, [this](int number) {
        QListWidget* list = shownList();
        if (list->currentRow() != number) {
            m_filling = true;
            list->setCurrentRow(number);
            m_filling = false;
        }
        showLabel();
    });
    connect(&m_events, &SessionEvents::programBufferReceived, this, &BankPanel::showCurrentItem);
    connect(&m_events, &SessionEvents::combiBufferReceived, this, &BankPanel::showCurrentItem);
    connect(&m_events, &SessionEvents::programWasEdited, this, &BankPanel::showCurrentItem);
    connect(&m_events, &SessionEvents::combiWasEdited, this, &BankPanel::showCurrentItem);
    connect(&m_events, &SessionEvents::instrumentSelectionWasChanged, this, [this] {
        if (m_session.model().mode == Mode::Combi)
            showInstrumentColours();
    });
    // Both lists' contents may be stale after a replacement, but only the shown list is refilled
    // here; the other is filled when showMode switches to it.
    connect(&m_events, &SessionEvents::banksReplaced, this, [this] {
        fillList();
        showCurrentItem();
    });
}

QListWidget* BankPanel::makeList(const char* name) {
    auto* list = new BankList(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setFont(monospace());
    // Entries run down the columns, as many columns as the width allows.
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    // With uniform item sizes the view measures one entry instead of every entry, which matters
    // when the whole bank is refilled.
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Entries can only be dragged out, onto the display or an instrument name; drops onto the list
    // are handled by eventFilter instead.
    list->setDragEnabled(true);
    list->setDragDropMode(QAbstractItemView::DragOnly);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    makeDropTarget(list);
    // Row is -1 while the list is cleared; that case and every row set during fillList are
    // ignored.
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0)
            m_session.browser().chooseEntry(row);
    });
    // m_rowBeforeRightPress is recorded in eventFilter on a right press. With row 3 current and a
    // right click on row 7, it holds 3 and row is 7, so the click chose a new entry. It is reset
    // at once, so a menu opened without a press is never taken for one.
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
        const int row = list->currentRow();
        const bool chosenByThisClick = m_rowBeforeRightPress != kNoRightPress && row != m_rowBeforeRightPress;
        m_rowBeforeRightPress = kNoRightPress;
        if (row < 0)
            return;
        QMenu* menu = buildPopupMenu();
        if (chosenByThisClick) {
            // The right button chose another entry: the instrument has only been asked for it, and the edit
            // buffer still holds the one before. The menu names the entry clicked, and the item itself
            // once it arrives.
            captionPopupMenu(menu, m_session.browser().browserMenuFor(row));
            // The menu deletes itself on close; the QPointer turns null then, so a buffer arriving
            // afterwards leaves the captions alone. Connections made with the menu as context also
            // end with it.
            const QPointer<QMenu> open(menu);
            const auto arrived = [this, open] {
                if (open)
                    captionPopupMenu(open, m_session.browser().browserMenu());
            };
            // Both signals are connected because the entry may be a program or a combination,
            // depending on the mode.
            for (auto received : {&SessionEvents::programBufferReceived, &SessionEvents::combiBufferReceived})
                connect(&m_events, received, menu, arrived);
        }
        // popup does not block, which is why the captions can change while the menu is showing.
        menu->popup(list->viewport()->mapToGlobal(at));
    });
    return list;
}

// Item views receive drag and mouse events on their viewport rather than on the view itself, so
// the viewport is made a drop target and filtered too.
void BankPanel::makeDropTarget(QWidget* w) {
    w->setAcceptDrops(true);
    w->installEventFilter(this);
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        view->viewport()->setAcceptDrops(true);
        view->viewport()->installEventFilter(this);
    }
}

// Any mode other than Combi, sequencer included, yields the program list.
QListWidget* BankPanel::shownList() {
    return m_session.model().mode == Mode::Combi ? m_combiList : m_programList;
}

// Actions are found by the object names given in buildPopupMenu; a name with no action is skipped,
// and the Compare entry keeps its caption.
void BankPanel::captionPopupMenu(QMenu* menu, const BrowserMenu& captions) {
    const std::pair<const char*, const std::string*> items[] = {
        {"popCopy", &captions.copy}, {"popPaste", &captions.paste}, {"popPasteWrite", &captions.pasteWrite},
        {"popEdit", &captions.edit}, {"popNew", &captions.newItem}, {"popSave", &captions.save},
        {"popLoad", &captions.load}, {"popWrite", &captions.write}};
    for (const auto& [name, caption] : items)
        if (auto* a = menu->findChild<QAction*>(QString::fromLatin1(name)))
            a->setText(nameToText(*caption));
}

// Captions are taken from the browser at the moment the menu opens; the two paste entries are
// disabled unless pasteEnabled is set.
QMenu* BankPanel::buildPopupMenu() {
    const BrowserMenu captions = m_session.browser().browserMenu();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("BankPopup"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto add = [menu](const std::string& caption, const char* name, bool enabled) {
        QAction* a = menu->addAction(nameToText(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(enabled);
        return a;
    };
    connect(add(captions.copy, "popCopy", true), &QAction::triggered, this,
            [this] { m_session.browser().copyCurrent(); });
    connect(add(captions.paste, "popPaste", captions.pasteEnabled), &QAction::triggered, this,
            [this] { m_session.browser().paste(); });
    connect(add(captions.pasteWrite, "popPasteWrite", captions.pasteEnabled), &QAction::triggered, this,
            [this] { m_session.browser().pasteAndWrite(); });
    menu->addSeparator();
    connect(add(captions.edit, "popEdit", true), &QAction::triggered, this,
            [this] { m_session.browser().editSelected(); });
    connect(add(captions.newItem, "popNew", true), &QAction::triggered, this,
            [this] { m_session.browser().newItem(); });
    menu->addSeparator();
    connect(add(captions.save, "popSave", true), &QAction::triggered, this,
            [this] { saveSingleItemFile(this, m_session); });
    connect(add(captions.load, "popLoad", true), &QAction::triggered, this,
            [this] { openSingleItemFile(this, m_session); });
    connect(add(captions.write, "popWrite", true), &QAction::triggered, this, &BankPanel::writeRequested);
    menu->addSeparator();
    connect(add("Compare...", "popCompare", true), &QAction::triggered, this, &BankPanel::compareRequested);
    return menu;
}

// Drum-kit mode hides the whole panel. With changed false the mode is the same one again, and only
// visibility and enabled state are refreshed, not the list.
void BankPanel::showMode(Mode mode, bool changed) {
    if (mode == Mode::DrumKit) {
        hide();
        return;
    }
    show();
    // In sequencer mode the instrument plays the song's sixteen channels: there is no current item to name,
    // write, edit or play, and the label takes their room.
    const bool sequencer = mode == Mode::Sequencer;
    for (QWidget* w : std::initializer_list<QWidget*>{m_name, m_write, m_edit, m_playMode})
        w->setVisible(!sequencer);
    // Nor does choosing a bank or an entry do anything there: they rest, greyed, until a mode button.
    const QString resting = sequencer ? QString::fromLatin1(bank_panel_texts::kChooseModeFirst) : QString();
    for (QListWidget* list : {m_programList, m_combiList}) {
        list->setEnabled(!sequencer);
        list->setToolTip(resting);
    }
    for (int b = 0; b < 4; ++b) {
        QPushButton* button = m_bankButtons[static_cast<std::size_t>(b)];
        button->setEnabled(!sequencer);
        button->setToolTip(sequencer ? resting : QString::fromLatin1(bank_panel_texts::kBankTips[b]));
    }
    if (sequencer) {
        // The lists stay as they were; the label says whose the instrument is now.
        showLabel();
        return;
    }
    // Same mode as before: the shown list and the display already hold the right contents.
    if (!changed)
        return;
    const bool combi = mode == Mode::Combi;
    m_programList->setVisible(!combi);
    m_combiList->setVisible(combi);
    for (QLabel* l : {m_oscMode, m_osc1, m_osc2})
        l->setVisible(!combi);
    m_instruments->setVisible(combi);
    // The labels are cleared so values from the old mode never show under the new one; showBank
    // then refills them through fillList and showCurrentItem.
    m_bankLabel->clear();
    m_name->clear();
    for (QLabel* l : m_fx)
        l->clear();
    for (QLabel* l : m_fxOn)
        l->clear();
    showBank(m_session.browser().currentBank());
}

// Only the button whose index equals bank is styled; a bank outside 0 to 3 leaves all four plain.
void BankPanel::showBank(int bank) {
    for (int b = 0; b < 4; ++b) {
        QPushButton* button = m_bankButtons[static_cast<std::size_t>(b)];
        button->setStyleSheet(b == bank ? QStringLiteral("color: #1d5fbf; font-weight: bold;") : QString());
    }
    fillList();
}

// m_filling makes the setCurrentRow below select the entry without calling chooseEntry; updates
// stay off while the list is rebuilt, so it is painted once rather than once per entry.
void BankPanel::fillList() {
    QListWidget* list = shownList();
    m_filling = true;
    list->setUpdatesEnabled(false);
    list->clear();
    for (const std::string& line :
         bankListLines(m_session.browser().bankNames(m_session.browser().currentBank())))
        list->addItem(nameToText(line));
    list->setCurrentRow(m_session.browser().currentNumber());
    list->setUpdatesEnabled(true);
    m_filling = false;
    showCurrentItem();
}

void BankPanel::showLabel() {
    m_bankLabel->setText(QString::fromStdString(m_session.browser().bankLabel()));
}

// The name box is not overwritten while it has focus, so text being typed stays. In modes other
// than Combi or Program, only the name box and the bank label are refreshed.
void BankPanel::showCurrentItem() {
    const DataModel& m = m_session.model();
    const NameTables& t = m_session.tables();
    if (!m_name->hasFocus())
        m_name->setText(nameForBox(m_session.browser().nameBox()));
    if (m.mode == Mode::Combi) {
        for (int i = 0; i < 8; ++i) {
            const TimbreSummary s = timbreSummary(m.currentCombi, i, m.programs, m.combiBank, t);
            const auto k = static_cast<std::size_t>(i);
            m_insName[k]->setText(nameToText(s.program));
            m_insVol[k]->setText(QString::number(s.volume));
            m_insPan[k]->setText(QString::fromStdString(s.pan));
        }
        showInstrumentColours();
        EffectsBlock fx;
        // The effects block is copied out of the current combination at its fixed offset, so
        // showEffects takes the same type for programs and combinations.
        std::copy_n(m.currentCombi.begin() + kCombiEffectsOffset, kEffectsSize, fx.begin());
        showEffects(fx);
    } else if (m.mode == Mode::Program) {
        const ProgramSummary s = programSummary(m.currentProgram, t);
        m_oscMode->setText(QString::fromStdString(s.oscillatorMode));
        m_osc1->setText(QStringLiteral("OSC 1 %1  Lev %2  Pan %3")
                            .arg(QString::fromStdString(s.osc1), QString::fromStdString(s.level1),
                                 QString::fromStdString(s.pan1)));
        m_osc2->setText(QStringLiteral("OSC 2 %1  Lev %2  Pan %3")
                            .arg(QString::fromStdString(s.osc2), QString::fromStdString(s.level2),
                                 QString::fromStdString(s.pan2)));
        // The second oscillator's line is greyed when the program does not use it, but its text is
        // still shown.
        m_osc2->setEnabled(s.osc2Used);
        EffectsBlock fx;
        std::copy_n(m.currentProgram.begin() + kProgramEffectsOffset, kEffectsSize, fx.begin());
        showEffects(fx);
    }
    showLabel();
}

// names[2] is shown without a prefix, and only the first two effects have an ON/OFF badge, whose
// colours follow the switch.
void BankPanel::showEffects(const EffectsBlock& fx) {
    const auto names = effectSummary(fx, m_session.tables());
    const auto on = effectSwitches(fx);
    m_fx[0]->setText(QStringLiteral("FX 1 ") + QString::fromStdString(names[0]));
    m_fx[1]->setText(QStringLiteral("FX 2 ") + QString::fromStdString(names[1]));
    m_fx[2]->setText(QString::fromStdString(names[2]));
    for (std::size_t i = 0; i < 2; ++i) {
        m_fxOn[i]->setText(on[i] ? QStringLiteral("ON") : QStringLiteral("OFF"));
        m_fxOn[i]->setStyleSheet(QString::fromLatin1(on[i] ? colours::kEffectOn : colours::kEffectOff));
    }
}

// Called whenever the selected instrument may have changed, so exactly one name is green.
void BankPanel::showInstrumentColours() {
    for (int i = 0; i < 8; ++i)
        m_insName[static_cast<std::size_t>(i)]->setStyleSheet(
            QString::fromLatin1(i == m_session.browser().currentInstrument() ? colours::kCurrentInstrument
                                                                             : colours::kOtherInstrument));
}

// Clicks count only in combination mode. A name selects that instrument and asks for the
// instrument selector; volume opens a slider from 0 to 127; pan opens one only when working
// off-line.
void BankPanel::instrumentClicked(int i, QLabel* label) {
    const auto k = static_cast<std::size_t>(i);
    const DataModel& m = m_session.model();
    if (m.mode != Mode::Combi)
        return;
    const TimbreSummary s = timbreSummary(m.currentCombi, i, m.programs, m.combiBank, m_session.tables());
    if (label == m_insName[k]) {
        m_session.browser().selectInstrument(i);
        showInstrumentColours();
        emit instrumentSelectorRequested(i);
    } else if (label == m_insVol[k]) {
        m_slider->open(label, 0, 127, s.volume, [this, i](int v) {
            m_session.combiEditing().editTimbreField(i, TimbreField::Volume, v);
        });
    } else if (label == m_insPan[k] && m_session.flags().offline) {
        // The stored pan byte is clamped to 15 so the slider opens inside its range: a stored 20
        // opens at 15.
        m_slider->open(
            label, 0, 15, std::min<int>(timbreByte(m.currentCombi, i, TimbreField::Pan), 15),
            [this, i](int v) { m_session.combiEditing().editTimbreField(i, TimbreField::Pan, v); });
    }
}

// The dropped file goes into the given bank; the status line changes only when the load produced a
// message.
void BankPanel::loadFile(const QString& path, int bank) {
    const FileResult result = m_session.files().dropFile(path.toStdString(), bank);
    if (!result.status.empty())
        m_session.setStatus(result.status);
}

// Drags and drops come first, then the right-press record, then effect captions, instrument labels
// and the display; each handled case returns true so Qt's own handling does not run.
bool BankPanel::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // URLs, text and entries dragged from a Qt item view are accepted, always as a copy; any
        // other drag falls through to the default handling.
        if ((drag->mimeData()->hasUrls() || drag->mimeData()->hasText() ||
             drag->mimeData()->hasFormat(QStringLiteral("application/x-qabstractitemmodeldatalist"))) &&
            acceptAsCopy(drag))
            return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* data = drop->mimeData();
        // Only the first URL, and only a local file, is loaded, into the bank shown now; any other
        // URLs are ignored.
        if (data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile()) {
            loadFile(data->urls().first().toLocalFile(), m_session.browser().currentBank());
        } else if (widget && !(widget == m_programList || widget == m_combiList ||
                               widget == m_programList->viewport() || widget == m_combiList->viewport())) {
            // An entry dropped on the display or an instrument: edit the item it names.
            QListWidget* list = shownList();
            if (drop->source() == list && list->currentItem())
                m_session.browser().editSelected();
        }
        // The drop is accepted and consumed in every case, so the list's own drop handling never
        // runs.
        acceptAsCopy(drop);
        return true;
    }
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    // Taken before the list handles the press, since that press may move the current row; the
    // context-menu handler compares against it.
    if (press && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
        (watched == m_programList->viewport() || watched == m_combiList->viewport()))
        m_rowBeforeRightPress = shownList()->currentRow(); // the press may choose another entry
    auto* label = qobject_cast<QLabel*>(watched);
    const bool effectLabel = label && (std::find(m_fx.begin(), m_fx.end(), label) != m_fx.end() ||
                                       std::find(m_fxOn.begin(), m_fxOn.end(), label) != m_fxOn.end());
    // Effect labels consume both press and release, so neither reaches the display's front-panel
    // handling.
    if (effectLabel && (press || release)) {
        // The caption turns cyan while the button is held; the release opens the effects editor.
        if (std::find(m_fx.begin(), m_fx.end(), label) != m_fx.end())
            label->setStyleSheet(press ? QString::fromLatin1(colours::kEffectHeld) : QString());
        // Only a left release opens the effects editor; a right release just restores the caption
        // colour.
        if (release && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            emit effectsRequested();
        return true;
    }
    // The owning instrument is found by matching the label against its three labels in each of the
    // eight rows.
    if (release && label && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        for (int i = 0; i < 8; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (label == m_insName[k] || label == m_insVol[k] || label == m_insPan[k]) {
                instrumentClicked(i, label);
                return true;
            }
        }
    // A release on the display opens the front panel only in program mode; in combination mode the
    // instrument labels have already taken their clicks above.
    if (watched == m_display && release && m_session.model().mode == Mode::Program) {
        emit frontPanelRequested();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace quillon
