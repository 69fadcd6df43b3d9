/*
 * Shows program records as a table, taken either from the librarian's library or from its bank
 * list, depending on the grid the model was made for. In the library grid a search narrows the
 * rows to the record positions the librarian's filter returns, and positionOf and rowOf convert
 * between view rows and record positions; rowOf's binary search expects those positions in
 * ascending order. Marks, indexed by record position, paint rows with a duplicate colour. Dragging
 * out writes record positions, and drops of records, rows or local files become signals for the
 * owning window. Renames go to the librarian, whose change notice rebuilds the rows.
 */
#include "ui/library/program_list_model.h"

#include <QColor>
#include <QDataStream>
#include <QIODevice>
#include <QIcon>
#include <QMimeData>
#include <cstring>

#include "ui/generate/record_list.h"
#include <QPainter>
#include <QPixmap>
#include <QUrl>
#include <algorithm>

#include "ui/widgets/icons.h"
#include "ui/widgets/name_text.h"

namespace quillon {

namespace {

namespace texts {
const char* const kNameHeader = "  Program";
const char* const kSendHeader = "Send";
const char* const kWriteHeader = "W";
} // namespace texts

// The grid's colours, as the instrument's other windows draw them.
const QColor kNumberColour(0x00, 0x00, 0xC0);
const QColor kSendColour(0x80, 0x80, 0x80);
const QColor kWriteBack(0xC0, 0xC0, 0xC0);
const QColor kDuplicateBack(0xFF, 0xD8, 0xA0);

// The LED is drawn once, on first call, into a static 12×12 transparent pixmap as an antialiased
// red disc; every later call returns that same icon.
QIcon ledIcon() {
    static const QIcon icon = [] {
        QPixmap pixmap(12, 12);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(0x60, 0, 0));
        p.setBrush(QColor(0xE0, 0x20, 0x20));
        p.drawEllipse(1, 1, 10, 10);
        return QIcon(pixmap);
    }();
    return icon;
}

QIcon synthIcon() {
    static const QIcon icon = quillonIcon(QStringLiteral("piano"));
    return icon;
}

} // namespace

ProgramListModel::ProgramListModel(ProgramLibrarian& librarian, LibraryGrid grid, QObject* parent)
    : QAbstractTableModel(parent), m_librarian(librarian), m_grid(grid) {}

const std::vector<ProgramRecord>& ProgramListModel::records() const {
    // The grid chosen at construction decides the source: the library's records or the librarian's
    // bank list.
    return m_grid == LibraryGrid::Library ? m_librarian.library().records() : m_librarian.bankList();
}

// Marks are cleared because they index positions of the old contents. The filtered rows are
// rebuilt inside the reset, so views drop any cached rows.
void ProgramListModel::refresh() {
    beginResetModel();
    m_marks.clear();
    if (filtered())
        m_rows = m_librarian.filter(m_search.toLatin1().toStdString());
    endResetModel();
}

void ProgramListModel::setSearchText(const QString& text) {
    // Does nothing when the text is unchanged or in the bank grid, which never follows the search
    // box.
    if (text == m_search || m_grid != LibraryGrid::Library)
        return;
    m_search = text;
    refresh();
}

void ProgramListModel::setMarks(std::vector<bool> marks) {
    m_marks = std::move(marks);
    // Only the background changes. With no rows, index(rowCount() - 1, …) would be invalid, so
    // nothing is emitted.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

std::size_t ProgramListModel::markedCount() const {
    return static_cast<std::size_t>(std::count(m_marks.begin(), m_marks.end(), true));
}

std::size_t ProgramListModel::positionOf(int row) const {
    // No bounds check: row must be below rowCount().
    return filtered() ? m_rows[static_cast<std::size_t>(row)] : static_cast<std::size_t>(row);
}

// Returns -1 when the position is not shown. With m_rows {3, 7, 12}, position 7 gives row 1;
// position 8 finds 12 and gives -1.
int ProgramListModel::rowOf(std::size_t position) const {
    if (!filtered())
        return position < records().size() ? static_cast<int>(position) : -1;
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), position);
    return it != m_rows.end() && *it == position ? static_cast<int>(it - m_rows.begin()) : -1;
}

int ProgramListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return static_cast<int>(filtered() ? m_rows.size() : records().size());
}

int ProgramListModel::columnCount(const QModelIndex& parent) const {
    // Four columns in the library grid, three in the bank grid.
    return parent.isValid() ? 0 : (m_grid == LibraryGrid::Library ? 4 : 3);
}

