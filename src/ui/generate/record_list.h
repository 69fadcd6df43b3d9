// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

namespace quillon {

// The lists of the Genetics windows: one line per record. An entry dragged out carries its record (for
// the top offspring list and the libraries); a list can take drops from one chosen list only.
class RecordList : public QListWidget {
    Q_OBJECT
public:
    // The MIME types a dragged record travels as.
    static constexpr const char* kProgramMime = "application/x-quillon-program";
    static constexpr const char* kCombiMime = "application/x-quillon-combination";

    RecordList(const QString& objectName, const QString& toolTip, QWidget* parent = nullptr);

    // The lines, refilled in one go with drawing held back, so a new litter never flickers. The current
    // row stays where it was when it still exists.
    void setLines(const std::vector<std::string>& lines);
    // Entries dragged out of this list carry (MIME type, record bytes) from this function.
    void setDragSource(const char* mimeType, std::function<QByteArray(int row)> record);
    // Drops from `source` (an entry's row there) are handed to `dropped`; other drops are refused.
    void acceptDropsFrom(RecordList* source, std::function<void(int row)> dropped);
    int selectedRow() const;

signals:
    // A click on the entry that was already the current one: it is auditioned again, though the current
    // row did not change (after Change Kids Parameter, or an edit of the sound it holds).
    void currentClickedAgain(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool acceptable(const QDropEvent* event) const;

    QString m_mime;
    std::function<QByteArray(int)> m_record;
    RecordList* m_dropSource = nullptr;
    std::function<void(int)> m_dropped;
    int m_rowBeforePress = -1;
};

} // namespace quillon
