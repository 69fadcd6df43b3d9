// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/drums/drum_kit_editor.h"

#include <QCloseEvent>
#include <QDataStream>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QVBoxLayout>

#include "ui/app/file_dialogs.h"
#include "ui/drums/drum_gang_window.h"
#include "ui/drums/drum_sound_selector.h"
#include "ui/sequencer/export_commands.h"

namespace quillon {

namespace {
namespace drum_kit_editor_texts {
// Window caption, the bank hint shown under the strips, and the caption of the pop-up's librarian
// item.
const char* const kCaption = "Drum Kit Edit";
const char* const kBankNote = "To edit Drum Kits A1 and A2 - switch to Bank A       To edit Drum Kits B1 and "
                              "B2 - switch to Bank B";
const char* const kPasteToLibrarian = "Paste To Librarian";
} // namespace drum_kit_editor_texts

// Six strips show six consecutive drums, starting at the scroll bar's value. The scroll bar's page
// step is set to the same count.
constexpr int kStripCount = 6;
// The three arrays are indexed together by k: field, short caption over the slider, and the name
// used for the value control. refreshStrips lists the texts in this same order.
constexpr DrumField kStripFields[6] = {DrumField::Pan,   DrumField::Tune,  DrumField::Level,
                                       DrumField::Decay, DrumField::SendD, DrumField::SendC};
constexpr const char* kStripCaptions[6] = {"Pan", "Tune", "Lev", "Dec", "D", "C"};
constexpr const char* kStripNames[6] = {"Pan", "Tune", "Level", "Decay", "Send D", "Send C"};

// Grid columns after the drum number (the row header).
enum Column { kSound, kKey, kTune, kLevel, kDecay, kPan, kGroup, kSendC, kSendD, kAudition, kColumns };

// Only the tune, level, decay and pan columns open the gang window. Every other column gives
// nullopt, so a double click there falls through to the sound selector or does nothing.
std::optional<GangParameter> gangFor(int column) {
    switch (column) {
    case kTune:
        return GangParameter::Tune;
    case kLevel:
        return GangParameter::Level;
    case kDecay:
        return GangParameter::Decay;
    case kPan:
        return GangParameter::Pan;
    default:
        return std::nullopt;
    }
}

// The grid gives a drum away when it is dragged by its sound or key: the drum sound library takes it.
class DrumGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

protected:
    QStringList mimeTypes() const override { return {QString::fromLatin1(DrumKitEditor::kDrumMimeType)}; }
    // The payload is the current row as a qint32, taken from the grid's current cell rather than
    // the passed items. Returning null when no row is current or the column lies past the key
    // column stops the drag from starting.
    QMimeData* mimeData(const QList<QTableWidgetItem*>&) const override {
        if (currentRow() < 0 || currentColumn() > kKey)
            return nullptr;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << qint32(currentRow());
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(DrumKitEditor::kDrumMimeType), bytes);
        return data;
    }
};

