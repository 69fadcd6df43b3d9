// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/library/library_list_model.h"

#include <QColor>
#include <QDataStream>
#include <QIODevice>
#include <QIcon>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QUrl>
#include <algorithm>

#include "ui/widgets/icons.h"
#include "ui/widgets/name_text.h"

namespace quillon {

namespace {

// The grid's colours, as the instrument's other windows draw them.
const QColor kNumberColour(0x00, 0x00, 0xC0);
// These colours are used for the text of grey columns, the background of Write cells and the
// background of entries marked as duplicates.
const QColor kGreyText(0x80, 0x80, 0x80);
const QColor kWriteBack(0xC0, 0xC0, 0xC0);
const QColor kDuplicateBack(0xFF, 0xD8, 0xA0);

QIcon ledIcon() {
    // Drawn only once, on the first call: a red 10-pixel circle on a transparent 12-pixel square,
    // with a one-pixel margin.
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

QIcon columnIcon(LibraryColumnKind kind) {
    // The icons are loaded on the first call and shared after that. Kinds without an icon get a
    // null QIcon, so their cells show no decoration.
    static const QIcon synth = quillonIcon(QStringLiteral("piano"));
    static const QIcon dump = quillonIcon(QStringLiteral("dumpout"));
    static const QIcon play = quillonIcon(QStringLiteral("drumkit"));
    switch (kind) {
    case LibraryColumnKind::Send:
        return synth;
    case LibraryColumnKind::Write:
        return ledIcon();
    case LibraryColumnKind::Dump:
        return dump;
    case LibraryColumnKind::Audition:
        return play;
    default:
        return {};
    }
}

QString columnTip(LibraryColumnKind kind) {
    switch (kind) {
    case LibraryColumnKind::Send:
        return QStringLiteral("Send to the 01W");
    case LibraryColumnKind::Write:
        return QStringLiteral("Send and write to the 01W");
    case LibraryColumnKind::Dump:
        return QStringLiteral("Put on the current key of the kit");
    case LibraryColumnKind::Audition:
        return QStringLiteral("Play the key");
    default:
        return {};
    }
}

} // namespace

LibraryListModel::LibraryListModel(Librarian& librarian, LibraryGrid grid, QObject* parent)
    : QAbstractTableModel(parent), m_librarian(librarian), m_grid(grid) {}

const LibraryColumn& LibraryListModel::column(int c) const {
    // No range check is made: c must be a valid column, which kindOf checks before it calls this.
    return m_librarian.columns(m_grid)[static_cast<std::size_t>(c)];
}

int LibraryListModel::columnOf(LibraryColumnKind kind) const {
    const auto& columns = m_librarian.columns(m_grid);
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].kind == kind)
            return static_cast<int>(c);
    // The first column of the kind wins.
    return -1;
}

LibraryColumnKind LibraryListModel::kindOf(int c) const {
    return c >= 0 && c < columnCount() ? column(c).kind : LibraryColumnKind::Text;
}

void LibraryListModel::refreshTexts() {
    // The rows stay the same, so a dataChanged for DisplayRole over every cell is enough. There is
    // no reset, and selection and scroll are kept.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

void LibraryListModel::refresh() {
    beginResetModel();
    m_marks.clear();
    // m_rows is rebuilt only while a search text is set, and it is read only then. The text goes
    // to the librarian as Latin-1.
    if (filtered())
        m_rows = m_librarian.filter(m_search.toLatin1().toStdString());
    endResetModel();
}

void LibraryListModel::setSearchText(const QString& text) {
    // Only the library grid filters. An unchanged text returns early, so it causes no model reset.
    if (text == m_search || m_grid != LibraryGrid::Library)
        return;
    m_search = text;
    refresh();
}

void LibraryListModel::setMarks(std::vector<bool> marks) {
    // Marks are indexed by entry position, not by row, so they stay correct while a search hides
    // rows.
    m_marks = std::move(marks);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

std::size_t LibraryListModel::markedCount() const {
    return static_cast<std::size_t>(std::count(m_marks.begin(), m_marks.end(), true));
}

std::size_t LibraryListModel::positionOf(int row) const {
    // row must be below rowCount().
    return filtered() ? m_rows[static_cast<std::size_t>(row)] : static_cast<std::size_t>(row);
}

int LibraryListModel::rowOf(std::size_t position) const {
    if (!filtered())
        return position < m_librarian.count(m_grid) ? static_cast<int>(position) : -1;
    // The binary search takes m_rows to be in ascending order. Example: with rows {2, 5, 9},
    // position 5 gives row 1 and position 6 gives -1.
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), position);
    return it != m_rows.end() && *it == position ? static_cast<int>(it - m_rows.begin()) : -1;
}

int LibraryListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return static_cast<int>(filtered() ? m_rows.size() : m_librarian.count(m_grid));
}

int LibraryListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_librarian.columns(m_grid).size());
}

