// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sequencer/drum_map_editor.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QToolBar>

#include "ui/app/file_dialogs.h"
#include "ui/widgets/message_box.h"

namespace quillon {

namespace {

namespace drum_map_editor_texts {
const char* const kCaption = "Cubase Drum Map Editor";
const char* const kSaveTitle = "Create Cubase Drum Map File";
const char* const kLoadTitle = "Load Cubase Drum Map File";
const char* const kFilter = "Cubase Drum Map (*.drm)|*.drm|";
const char* const kPortLabel = "(Depends on Cub Midi Setup)";
const char* const kReplaceEdits =
    "Build the drum map anew from %1?\r\nThe changes made to this map are lost.";
} // namespace drum_map_editor_texts

constexpr std::array<const char*, kDrumMapColumnCount> kHeaders{
    "",    "M",      "Sound", "Q",    "I-N",  "Len",  "O-N",   "Inst",
    "Chn", "Output", "Lev1",  "Lev2", "Lev3", "Lev4", "Delay", ""};
// Column widths in twips (15 to a pixel); the hidden columns have none.
constexpr std::array<int, kDrumMapColumnCount> kWidths{360, 240,  2000, 360, 500, 500, 500, 0,
                                                       500, 1200, 500,  500, 500, 500, 0,   0};
constexpr std::array<const char*, 4> kKits{"D-KIT A1", "D-KIT A2", "D-KIT B1", "D-KIT B2"};

DrumMapColumn columnOf(const QModelIndex& index) {
    return static_cast<DrumMapColumn>(index.column());
}

bool isLevel(DrumMapColumn c) {
    return c == DrumMapColumn::Level1 || c == DrumMapColumn::Level2 || c == DrumMapColumn::Level3 ||
           c == DrumMapColumn::Level4;
}

int levelOf(DrumMapColumn c) {
    return static_cast<int>(c) - static_cast<int>(DrumMapColumn::Level1) + 1;
}

// The edit box over a "Sound" or level cell: every change reaches the map at once; a level above 127 or
// below 0 puts 127 or 0 in the box, which is taken in turn.
class CellEditor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* box = new QLineEdit(parent);
        box->setObjectName(QStringLiteral("Text1"));
        auto* model = const_cast<QAbstractItemModel*>(index.model());
        const QPersistentModelIndex cell(index);
        const bool level = isLevel(columnOf(index));
        connect(box, &QLineEdit::textChanged, box, [box, model, cell, level](const QString& text) {
            if (!level) {
                model->setData(cell, text, Qt::EditRole);
                return;
            }
            bool number = false;
            const int value = text.trimmed().toInt(&number);
            if (!number)
                return;
            if (value > 127)
                box->setText(QStringLiteral("127"));
            else if (value < 0)
                box->setText(QStringLiteral("0"));
            else
                model->setData(cell, value, Qt::EditRole);
        });
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QLineEdit*>(editor);
        // Filled once when it opens: the map changes with every key, and the box keeps what was typed.
        if (box->property("filled").toBool())
            return;
        box->setProperty("filled", true);
        const QSignalBlocker quiet(box);
        box->setText(index.data(Qt::EditRole).toString());
        box->selectAll();
    }
    // Every change was taken as it was typed.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
};

} // namespace

int DrumMapTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_exports.drumMap() ? 0 : m_exports.drumMap()->rowCount();
}

int DrumMapTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kDrumMapColumnCount;
}

QVariant DrumMapTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_exports.drumMap())
        return {};
    const DrumMapColumn column = columnOf(index);
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const std::string text = m_exports.drumMap()->cellText(index.row(), column);
        return role == Qt::EditRole && column == DrumMapColumn::Sound ? QString::fromLatin1(text).trimmed()
                                                                      : QString::fromLatin1(text);
    }
    if (role == Qt::TextAlignmentRole)
        return column == DrumMapColumn::Sound ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    return {};
}

QVariant DrumMapTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < kDrumMapColumnCount)
        return QString::fromLatin1(kHeaders[static_cast<std::size_t>(section)]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DrumMapTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const DrumMapColumn c = columnOf(index);
    if (c == DrumMapColumn::Sound || isLevel(c))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DrumMapTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    DrumMap* map = m_exports.editedDrumMap();
    if (!map || role != Qt::EditRole || !index.isValid())
        return false;
    const DrumMapColumn c = columnOf(index);
    if (c == DrumMapColumn::Sound)
        map->setSoundName(index.row(), value.toString().toLatin1().toStdString());
    else if (isLevel(c))
        map->setLevel(index.row(), levelOf(c), value.toInt());
    else
        return false;
    emit dataChanged(index, index);
    return true;
}

void DrumMapTableModel::reload() {
    beginResetModel();
    endResetModel();
}

void DrumMapTableModel::rowsChanged(int first, int last, int column) {
    emit dataChanged(index(first, column), index(last, column));
}