QString text(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

// The kit button lambdas use m_selector, which is created only further down. This works because
// those lambdas run only on later clicks.
DrumKitEditor::DrumKitEditor(SessionEvents& events, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(events.session()), m_drums(events.session().drumKits()),
      m_octaves(new QSlider(Qt::Horizontal, this)), m_octaveText(new QLabel(this)),
      m_list(new QListWidget(this)), m_views(new QStackedWidget(this)), m_stripView(new QWidget(this)),
      m_scroll(new QScrollBar(Qt::Horizontal, this)), m_grid(new DrumGrid(kDrumsPerKit, kColumns, this)) {
    setObjectName(QStringLiteral("DrumS"));
    setWindowTitle(QString::fromLatin1(drum_kit_editor_texts::kCaption));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);

    auto* top = new QHBoxLayout;
    // Two checkable, auto-exclusive buttons, one for each kit of the pair. refresh sets which one
    // is checked from kitInPair.
    for (int k = 0; k < 2; ++k) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("KitButton%1").arg(k + 1));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        m_kitButtons[static_cast<std::size_t>(k)] = b;
        top->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, k] {
            m_selector->hide(); // it chose for a drum of the kit shown until now
            m_drums.chooseKit(k);
        });
    }
    top->addSpacing(20);
    top->addWidget(new QLabel(QStringLiteral("Audition"), this));
    m_octaves->setObjectName(QStringLiteral("corV"));
    m_octaves->setRange(0, 2);
    m_octaves->setMaximumWidth(80);
    m_octaveText->setObjectName(QStringLiteral("corL"));
    top->addWidget(m_octaves);
    top->addWidget(m_octaveText);
    top->addStretch();
    layout->addLayout(top);
    // Audition octave setting, 0 to 2. refresh shows its text in m_octaveText.
    connect(m_octaves, &QSlider::valueChanged, this, [this](int v) { m_drums.setOctaves(v); });

    auto* middle = new QHBoxLayout;
    m_list->setObjectName(QStringLiteral("DrumNames"));
    m_list->setFixedWidth(170);
    middle->addWidget(m_list);
    // A click in the name list moves both views to that drum: it scrolls the strips and selects
    // the grid row.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = m_list->row(item);
        scrollTo(row);
        m_grid->selectRow(row);
    });

    // The strips.
    auto* stripLayout = new QVBoxLayout(m_stripView);
    auto* strips = new QHBoxLayout;
    for (int i = 0; i < kStripCount; ++i)
        strips->addWidget(buildStrip(i));
    stripLayout->addLayout(strips);
    m_scroll->setObjectName(QStringLiteral("HS"));
    // The range reaches the last drum, so near the end fewer than six drums remain. refreshStrips
    // hides the strips past the end.
    m_scroll->setRange(0, kDrumsPerKit - 1);
    m_scroll->setPageStep(kStripCount);
    stripLayout->addWidget(m_scroll);
    auto* note = new QLabel(QString::fromLatin1(drum_kit_editor_texts::kBankNote), this);
    note->setObjectName(QStringLiteral("BankNote"));
    stripLayout->addWidget(note);
    // Strips keep their index and show the drum at the scroll value plus that index, so every
    // scroll refills them.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this] { refreshStrips(); });
    m_views->addWidget(m_stripView);

    // The grid.
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("   Group/Voice"), QStringLiteral("Key"),
                                       QStringLiteral("Tune"), QStringLiteral("Level"),
                                       QStringLiteral("Decay"), QStringLiteral("Pan"), QStringLiteral("Exc"),
                                       QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("A")});
    QStringList numbers;
    for (int i = 0; i < kDrumsPerKit; ++i)
        numbers << QString::number(i);
    m_grid->setVerticalHeaderLabels(numbers);
    // Cells are never edited in place. Single clicks audition, double clicks open the gang window
    // or the sound selector.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setSectionResizeMode(kSound, QHeaderView::Stretch);
    for (int c = kKey; c < kColumns; ++c)
        m_grid->setColumnWidth(c, c == kAudition ? 28 : 48);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->setDragEnabled(true);
    m_grid->setDragDropMode(QAbstractItemView::DragOnly);
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == kAudition)
            m_drums.audition(row);
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (const auto parameter = gangFor(column))
            openGang(row, *parameter);
        else if (column == kSound)
            m_selector->openFor(row);
    });
    // rowAt gives -1 below the last row, and no menu opens there.
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int row = m_grid->rowAt(at.y());
        if (row >= 0)
            popupAt(row, m_grid->viewport()->mapToGlobal(at));
    });
    m_views->addWidget(m_grid);
    middle->addWidget(m_views, 1);
    layout->addLayout(middle, 1);

    m_selector = new DrumSoundSelector(m_session, this);
    m_gang = new DrumGangWindow(m_session, this);
    buildMenus(bar);
    // A single-shot three-second timer. When it fires, DrumKits is told that the instrument's kits
    // went unanswered.
    m_kitsAnswer.setSingleShot(true);
    m_kitsAnswer.setInterval(3000);
    connect(&m_kitsAnswer, &QTimer::timeout, this, [this] { m_drums.instrumentKitsUnanswered(); });
    m_drums.addObserver(this);
    resize(900, 560);
    refresh();
}

DrumKitEditor::~DrumKitEditor() {
    m_drums.removeObserver(this);
}

// Finds an action by object name. refreshEditItems relies on the names given in buildMenus.
QAction* DrumKitEditor::action(const QString& name) const {
    return findChild<QAction*>(name);
}

