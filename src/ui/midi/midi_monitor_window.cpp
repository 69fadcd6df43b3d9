// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/midi/midi_monitor_window.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

#include "session/file_commands.h"
#include "ui/app/file_dialogs.h"

namespace quillon {

namespace {

namespace monitor_texts {
const char* const kTitle = "MIDI Monitor";
const char* const kColumns[] = {"Time", "Direction", "Port", "Message"};
const char* const kFilters[] = {"&SysEx", "&Notes", "C&ontrollers", "O&ther"};
const char* const kPause = "&Pause";
const char* const kClear = "C&lear";
const char* const kCopy = "&Copy";
const char* const kSaveSyx = "Save .s&yx...";
const char* const kSaveText = "Save &Text...";
const char* const kListName = "MIDI messages";
const char* const kSaveSyxTitle = "Save the shown messages as SysEx";
const char* const kSaveTextTitle = "Save the shown messages as text";
const char* const kSyxFilter = "SysEx files (*.syx)";
const char* const kTextFilter = "Text files (*.txt)";
} // namespace monitor_texts

// Often enough to look live, seldom enough that a dump arriving in a thousand pieces costs a few updates.
constexpr int kBatchMilliseconds = 100;

} // namespace

// m_rows holds the sequence numbers of shown log entries in ascending order; m_next is the first
// sequence not yet examined.
MidiLogModel::MidiLogModel(const MidiLog& log, QObject* parent) : QAbstractTableModel(parent), m_log(log) {}

int MidiLogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int MidiLogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant MidiLogModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= m_rows.size())
        return {};
    // A row's entry may have left the log since rows are pruned only in takeNew; such a row shows
    // as empty.
    const MidiLogEntry* e = m_log.find(m_rows[static_cast<std::size_t>(index.row())]);
    if (!e)
        return {};
    switch (index.column()) {
    case 0:
        // The tooltip returns the same text as the cell, so a long message can be read by hovering
        // over it.
        return QString::fromStdString(timeOfDay(e->time));
    case 1:
        return e->direction == MidiDirection::In ? QStringLiteral("In") : QStringLiteral("Out");
    case 2:
        return QString::fromStdString(m_log.portName(e->port));
    default:
        return QString::fromStdString(e->text);
    }
}

QVariant MidiLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 3)
        return {};
    return QString::fromLatin1(monitor_texts::kColumns[section]);
}

void MidiLogModel::takeNew() {
    // Entries the log let go leave from the top, all in one removal.
    const auto& entries = m_log.entries();
    // first is the oldest sequence still in the log. When the log is empty it is nextSequence, so
    // every row is removed.
    const std::uint64_t first = entries.empty() ? m_log.nextSequence() : entries.front().sequence;
    // Counts the rows below first: rows {5, 6, 9, 12} with first 9 give 2.
    const auto gone =
        static_cast<std::size_t>(std::lower_bound(m_rows.begin(), m_rows.end(), first) - m_rows.begin());
    if (gone > 0) {
        beginRemoveRows({}, 0, static_cast<int>(gone) - 1);
        m_rows.erase(m_rows.begin(), m_rows.begin() + static_cast<std::ptrdiff_t>(gone));
        endRemoveRows();
    }
    std::vector<std::uint64_t> added;
    // Starts at whichever is later of m_next and first, so entries dropped from the log before
    // this call are skipped. Entries the filter hides, or that can no longer be found, are skipped
    // as well.
    for (std::uint64_t s = std::max(m_next, first); s < m_log.nextSequence(); ++s)
        if (const MidiLogEntry* e = m_log.find(s); e && m_filter.shows(e->kind))
            added.push_back(s);
    // m_next moves past every examined entry, shown or not, so none is looked at twice.
    m_next = m_log.nextSequence();
    if (added.empty())
        return;
    const int at = static_cast<int>(m_rows.size());
    beginInsertRows({}, at, at + static_cast<int>(added.size()) - 1);
    m_rows.insert(m_rows.end(), added.begin(), added.end());
    endInsertRows();
}

void MidiLogModel::setFilter(const MonitorFilter& filter) {
    // Rebuilds the whole row list from the entries the log still holds, in log order.
    beginResetModel();
    m_filter = filter;
    m_rows.clear();
    for (const MidiLogEntry& e : m_log.entries())
        if (m_filter.shows(e.kind))
            m_rows.push_back(e.sequence);
    m_next = m_log.nextSequence();
    endResetModel();
}