DrumMapEditor::DrumMapEditor(Session& session, int kit, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_exports(session.exports()),
      m_model(new DrumMapTableModel(m_exports, this)), m_grid(new QTableView(this)),
      m_kit(new QComboBox(this)) {
    setObjectName(QStringLiteral("CubDrmMap"));
    setWindowTitle(QString::fromLatin1(drum_map_editor_texts::kCaption));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* kits = addToolBar(QStringLiteral("Drum Kit"));
    kits->setMovable(false);
    kits->addWidget(new QLabel(QStringLiteral(" Drum Kit "), this));
    m_kit->setObjectName(QStringLiteral("kitChoice"));
    for (const char* k : kKits)
        m_kit->addItem(QString::fromLatin1(k));
    kits->addWidget(m_kit);
    setKit(kit);
    m_shownKit = m_kit->currentIndex();
    // A map is built from the kit chosen: choosing another builds it anew from that kit.
    connect(m_kit, &QComboBox::currentIndexChanged, this, &DrumMapEditor::kitChosen);

    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new CellEditor(m_grid));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->horizontalHeader()->setHighlightSections(false);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::TypeWriter);
    m_grid->setFont(mono);
    for (int c = 0; c < kDrumMapColumnCount; ++c) {
        const int width = kWidths[static_cast<std::size_t>(c)] / 15;
        m_grid->setColumnHidden(c, width == 0);
        // The narrow columns still show their whole text.
        m_grid->setColumnWidth(c, std::max(width, 40));
    }
    m_grid->setColumnWidth(static_cast<int>(DrumMapColumn::Play), 20);
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &QTableView::clicked, this, &DrumMapEditor::cellClicked);
    connect(m_grid, &QTableView::doubleClicked, this, &DrumMapEditor::cellDoubleClicked);
    setCentralWidget(m_grid);
    buildMenus();
    mapShown();
    resize(760, 520);
}

DrumMapEditor::~DrumMapEditor() {
    m_exports.closeDrumMap();
}

void DrumMapEditor::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* load = file->addAction(QStringLiteral("&Load Cubase Drum Map"));
    load->setObjectName(QStringLiteral("mnuLoad"));
    connect(load, &QAction::triggered, this, &DrumMapEditor::load);
    QAction* save = file->addAction(QStringLiteral("&Save Cubase Drum Map As..."));
    save->setObjectName(QStringLiteral("mnuSave"));
    connect(save, &QAction::triggered, this, &DrumMapEditor::save);
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("&Exit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* maps = menuBar()->addMenu(QStringLiteral("&Create Cubase Drum Map"));
    auto* group = new QActionGroup(this);
    const std::array<std::pair<DrumMapTemplate, const char*>, 3> kinds{
        std::pair{DrumMapTemplate::Gm64, "Drum Map GM 64 Note"},
        std::pair{DrumMapTemplate::Gm88, "Drum Map GM 88 Note"},
        std::pair{DrumMapTemplate::Expanded, "Drum Map Expanded"}};
    for (const auto& entry : kinds) {
        const DrumMapTemplate kind = entry.first;
        const char* caption = entry.second;
        QAction* a = maps->addAction(QString::fromLatin1(caption));
        a->setObjectName(QStringLiteral("mnuMap%1").arg(static_cast<int>(kind)));
        a->setCheckable(true);
        group->addAction(a);
        m_templates[static_cast<std::size_t>(kind)] = a;
        connect(a, &QAction::triggered, this, [this, kind] { create(kind); });
    }
    // The check mark shows the kind of map the editor holds.
    m_templates[static_cast<std::size_t>(m_exports.drumMapTemplate())]->setChecked(true);
    // An open edit box goes away when a menu opens.
    for (QMenu* m : {file, maps})
        connect(m, &QMenu::aboutToShow, this, [this] { m_grid->setFocus(); });
}

void DrumMapEditor::setKit(int kit) {
    m_kit->setCurrentIndex(std::clamp(kit, 0, 3));
}

void DrumMapEditor::create(DrumMapTemplate kind) {
    if (!mayReplaceMap()) {
        m_templates[static_cast<std::size_t>(m_exports.drumMapTemplate())]->setChecked(true);
        return;
    }
    m_templates[static_cast<std::size_t>(kind)]->setChecked(true);
    m_exports.createDrumMap(kind, m_kit->currentIndex());
    m_shownKit = m_kit->currentIndex();
    mapShown();
}

void DrumMapEditor::kitChosen(int kit) {
    if (kit == m_shownKit || kit < 0)
        return;
    if (!m_exports.drumMap()) {
        m_shownKit = kit; // the next map is built from it
        return;
    }
    if (!mayReplaceMap()) {
        const QSignalBlocker quiet(m_kit);
        m_kit->setCurrentIndex(m_shownKit);
        return;
    }
    m_exports.createDrumMap(m_exports.drumMapTemplate(), kit);
    m_shownKit = kit;
    mapShown();
}

bool DrumMapEditor::mayReplaceMap() {
    if (!m_exports.drumMapEdited())
        return true;
    return confirm(this, QString::fromLatin1(drum_map_editor_texts::kReplaceEdits).arg(m_kit->currentText()));
}

void DrumMapEditor::mapShown() {
    m_model->reload();
    // The grid stays hidden until there is a map to show.
    m_grid->setVisible(m_exports.drumMap().has_value());
    if (m_exports.drumMap())
        m_grid->scrollToTop();
}