void DrumKitEditor::buildMenus(QMenuBar* bar) {
    // Each action is also added to the window with WidgetWithChildrenShortcut. Its shortcut then
    // works wherever focus sits inside the editor, and the object name lets action() find it.
    const auto item = [this](QMenu* menu, const char* name, const char* caption,
                             const QKeySequence& keys = {}) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    connect(item(file, "mnuLoadDrumKit", "&Load Drum Kit"), &QAction::triggered, this,
            [this] { openDrumKitsFile(this, m_session); });
    connect(item(file, "mnuSaveDrumKit", "&Save Drum Kit"), &QAction::triggered, this,
            [this] { saveDrumKitsFile(this, m_session); });
    connect(item(file, "mnuImport05W", "&Import 05W Kit"), &QAction::triggered, this,
            [this] { import05WKitFile(this, m_session); });
    file->addSeparator();
    connect(item(file, "mnuCubaseDrumMap", "Cubase Drum Map Editor"), &QAction::triggered, this,
            &DrumKitEditor::drumMapRequested);
    connect(item(file, "mnuCakewalkDrumMap", "Create Cakewalk INS Drum Map"), &QAction::triggered, this,
            [this] { createCakewalkDrumFile(this, m_session, m_drums.kit()); });
    file->addSeparator();
    connect(item(file, "mnuInitializeKit", "Initialize Kit"), &QAction::triggered, this,
            [this] { m_drums.initializeKit(); });
    file->addSeparator();
    connect(item(file, "mnuExitDrums", "E&xit"), &QAction::triggered, this, &QWidget::close);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    connect(item(edit, "mnuUndoDrum", "&Undo", QKeySequence::Undo), &QAction::triggered, this,
            [this] { m_drums.undo(); });
    QAction* redo = item(edit, "mnuRedoDrum", "&Redo", QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    // setShortcuts replaces the single shortcut given to item, so Redo answers to both key
    // sequences.
    redo->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    connect(redo, &QAction::triggered, this, [this] { m_drums.redo(); });
    edit->addSeparator();
    connect(item(edit, "mnuCopyKit", "&Copy Kit"), &QAction::triggered, this, [this] { m_drums.copyKit(); });
    connect(item(edit, "mnuPasteKit", "&Paste Kit"), &QAction::triggered, this,
            [this] { m_drums.pasteKit(); });
    connect(edit, &QMenu::aboutToShow, this, &DrumKitEditor::refreshEditItems);

    QMenu* midi = bar->addMenu(QStringLiteral("&Midi"));
    connect(item(midi, "mnuReceiveDrums", "Receive Drum Kits"), &QAction::triggered, this, [this] {
        // Receiving switches to the list view first, so the incoming kits show in the grid.
        showListView(true);
        m_drums.receive();
    });
    connect(item(midi, "mnuTransmitDrums", "Transmit Drum Kits"), &QAction::triggered, this, [this] {
        setCursor(Qt::WaitCursor);
        m_drums.transmit();
        unsetCursor();
    });

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    connect(item(view, "mnuList", "&List"), &QAction::triggered, this, [this] { showListView(true); });
    connect(item(view, "mnuControls", "&Controls"), &QAction::triggered, this,
            [this] { showListView(false); });

    QAction* library = bar->addAction(QStringLiteral("&Instrument Lib"));
    library->setObjectName(QStringLiteral("mnuInstrumentLib"));
    connect(library, &QAction::triggered, this, &DrumKitEditor::drumLibraryRequested);

    // Ctrl+W puts the drum of the grid's current row into the drum sound library, as the pop-up's item does.
    auto* pasteToLibrarian = new QAction(this);
    pasteToLibrarian->setObjectName(QStringLiteral("actPasteToLibrarian"));
    pasteToLibrarian->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    pasteToLibrarian->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(pasteToLibrarian);
    connect(pasteToLibrarian, &QAction::triggered, this, [this] {
        // Nothing is sent unless the library is open and the grid has a current row.
        if (drumLibraryOpen() && m_grid->currentRow() >= 0)
            emit pasteToLibrarianRequested(m_grid->currentRow());
    });
}

// Strip handlers hold the strip index, not a drum. Each one adds firstStripDrum() when it runs, so
// a strip edits whichever drum is scrolled into it.
QWidget* DrumKitEditor::buildStrip(int index) {
    DrumStrip& s = m_strips[static_cast<std::size_t>(index)];
    s.box = new QFrame(m_stripView);
    static_cast<QFrame*>(s.box)->setFrameShape(QFrame::StyledPanel);
    s.box->setObjectName(QStringLiteral("Strip%1").arg(index));
    s.box->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* grid = new QGridLayout(s.box);
    grid->setSpacing(2);
    s.number = new QLabel(s.box);
    s.number->setAlignment(Qt::AlignCenter);
    s.sound = new ClickLabel(QString(), s.box);
    s.sound->setObjectName(QStringLiteral("SoundName%1").arg(index));
    s.sound->setToolTip(QStringLiteral("Select Drum Sound"));
    s.key = new QLabel(s.box);
    s.key->setAlignment(Qt::AlignCenter);
    s.audition = new QPushButton(s.box);
    s.audition->setObjectName(QStringLiteral("Audition%1").arg(index));
    s.audition->setAutoDefault(false);
    s.group = new ClickLabel(QString(), s.box);
    s.group->setObjectName(QStringLiteral("Group%1").arg(index));
    grid->addWidget(s.number, 0, 0, 1, 6);
    grid->addWidget(s.sound, 1, 0, 1, 6);
    grid->addWidget(s.key, 2, 0, 1, 3);
    grid->addWidget(s.audition, 2, 3, 1, 3);
    grid->addWidget(s.group, 3, 0, 1, 6);
    for (int k = 0; k < 6; ++k) {
        const DrumField field = kStripFields[k];
        const FieldRange r = drumFieldRange(field);
        auto* caption = new QLabel(QString::fromLatin1(kStripCaptions[k]), s.box);
        caption->setAlignment(Qt::AlignCenter);
        auto* slider = new QSlider(Qt::Vertical, s.box);
        slider->setObjectName(
            QStringLiteral("Strip%1.%2").arg(index).arg(QString::fromLatin1(kStripCaptions[k])));
        slider->setRange(r.minimum, r.maximum);
        slider->setMinimumHeight(150);
        auto* value = new ValueControl(s.box);
        value->setAlignment(Qt::AlignCenter);
        value->setMinimumWidth(28);
        // The value control is tied to the slider. It formats values through the session's tables,
        // and beginGesture and endGesture on DrumKits are handed in as its pair of callbacks.
        bindToSlider(value, slider, QString::fromLatin1(kStripNames[k]),
                     [this, field](int v) { return text(drumFieldText(m_session.tables(), field, v)); },
                     {[this] { m_drums.beginGesture(); }, [this] { m_drums.endGesture(); }});
        s.sliders[static_cast<std::size_t>(k)] = slider;
        s.values[static_cast<std::size_t>(k)] = value;
        grid->addWidget(caption, 4, k);
        grid->addWidget(slider, 5, k, Qt::AlignHCenter);
        grid->addWidget(value, 6, k);
        // m_filling keeps refreshStrips' setValue calls from being written back as edits.
        connect(slider, &QSlider::valueChanged, this, [this, index, field](int v) {
            if (!m_filling)
                m_drums.edit(firstStripDrum() + index, field, v);
        });
    }
    connect(s.sound, &ClickLabel::clicked, this,
            [this, index] { m_selector->openFor(firstStripDrum() + index); });
    connect(s.group, &ClickLabel::clicked, this,
            [this, index, &s] { chooseGroup(firstStripDrum() + index, s.group->mapToGlobal(QPoint(0, 0))); });
    // The drum sounds while the button is held: press sends note on, release sends note off.
    connect(s.audition, &QPushButton::pressed, this,
            [this, index] { m_drums.noteOn(firstStripDrum() + index); });
    connect(s.audition, &QPushButton::released, this,
            [this, index] { m_drums.noteOff(firstStripDrum() + index); });
    connect(s.box, &QWidget::customContextMenuRequested, this, [this, index, &s](const QPoint& at) {
        popupAt(firstStripDrum() + index, s.box->mapToGlobal(at));
    });
    return s.box;
}

// DrumKits is activated before the first fill, so refresh reads its current state.
void DrumKitEditor::showEvent(QShowEvent* event) {
    m_drums.activate();
    refresh();
    QWidget::showEvent(event);
}

void DrumKitEditor::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}

