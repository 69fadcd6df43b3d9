// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <array>
#include <vector>

#include "midi/midi_log.h"
#include "session/session.h"

namespace quillon {

// The rows of a monitor: the log's entries that pass the filter, by sequence number, taken from the log in
// batches so that a flood of messages costs the view one update per batch.
class MidiLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MidiLogModel(const MidiLog& log, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Drops the rows the log has let go and adds those that came since the last call.
    void takeNew();
    // Shows the log's entries anew through `filter`.
    void setFilter(const MonitorFilter& filter);
    const std::vector<std::uint64_t>& rows() const { return m_rows; }

private:
    const MidiLog& m_log;
    MonitorFilter m_filter;
    std::vector<std::uint64_t> m_rows;
    std::uint64_t m_next = 0; // the first sequence number not yet looked at
};

// Midi > MIDI Monitor: every message in and out while it is open, with its time, direction, port and what
// it is in words. Recording runs while the window is shown and not paused; the ports are not watched
// otherwise.
class MidiMonitorWindow : public QWidget {
    Q_OBJECT
public:
    explicit MidiMonitorWindow(Session& session, QWidget* parent = nullptr);
    ~MidiMonitorWindow() override;

    const MidiLog& log() const { return m_log; }
    MidiLogModel& model() { return *m_model; }
    // Takes what the log holds now, as the timer does.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void watch(bool on);
    void filterChanged();
    void clear();
    void copy();
    void save(bool raw);
    // The rows chosen in the list, or every row shown when none is.
    std::vector<std::uint64_t> chosenRows() const;

    Session& m_session;
    MidiLog m_log;
    MidiLogModel* m_model;
    QTableView* m_view;
    std::array<QCheckBox*, 4> m_filters{};
    QPushButton* m_pause;
    QTimer m_batch;
};

} // namespace quillon
