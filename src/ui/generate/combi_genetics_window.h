// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <array>

#include "ui/generate/genetics_window.h"

namespace quillon {

// "Genetics" for combinations: copies of one Mommy combination whose chosen timbre fields are drawn between
// limits (Generate, Regenerate), effects taken from other Mommies (FX Wiz, Kid FX Wiz), and moving the
// litter into bank A, beside the offspring lists all Genetics windows have.
class CombiGeneticsWindow : public GeneticsWindowOf<CombiRecord> {
    Q_OBJECT
public:
    explicit CombiGeneticsWindow(SessionEvents& events, QWidget* parent = nullptr);

    RecordList* mommyList() { return m_mommies; }
    QCheckBox* channelBox(int t) { return m_timbres[static_cast<std::size_t>(t)]; }
    QCheckBox* parameterBox(int g) { return m_params[static_cast<std::size_t>(g)]; }
    QComboBox* channelChooser() { return m_channel; }
    QPushButton* lowPanel(int g) { return m_low[static_cast<std::size_t>(g)]; }
    QPushButton* highPanel(int g) { return m_high[static_cast<std::size_t>(g)]; }
    QScrollBar* limitBar() { return m_limitBar; }

    void fillMommies(int bank);
    void generate();
    void regenerate();
    void fxWiz();
    void kidFxWiz();
    void copies();
    void pasteEffectToAll();
    void moveKidsToBankA();
    void saveKidsAsBank();
    void refresh() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    int mommyRow() const override { return m_mommies->currentRow(); }
    void addKidsItems(QMenu& menu, int row) override;

private:
    QWidget* buildRandomiser();
    void popUpMommies(const QPoint& at);
    void openLimit(int group, bool high);
    void showLimits(int group);
    void refillMommies();
    void syncRandomiser();

    RecordList* m_mommies;
    std::array<QCheckBox*, 8> m_timbres{};
    std::array<QCheckBox*, 11> m_params{};
    std::array<QPushButton*, 8> m_low{};
    std::array<QPushButton*, 8> m_high{};
    std::array<bool, 8> m_limitMoved{};
    QComboBox* m_channel;
    QScrollBar* m_limitBar;
    int m_limitGroup = -1;
    bool m_limitHigh = false;
    bool m_loaded = false;
};

} // namespace quillon