void DrumKitEditor::changeEvent(QEvent* event) {
    // Activation arrives late on some platforms: a window already put away by a mode switch does nothing.
    if (event->type() == QEvent::ActivationChange && isVisible() && isActiveWindow() &&
        !m_selector->isVisible()) {
        // Another window (the song setup, a combination chosen in another bank) may have taken the
        // instrument out of drum kit mode or changed the bank pair meanwhile.
        m_drums.cameToFront();
        refresh();
    }
    QWidget::changeEvent(event);
}

// The view that has just become current is refilled, since refresh only fills the one shown.
void DrumKitEditor::showListView(bool list) {
    m_views->setCurrentWidget(list ? static_cast<QWidget*>(m_grid) : m_stripView);
    refresh();
}

bool DrumKitEditor::listView() const {
    return m_views->currentWidget() == m_grid;
}

// Out-of-range requests are clamped to the first or last drum.
void DrumKitEditor::scrollTo(int firstDrum) {
    m_scroll->setValue(std::clamp(firstDrum, 0, kDrumsPerKit - 1));
}

int DrumKitEditor::firstStripDrum() const {
    return m_scroll->value();
}

// For example, with the first strip at kDrumsPerKit - 2, only two strips show.
int DrumKitEditor::visibleStrips() const {
    return std::min(kStripCount, kDrumsPerKit - firstStripDrum());
}