QMenu* DrumMapEditor::channelMenu(int row) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("channelMenu"));
    const int rows = m_model->rowCount();
    QMenu* all = new QMenu(QStringLiteral("Apply to All from %1 to %2").arg(row + 1).arg(rows), menu);
    for (int c = 1; c <= 16; ++c) {
        connect(menu->addAction(QStringLiteral("Chn %1").arg(c)), &QAction::triggered, this, [this, row, c] {
            m_exports.editedDrumMap()->setChannel(row, c, false);
            m_model->rowsChanged(row, row, static_cast<int>(DrumMapColumn::Channel));
        });
        connect(all->addAction(QStringLiteral("Chn %1").arg(c)), &QAction::triggered, this, [this, row, c] {
            m_exports.editedDrumMap()->setChannel(row, c, true);
            m_model->rowsChanged(row, m_model->rowCount() - 1, static_cast<int>(DrumMapColumn::Channel));
        });
    }
    menu->addMenu(all);
    return menu;
}

QMenu* DrumMapEditor::portMenu(int row) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("portMenu"));
    menu->addAction(QString::fromLatin1(drum_map_editor_texts::kPortLabel))->setEnabled(false);
    const int rows = m_model->rowCount();
    QMenu* all = new QMenu(QStringLiteral("Apply to All from %1 to %2").arg(row + 1).arg(rows), menu);
    for (int p = 1; p <= 12; ++p) {
        connect(menu->addAction(QStringLiteral("Midi Port %1").arg(p)), &QAction::triggered, this,
                [this, row, p] {
                    m_exports.editedDrumMap()->setPort(row, p, false);
                    m_model->rowsChanged(row, row, static_cast<int>(DrumMapColumn::Output));
                });
        connect(
            all->addAction(QStringLiteral("Midi Port %1").arg(p)), &QAction::triggered, this, [this, row, p] {
                m_exports.editedDrumMap()->setPort(row, p, true);
                m_model->rowsChanged(row, m_model->rowCount() - 1, static_cast<int>(DrumMapColumn::Output));
            });
    }
    menu->addMenu(all);
    return menu;
}

void DrumMapEditor::cellClicked(const QModelIndex& index) {
    const DrumMapColumn c = columnOf(index);
    if (c == DrumMapColumn::Sound) {
        m_grid->edit(index);
        return;
    }
    if (c != DrumMapColumn::Channel && c != DrumMapColumn::Output)
        return;
    if (m_popup)
        m_popup->deleteLater();
    m_popup = c == DrumMapColumn::Channel ? channelMenu(index.row()) : portMenu(index.row());
    m_popup->popup(QCursor::pos());
}

void DrumMapEditor::cellDoubleClicked(const QModelIndex& index) {
    if (isLevel(columnOf(index)))
        m_grid->edit(index);
}

bool DrumMapEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const QModelIndex index = m_grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            const DrumMapColumn c = columnOf(index);
            if (index.isValid() && (c == DrumMapColumn::Row || c == DrumMapColumn::Play || isLevel(c)))
                m_exports.auditionDrumMapRow(index.row(), c);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_exports.releaseDrumMapNote();
        } else if (event->type() == QEvent::Wheel) {
            m_grid->setFocus(); // scrolling closes an open edit box
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void DrumMapEditor::closeEvent(QCloseEvent* event) {
    m_exports.releaseDrumMapNote();
    QMainWindow::closeEvent(event);
}

bool DrumMapEditor::saveTo(const QString& path) {
    if (!m_exports.drumMap() || m_exports.drumMap()->rowCount() == 0)
        return false;
    if (m_exports.saveDrumMap(path.toStdString()))
        return true;
    messageBox(this, QStringLiteral("Could not write\r\n") + path);
    return false;
}

QString DrumMapEditor::loadFrom(const QString& path) {
    const std::string error = m_exports.loadDrumMap(path.toStdString());
    if (!error.empty())
        return QString::fromStdString(error);
    mapShown();
    return {};
}

void DrumMapEditor::save() {
    // Only a map with rows is saved.
    if (m_model->rowCount() == 0)
        return;
    const QFileInfo last(QString::fromStdString(m_exports.drumMapPath().string()));
    const QString path =
        askSaveFileName(this, m_session, QString::fromLatin1(drum_map_editor_texts::kSaveTitle),
                        m_exports.drumMapPath().empty() ? QString() : last.fileName(),
                        qtFileFilter(drum_map_editor_texts::kFilter), QStringLiteral("drm"),
                        m_exports.drumMapPath().empty() ? QString() : last.absolutePath());
    if (!path.isEmpty())
        saveTo(path);
}

void DrumMapEditor::load() {
    const QString path =
        askOpenFileName(this, m_session, QString::fromLatin1(drum_map_editor_texts::kLoadTitle),
                        qtFileFilter(drum_map_editor_texts::kFilter));
    if (path.isEmpty())
        return;
    if (const QString error = loadFrom(path); !error.isEmpty())
        messageBox(this, error);
}

} // namespace quillon