QVariant ProgramListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const std::size_t position = positionOf(index.row());
    if (position >= records().size())
        return {}; // rows not yet rebuilt after a change
    const ProgramRecord& r = records()[position];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == kNumberColumn)
            return QString::number(position);
        if (column == kNameColumn)
            return nameToText(recordName(r));
        return {};
    case Qt::EditRole:
        // Editing starts from nameForBox, not from the nameToText form that is displayed.
        return column == kNameColumn ? QVariant(nameForBox(recordName(r))) : QVariant();
    case Qt::DecorationRole:
        if (column == kSendColumn)
            return synthIcon();
        if (column == kWriteColumn)
            return ledIcon();
        return {};
    case Qt::ForegroundRole:
        if (column == kNumberColumn)
            return kNumberColour;
        if (column == kSendColumn)
            return kSendColour;
        return {};
    case Qt::BackgroundRole:
        // A duplicate mark takes precedence over the write column's grey.
        if (position < m_marks.size() && m_marks[position])
            return kDuplicateBack;
        if (column == kWriteColumn)
            return kWriteBack;
        return {};
    case Qt::TextAlignmentRole:
        return column == kNameColumn ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    case Qt::ToolTipRole:
        if (column == kSendColumn)
            return QStringLiteral("Send to the 01W");
        if (column == kWriteColumn)
            return QStringLiteral("Send and write to the 01W");
        return {};
    default:
        return {};
    }
}

QVariant ProgramListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::ForegroundRole)
        return kNumberColour;
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case kNameColumn:
        return QString::fromLatin1(texts::kNameHeader);
    case kSendColumn:
        return QString::fromLatin1(texts::kSendHeader);
    case kWriteColumn:
        return QString::fromLatin1(texts::kWriteHeader);
    default:
        return QString();
    }
}

Qt::ItemFlags ProgramListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // An invalid index stands for the empty area below the rows, where only drops are allowed.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    // Names are editable only where the librarian allows renaming for this grid.
    if (index.column() == kNameColumn && m_librarian.canRenameIn(m_grid))
        f |= Qt::ItemIsEditable;
    // Only bank rows can be dragged; both grids accept drops.
    f |= m_grid == LibraryGrid::Bank ? Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled : Qt::ItemIsDropEnabled;
    return f;
}

bool ProgramListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != kNameColumn || !index.isValid())
        return false;
    // The grid's rows are rebuilt by the librarian's change notice.
    if (!m_librarian.rename(m_grid, positionOf(index.row()), textToName(value.toString())))
        return false;
    // The signal is sent for bank renames only.
    if (m_grid == LibraryGrid::Bank)
        emit bankEntryRenamed();
    return true;
}

QStringList ProgramListModel::mimeTypes() const {
    return {QString::fromLatin1(kRowsMimeType), QString::fromLatin1(RecordList::kProgramMime),
            QStringLiteral("text/uri-list")};
}

// A selected row yields one index per column, so rows are sorted and made unique. Each row is
// written as its record position, so three columns over rows 2 and 0 give two entries, the
// positions of rows 0 and 2.
QMimeData* ProgramListModel::mimeData(const QModelIndexList& indexes) const {
    std::vector<int> rows;
    for (const QModelIndex& i : indexes)
        rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (int row : rows)
        out << quint64(positionOf(row));
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kRowsMimeType), bytes);
    return data;
}

bool ProgramListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                       const QModelIndex&) const {
    if (!data)
        return false;
    // Files go to either grid (the library loads them, the list beside it shows them); rows only to the
    // library.
    return data->hasUrls() || (m_grid == LibraryGrid::Library &&
                               (data->hasFormat(QString::fromLatin1(kRowsMimeType)) ||
                                data->hasFormat(QString::fromLatin1(RecordList::kProgramMime))));
}

bool ProgramListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                    const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // Dropping on an item uses its row; dropping between rows uses row. A row of -1, or one past
    // the end, falls back to the library size, which places the drop at the end.
    const int target = parent.isValid() ? parent.row() : row;
    const std::size_t before =
        target >= 0 && target < rowCount() ? positionOf(target) : m_librarian.library().size();
    if (m_grid == LibraryGrid::Library && data->hasFormat(QString::fromLatin1(RecordList::kProgramMime))) {
        // Whole records: any run of complete programs, a broken tail ignored.
        const QByteArray bytes = data->data(QString::fromLatin1(RecordList::kProgramMime));
        // Integer division: bytes for 2·kProgramSize + 10 give 2 records.
        std::vector<ProgramRecord> records(static_cast<std::size_t>(bytes.size()) / kProgramSize);
        for (std::size_t i = 0; i < records.size(); ++i)
            std::memcpy(records[i].data(), bytes.constData() + i * kProgramSize, kProgramSize);
        // Less than one program's bytes drops nothing.
        if (records.empty())
            return false;
        emit recordsDropped(std::move(records), before);
        return true;
    }
    if (m_grid == LibraryGrid::Library && data->hasFormat(QString::fromLatin1(kRowsMimeType))) {
        // Reads quint64 positions until the stream ends, matching what mimeData writes.
        QDataStream in(data->data(QString::fromLatin1(kRowsMimeType)));
        std::vector<std::size_t> positions;
        while (!in.atEnd()) {
            quint64 p = 0;
            in >> p;
            positions.push_back(static_cast<std::size_t>(p));
        }
        emit bankRowsDropped(positions, before);
        return true;
    }
    // Only local files are kept; the drop fails when none remain.
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    if (!paths.isEmpty())
        emit filesDropped(paths);
    return !paths.isEmpty();
}

} // namespace quillon
