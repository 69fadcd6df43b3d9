#pragma once

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>
#include <QWidget>
#include <array>

#include "session/session.h"

namespace quillon {

// Two programs (or two combinations) side by side: every parameter in which they differ, by name, with
// both values as the editors show them. Each side picks its sound from the edit buffer, a bank, or the
// lists of the Genetics windows.
class PatchCompareWindow : public QWidget {
    Q_OBJECT
public:
    explicit PatchCompareWindow(Session& session, QWidget* parent = nullptr);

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
    // Fills the entry lists anew (the lists behind them may have changed) and compares.
    void refresh();

private:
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
    bool m_filling = false;
};

} // namespace quillon
