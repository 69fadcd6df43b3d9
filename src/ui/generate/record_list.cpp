// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generate/record_list.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>

#include "ui/widgets/name_text.h"

namespace quillon {

namespace {
// Names the second MIME format, which carries the dragged entry's row as decimal text beside the
// record bytes; a drop is accepted only when it has this format, and dropEvent reads the row back
// out of it.
constexpr const char* kRowMime = "application/x-quillon-list-row";
}

RecordList::RecordList(const QString& objectName, const QString& toolTip, QWidget* parent)
    : QListWidget(parent) {
    setObjectName(objectName);
    setToolTip(toolTip);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
    // itemClicked fires on every click, so re-audition is signalled only when the clicked row was
    // current before the press (m_rowBeforePress) and is still current now; a click that moves the
    // selection emits nothing here.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int r = row(item);
        if (r >= 0 && r == m_rowBeforePress && r == currentRow())
            emit currentClickedAgain(r);
    });
}

void RecordList::mousePressEvent(QMouseEvent* event) {
    // Saved before the base class handles the press, because the base class may move the current
    // row, and the click handler needs the row as it was.
    m_rowBeforePress = currentRow();
    QListWidget::mousePressEvent(event);
}

void RecordList::setLines(const std::vector<std::string>& lines) {
    // Kept because clear() drops the current row.
    const int row = currentRow();
    const bool blocked = blockSignals(true); // refilling is not a user's selection: nothing is auditioned
    setUpdatesEnabled(false);
    clear();
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        texts << nameToText(line);
    addItems(texts);
    // The old row comes back only if the new list is long enough. For example, a current row of 7
    // refilled with 5 lines leaves no current row.
    if (row >= 0 && row < count())
        setCurrentRow(row);
    setUpdatesEnabled(true);
    // Restores the earlier blocked state instead of always unblocking, so signals stay off if the
    // caller had already blocked them.
    blockSignals(blocked);
}

void RecordList::setDragSource(const char* mimeType, std::function<QByteArray(int)> record) {
    m_mime = QString::fromLatin1(mimeType);
    m_record = std::move(record);
    setDragEnabled(true);
    // setDragSource and acceptDropsFrom may be called in either order. Whichever runs second sees
    // that the other role is set and picks DragDrop.
    setDragDropMode(m_dropSource ? QAbstractItemView::DragDrop : QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
}

void RecordList::acceptDropsFrom(RecordList* source, std::function<void(int)> dropped) {
    m_dropSource = source;
    m_dropped = std::move(dropped);
    setAcceptDrops(true);
    setDragDropMode(m_record ? QAbstractItemView::DragDrop : QAbstractItemView::DropOnly);
}

int RecordList::selectedRow() const {
    const auto items = selectedItems();
    return items.isEmpty() ? -1 : row(items.first());
}

QStringList RecordList::mimeTypes() const {
    return {m_mime, QString::fromLatin1(kRowMime)};
}

QMimeData* RecordList::mimeData(const QList<QListWidgetItem*>& items) const {
    // Without a record function there is nothing to carry, so no drag data is made. Only the first
    // item is used, since the list allows one selection.
    if (items.isEmpty() || !m_record)
        return nullptr;
    auto* data = new QMimeData;
    const int r = row(items.first());
    data->setData(m_mime, m_record(r));
    data->setData(QString::fromLatin1(kRowMime), QByteArray::number(r));
    return data;
}

bool RecordList::acceptable(const QDropEvent* event) const {
    // The drag must come from the one list given to acceptDropsFrom and carry kRowMime. Drags from
    // any other list or application are refused.
    return m_dropSource && event->source() == m_dropSource &&
           event->mimeData()->hasFormat(QString::fromLatin1(kRowMime));
}

void RecordList::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptable(event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void RecordList::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptable(event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void RecordList::dropEvent(QDropEvent* event) {
    if (!acceptable(event)) {
        event->ignore();
        return;
    }
    bool ok = false;
    // If the row text does not parse, the drop is still accepted but the callback is not run.
    const int r = event->mimeData()->data(QString::fromLatin1(kRowMime)).toInt(&ok);
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (ok && m_dropped)
        m_dropped(r);
}

} // namespace quillon
