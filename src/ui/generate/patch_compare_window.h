// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <array>
#include <functional>

#include "ui/app/session_events.h"

namespace quillon {

// Two programs (or two combinations) side by side: every parameter in which they differ, by name, with
// both values as the editors show them. Each side picks its sound from the edit buffer, a bank, or the
// lists of the Genetics windows. The lists follow their sources while the window is open: a new litter, a
// received bank or an edit shows at once, and the entries chosen stay chosen where they still exist.
class PatchCompareWindow : public QWidget {
    Q_OBJECT
public:
    explicit PatchCompareWindow(SessionEvents& events, QWidget* parent = nullptr);

    // 0 programs, 1 combinations.
    void setKind(int kind);
    int kind() const { return m_kind->currentIndex(); }
    // Picks a side's source by its name ("Edit Buffer", "Bank A" ... "Bank D", "Mommy", "Daddy", "Kids",
    // "Top Offspring", "Library" for programs) and an entry of it; false when the source has no such entry.
    bool setSide(int side, const QString& source, int entry);
    QComboBox* source(int side) { return m_sources[static_cast<std::size_t>(side)]; }
    QComboBox* entry(int side) { return m_entries[static_cast<std::size_t>(side)]; }
    QTreeWidget* table() { return m_table; }
    QLabel* summary() { return m_summary; }
    QPushButton* closeButton() { return m_close; }
    // Fills the entry lists anew (the lists behind them may have changed) and compares.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Fills anew the entry lists of the sides whose source `changed` names, keeping their positions, and
    // compares again.
    void refreshSides(const std::function<bool(const QString& source)>& changed);
    void fillSources();
    void fillEntries(int side);
    void compare();
    std::vector<std::string> lines(const QString& source) const;

    Session& m_session;
    QComboBox* m_kind;
    std::array<QComboBox*, 2> m_sources{};
    std::array<QComboBox*, 2> m_entries{};
    QTreeWidget* m_table;
    QLabel* m_summary;
    QPushButton* m_close;
    bool m_filling = false;
};

} // namespace quillon
