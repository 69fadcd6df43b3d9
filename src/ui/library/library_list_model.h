// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "session/librarian.h"

namespace quillon {

// One grid of a library window: the library or the list beside it, with the columns the librarian names.
// The grid shows the librarian's records directly, one row per entry, so that a library of any length
// opens, scrolls and filters at once; the search text picks the rows shown.
class LibraryListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The columns every grid of programs and combinations has; the other kinds find theirs by kind.
    static constexpr int kNumberColumn = 0;
    static constexpr int kNameColumn = 1;
    static constexpr int kSendColumn = 2;
    static constexpr int kWriteColumn = 3;
    // Rows of the list beside the library dragged onto the library.
    static constexpr const char* kRowsMimeType = "application/x-quillon-library-rows";

    LibraryListModel(Librarian& librarian, LibraryGrid grid, QObject* parent = nullptr);

    LibraryGrid grid() const { return m_grid; }
    // The column of a kind; -1 when the grid has none.
    int columnOf(LibraryColumnKind kind) const;
    LibraryColumnKind kindOf(int column) const;

    // The records changed: rows rebuilt, the search text applied again, duplicate marks dropped.
    void refresh();
    // The same rows, their texts changed (names looked up in tables that changed).
    void refreshTexts();
    void setSearchText(const QString& text);
    const QString& searchText() const { return m_search; }
    // Marks entries (by position) as duplicates; an empty list clears the marks.
    void setMarks(std::vector<bool> marks);
    std::size_t markedCount() const;

    // The entry a row shows, and the row of an entry (-1 when the search hides it).
    std::size_t positionOf(int row) const;
    int rowOf(std::size_t position) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // Another kind of row a window takes on its library grid (a drum kit editor's key), by MIME type.
    void acceptForeignRows(const QString& mimeType) { m_foreignType = mimeType; }

signals:
    // Entries of the list beside the library dropped before library entry `before`.
    void bankRowsDropped(const std::vector<std::size_t>& positions, std::size_t before);
    // Rows of another window's kind (acceptForeignRows, such as the Genetics lists' records), with their
    // data, before library entry `before`.
    void foreignRowsDropped(const QByteArray& data, std::size_t before);
    // Files from the desktop.
    void filesDropped(const QStringList& paths);
    // An entry of a bank of the model got a new name in place.
    void bankEntryRenamed();

private:
    bool filtered() const { return !m_search.isEmpty(); }
    const LibraryColumn& column(int c) const;
    // What a drag of rows names its librarian by, and whether a drag's rows are this librarian's.
    quint64 sourceId() const;
    bool rowsOfThisLibrarian(const QMimeData* data) const;

    Librarian& m_librarian;
    LibraryGrid m_grid;
    QString m_search;
    QString m_foreignType;
    std::vector<std::size_t> m_rows; // the positions shown, while a search text is set
    std::vector<bool> m_marks;
};

} // namespace quillon