MidiMonitorWindow::MidiMonitorWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session), m_model(new MidiLogModel(m_log, this)),
      m_view(new QTableView(this)),
      m_pause(new QPushButton(QString::fromLatin1(monitor_texts::kPause), this)) {
    setObjectName(QStringLiteral("MidiMonitor"));
    setWindowTitle(QString::fromLatin1(monitor_texts::kTitle));

    m_view->setObjectName(QStringLiteral("MonitorList"));
    m_view->setAccessibleName(QString::fromLatin1(monitor_texts::kListName));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setWordWrap(false);
    m_view->setShowGrid(false);
    m_view->verticalHeader()->hide();
    // Rows of one height: the view never measures ten thousand rows.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
    m_view->horizontalHeader()->setStretchLastSection(true);
    // Widths are counted in digits of the view's font, so they scale with the font: 14 digits for
    // time, 9 for direction, 22 for port.
    const int digit = m_view->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    m_view->setColumnWidth(0, 14 * digit);
    m_view->setColumnWidth(1, 9 * digit);
    m_view->setColumnWidth(2, 22 * digit);

    auto* filters = new QHBoxLayout;
    // The boxes' order 0 to 3 is the order filterChanged reads them: sysex, notes, controllers,
    // other.
    for (std::size_t i = 0; i < m_filters.size(); ++i) {
        m_filters[i] = new QCheckBox(QString::fromLatin1(monitor_texts::kFilters[i]), this);
        m_filters[i]->setObjectName(QStringLiteral("MonitorFilter%1").arg(i));
        m_filters[i]->setChecked(true);
        connect(m_filters[i], &QCheckBox::toggled, this, &MidiMonitorWindow::filterChanged);
        filters->addWidget(m_filters[i]);
    }
    filters->addStretch(1);

    m_pause->setObjectName(QStringLiteral("MonitorPause"));
    m_pause->setCheckable(true);
    // Unpausing resumes only while the window is visible, so a hidden window never taps the MIDI
    // traffic.
    connect(m_pause, &QPushButton::toggled, this, [this](bool paused) { watch(!paused && isVisible()); });
    auto button = [this](const char* caption, const char* name, auto handler) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pause);
    buttons->addWidget(button(monitor_texts::kClear, "MonitorClear", [this] { clear(); }));
    buttons->addWidget(button(monitor_texts::kCopy, "MonitorCopy", [this] { copy(); }));
    buttons->addStretch(1);
    buttons->addWidget(button(monitor_texts::kSaveSyx, "MonitorSaveSyx", [this] { save(true); }));
    buttons->addWidget(button(monitor_texts::kSaveText, "MonitorSaveText", [this] { save(false); }));

    auto* copyKey = new QAction(this);
    copyKey->setShortcut(QKeySequence::Copy);
    // The shortcut works wherever the focus is inside this window.
    copyKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copyKey, &QAction::triggered, this, [this] { copy(); });
    addAction(copyKey);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    resize(760, 420);

    // New entries are pulled from the log on each tick rather than once per message.
    m_batch.setInterval(kBatchMilliseconds);
    connect(&m_batch, &QTimer::timeout, this, &MidiMonitorWindow::refresh);
}

// Removes the tap so the session's MIDI no longer points at m_log once the window is gone.
MidiMonitorWindow::~MidiMonitorWindow() {
    watch(false);
}

void MidiMonitorWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Showing resumes watching unless the user paused.
    watch(!m_pause->isChecked());
    m_view->setFocus();
}

void MidiMonitorWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    watch(false);
}

// While watching, the session's MIDI writes into m_log and the timer pulls from it. Switching off
// stops both and refreshes once more to pick up entries logged since the last tick.
void MidiMonitorWindow::watch(bool on) {
    m_session.midi().setTap(on ? &m_log : nullptr);
    if (on) {
        m_batch.start();
    } else {
        m_batch.stop();
        refresh();
    }
}

void MidiMonitorWindow::refresh() {
    QScrollBar* bar = m_view->verticalScrollBar();
    // Read before rows are added, because adding rows moves the maximum.
    const bool atEnd = bar->value() == bar->maximum();
    m_model->takeNew();
    // Following the newest messages unless the user scrolled back to read.
    if (atEnd)
        m_view->scrollToBottom();
}

void MidiMonitorWindow::filterChanged() {
    MonitorFilter f;
    f.sysex = m_filters[0]->isChecked();
    f.notes = m_filters[1]->isChecked();
    f.controllers = m_filters[2]->isChecked();
    f.other = m_filters[3]->isChecked();
    m_model->setFilter(f);
}

void MidiMonitorWindow::clear() {
    // Empties the log, then rebuilds the rows through filterChanged so the model drops every row
    // of the cleared log.
    m_log.clear();
    filterChanged();
}

// Returns sequence numbers. With no selection it returns all shown rows; otherwise it sorts the
// selection, which arrives in the order it was made.
std::vector<std::uint64_t> MidiMonitorWindow::chosenRows() const {
    const QModelIndexList chosen = m_view->selectionModel()->selectedRows();
    if (chosen.isEmpty())
        return m_model->rows();
    std::vector<std::uint64_t> rows;
    for (const QModelIndex& i : chosen)
        rows.push_back(m_model->rows()[static_cast<std::size_t>(i.row())]);
    std::sort(rows.begin(), rows.end());
    return rows;
}

void MidiMonitorWindow::copy() {
    // Copy takes the selected rows; save below takes every shown row, whatever the selection.
    QGuiApplication::clipboard()->setText(QString::fromStdString(linesOf(m_log, chosenRows())));
}

void MidiMonitorWindow::save(bool raw) {
    // The rows are taken before the dialog opens, so messages logged while it is open are left
    // out.
    const std::vector<std::uint64_t> rows = m_model->rows();
    const QString path = askSaveFileName(
        this, m_session,
        QString::fromLatin1(raw ? monitor_texts::kSaveSyxTitle : monitor_texts::kSaveTextTitle), {},
        QString::fromLatin1(raw ? monitor_texts::kSyxFilter : monitor_texts::kTextFilter),
        raw ? QStringLiteral("syx") : QStringLiteral("txt"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    Bytes bytes;
    if (raw) {
        // Raw mode saves the message bytes; text mode saves the same lines that Copy puts on the
        // clipboard.
        bytes = rawBytesOf(m_log, rows);
    } else {
        const std::string text = linesOf(m_log, rows);
        bytes.assign(text.begin(), text.end());
    }
    // " Saved - ..." or " Not saved - ... could not be written", as every other file the program writes.
    m_session.setStatus(m_session.files().saveMonitorFile(path.toStdString(), bytes).status);
}

} // namespace quillon