// Fills the kit buttons, the octave control and the name list, then only the visible view, then
// the Edit menu items.
void DrumKitEditor::refresh() {
    m_filling = true;
    for (int k = 0; k < 2; ++k) {
        QPushButton* b = m_kitButtons[static_cast<std::size_t>(k)];
        b->setText(text(m_drums.kitButtonText(k)));
        b->setChecked(m_drums.kitInPair() == k);
        // Inline colours mark the checked kit of the pair; the other button gets its style
        // cleared.
        b->setStyleSheet(m_drums.kitInPair() == k ? QStringLiteral("color: white; background: #000080;")
                                                  : QString());
    }
    m_octaves->setValue(m_drums.octaves());
    m_octaveText->setText(text(m_drums.octaveText()));
    const auto lines = m_drums.drumList();
    // The list is rebuilt only when its length changes. Otherwise items are renamed in place,
    // which keeps the selection and scroll position.
    if (m_list->count() != static_cast<int>(lines.size())) {
        m_list->clear();
        for (const std::string& l : lines)
            m_list->addItem(text(l));
    } else {
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setText(text(lines[static_cast<std::size_t>(i)]));
    }
    m_filling = false;
    // m_filling is already clear here. refreshStrips sets it for itself, and the grid has no
    // handlers that store values.
    if (listView())
        refreshGrid();
    else
        refreshStrips();
    refreshEditItems();
}

// Kept up to date with every change, not only when the menu opens: a greyed action ignores its shortcut.
void DrumKitEditor::refreshEditItems() {
    action(QStringLiteral("mnuPasteKit"))->setEnabled(m_drums.canPasteKit());
    action(QStringLiteral("mnuUndoDrum"))->setEnabled(m_drums.canUndo());
    action(QStringLiteral("mnuRedoDrum"))->setEnabled(m_drums.canRedo());
}

void DrumKitEditor::refreshStrips() {
    m_filling = true;
    const int first = firstStripDrum();
    for (int i = 0; i < kStripCount; ++i) {
        DrumStrip& s = m_strips[static_cast<std::size_t>(i)];
        const int d = first + i;
        // Strips past the last drum are hidden and skipped.
        s.box->setVisible(d < kDrumsPerKit);
        if (d >= kDrumsPerKit)
            continue;
        const DrumKits::DrumTexts t = m_drums.texts(d);
        s.number->setText(text(t.number));
        s.sound->setText(text(t.sound));
        s.key->setText(text(t.key));
        const auto note = m_drums.auditionNote(d);
        // A drum with no audition note shows "--" and its button is disabled.
        s.audition->setText(note ? text(drumKeyText(*note)) : QStringLiteral("--"));
        s.audition->setEnabled(note.has_value());
        s.group->setText(text(t.group));
        // The same order as kStripFields, so shown[k] belongs to slider k.
        const std::string shown[6] = {t.pan, t.tune, t.level, t.decay, t.sendD, t.sendC};
        for (int k = 0; k < 6; ++k) {
            s.sliders[static_cast<std::size_t>(k)]->setValue(m_drums.value(d, kStripFields[k]));
            s.values[static_cast<std::size_t>(k)]->setText(text(shown[k]));
            s.values[static_cast<std::size_t>(k)]->rename(
                QStringLiteral("Drum %1 %2").arg(text(t.number), QString::fromLatin1(kStripNames[k])));
        }
    }
    m_filling = false;
}