QVariant LibraryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const std::size_t position = positionOf(index.row());
    if (position >= m_librarian.count(m_grid))
        return {}; // rows not yet rebuilt after a change
    const LibraryColumn& c = column(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return nameToText(m_librarian.cellText(m_grid, position, index.column()));
    case Qt::EditRole:
        return c.kind == LibraryColumnKind::Name ? QVariant(nameForBox(m_librarian.nameOf(m_grid, position)))
                                                 : QVariant();
    case Qt::DecorationRole:
        return columnIcon(c.kind);
    case Qt::ForegroundRole:
        if (c.kind == LibraryColumnKind::Number)
            return kNumberColour;
        if (c.grey)
            return kGreyText;
        return {};
    case Qt::BackgroundRole:
        // A duplicate mark takes precedence over the grey background of the Write column.
        if (position < m_marks.size() && m_marks[position])
            return kDuplicateBack;
        if (c.kind == LibraryColumnKind::Write)
            return kWriteBack;
        return {};
    case Qt::TextAlignmentRole:
        // Name cells and Text cells in columns 0 and 1 are left-aligned; all other cells are
        // centred.
        return c.kind == LibraryColumnKind::Name || (c.kind == LibraryColumnKind::Text && index.column() <= 1)
                   ? int(Qt::AlignLeft | Qt::AlignVCenter)
                   : int(Qt::AlignCenter);
    case Qt::ToolTipRole: {
        const QString tip = columnTip(c.kind);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    default:
        return {};
    }
}

QVariant LibraryListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::ForegroundRole)
        return kNumberColour;
    if (role != Qt::DisplayRole)
        return {};
    return QString::fromLatin1(column(section).header.c_str());
}

Qt::ItemFlags LibraryListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // An invalid index, meaning a drop between rows or below them, accepts drops only.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    if (kindOf(index.column()) == LibraryColumnKind::Name && m_librarian.canRenameIn(m_grid))
        f |= Qt::ItemIsEditable;
    // Only bank rows can be dragged; both grids accept drops.
    f |= m_grid == LibraryGrid::Bank ? Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled : Qt::ItemIsDropEnabled;
    return f;
}

bool LibraryListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The rename goes to the entry's position, so it is correct under a search. Only a bank grid
    // reports bankEntryRenamed.
    if (role != Qt::EditRole || !index.isValid() || kindOf(index.column()) != LibraryColumnKind::Name)
        return false;
    // The grid's rows are rebuilt by the librarian's change notice.
    if (!m_librarian.rename(m_grid, positionOf(index.row()), textToName(value.toString())))
        return false;
    if (m_grid == LibraryGrid::Bank)
        emit bankEntryRenamed();
    return true;
}

QStringList LibraryListModel::mimeTypes() const {
    QStringList types{QString::fromLatin1(kRowsMimeType), QStringLiteral("text/uri-list")};
    if (!m_foreignType.isEmpty())
        types << m_foreignType;
    return types;
}

QMimeData* LibraryListModel::mimeData(const QModelIndexList& indexes) const {
    std::vector<int> rows;
    for (const QModelIndex& i : indexes)
        rows.push_back(i.row());
    // A selection yields one index per cell, so rows are sorted and duplicates removed. Example:
    // two rows of four columns give eight indexes but two positions.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The rows name entries of this librarian's list: another library window must not read them as its own.
    out << sourceId();
    for (int row : rows)
        out << quint64(positionOf(row));
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kRowsMimeType), bytes);
    return data;
}

bool LibraryListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                       const QModelIndex&) const {
    if (!data)
        return false;
    // Files go to either grid (the library loads them, the list beside it shows them); rows only to the
    // library.
    if (m_grid == LibraryGrid::Library && !m_foreignType.isEmpty() && data->hasFormat(m_foreignType))
        return true;
    return data->hasUrls() || (m_grid == LibraryGrid::Library && rowsOfThisLibrarian(data));
}

quint64 LibraryListModel::sourceId() const {
    // This is the address of the librarian, so it tells apart the librarians of this one running
    // program.
    return static_cast<quint64>(reinterpret_cast<quintptr>(&m_librarian));
}

bool LibraryListModel::rowsOfThisLibrarian(const QMimeData* data) const {
    if (!data->hasFormat(QString::fromLatin1(kRowsMimeType)))
        return false;
    QDataStream in(data->data(QString::fromLatin1(kRowsMimeType)));
    quint64 source = 0;
    in >> source;
    // The status check rejects data too short to hold the id.
    return in.status() == QDataStream::Ok && source == sourceId();
}

bool LibraryListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                    const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // A drop onto a row goes before that row. A drop with no row (-1, below the last row) goes
    // after all library entries. Example: with 10 entries, before is 10.
    const int target = parent.isValid() ? parent.row() : row;
    const std::size_t before =
        target >= 0 && target < rowCount() ? positionOf(target) : m_librarian.count(LibraryGrid::Library);
    if (m_grid == LibraryGrid::Library && !m_foreignType.isEmpty() && data->hasFormat(m_foreignType)) {
        emit foreignRowsDropped(data->data(m_foreignType), before);
        return true;
    }
    if (m_grid == LibraryGrid::Library && rowsOfThisLibrarian(data)) {
        QDataStream in(data->data(QString::fromLatin1(kRowsMimeType)));
        // The source id is read only to skip past it; the positions follow until the data ends.
        quint64 source = 0;
        in >> source;
        std::vector<std::size_t> positions;
        while (!in.atEnd()) {
            quint64 p = 0;
            in >> p;
            positions.push_back(static_cast<std::size_t>(p));
        }
        emit bankRowsDropped(positions, before);
        return true;
    }
    QStringList paths;
    // URLs that are not local files are ignored; when no local path is left, nothing is emitted
    // and the drop fails.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    if (!paths.isEmpty())
        emit filesDropped(paths);
    return !paths.isEmpty();
}

} // namespace quillon