// Cells are created on the first fill and reused after that. Every column but the sound is
// centred, and the last column holds a note symbol as its audition button.
void DrumKitEditor::refreshGrid() {
    for (int d = 0; d < kDrumsPerKit; ++d) {
        const DrumKits::DrumTexts t = m_drums.texts(d);
        const std::string cells[kColumns] = {t.sound, t.key,   t.tune,  t.level, t.decay,
                                             t.pan,   t.group, t.sendC, t.sendD, "\u266A"};
        for (int c = 0; c < kColumns; ++c) {
            QTableWidgetItem* item = m_grid->item(d, c);
            if (!item) {
                item = new QTableWidgetItem;
                if (c != kSound)
                    item->setTextAlignment(Qt::AlignCenter);
                m_grid->setItem(d, c, item);
            }
            item->setText(text(cells[c]));
        }
    }
}

void DrumKitEditor::popupAt(int position, const QPoint& where) {
    drumMenu(position)->popup(where);
}

// A new menu is built for each request and deleted on close. Paste is enabled only while the drum
// clipboard holds a value, and Exchange only while a drum has been copied.
QMenu* DrumKitEditor::drumMenu(int position) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("DrumPopup"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(text(m_drums.copyCaption(position)));
    copy->setObjectName(QStringLiteral("mnuCopyDrum"));
    connect(copy, &QAction::triggered, this, [this, position] { m_drums.copyDrum(position); });
    QAction* paste = menu->addAction(text(m_drums.pasteCaption()));
    paste->setObjectName(QStringLiteral("mnuPasteDrum"));
    paste->setEnabled(m_drums.drumClipboard().has_value());
    connect(paste, &QAction::triggered, this, [this, position] { m_drums.pasteDrum(position); });
    QAction* exchange = menu->addAction(text(m_drums.exchangeCaption(position)));
    exchange->setObjectName(QStringLiteral("mnuExchangeDrum"));
    exchange->setEnabled(m_drums.hasCopiedDrum());
    connect(exchange, &QAction::triggered, this, [this, position] { m_drums.exchangeDrum(position); });
    menu->addSeparator();
    QAction* library = menu->addAction(QString::fromLatin1(drum_kit_editor_texts::kPasteToLibrarian));
    library->setObjectName(QStringLiteral("mnuPasteToLibrarian"));
    // This item acts on the menu's position. The window-level Ctrl+W action from buildMenus acts
    // on the grid's current row instead.
    library->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    library->setEnabled(drumLibraryOpen());
    connect(library, &QAction::triggered, this,
            [this, position] { emit pasteToLibrarianRequested(position); });
    return menu;
}

// Offers groups 0 to 9 with the drum's current group checked. Choosing one stores it through the
// same edit path the sliders use.
void DrumKitEditor::chooseGroup(int position, const QPoint& where) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("GroupPopup"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const int current = m_drums.value(position, DrumField::Group);
    for (int g = 0; g <= 9; ++g) {
        QAction* a = menu->addAction(text(drumGroupText(g)));
        a->setCheckable(true);
        a->setChecked(g == current);
        connect(a, &QAction::triggered, this,
                [this, position, g] { m_drums.edit(position, DrumField::Group, g); });
    }
    menu->popup(where);
}

// exec is modal: it returns only once the gang window closes, after DrumKits has been set to this
// drum and parameter.
void DrumKitEditor::openGang(int position, GangParameter parameter) {
    m_drums.openGang(position, parameter);
    m_gang->exec();
}

} // namespace quillon
