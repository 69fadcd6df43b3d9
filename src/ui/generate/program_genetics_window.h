// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <array>

#include "ui/generate/genetics_window.h"

namespace quillon {

// "Genetics" for programs: two parent lists, five ways of breeding 100 offspring from them, the genes,
// the exclude list and Change Kids Parameter, beside the offspring lists all Genetics windows have.
class ProgramGeneticsWindow : public GeneticsWindowOf<ProgramRecord> {
    Q_OBJECT
public:
    explicit ProgramGeneticsWindow(SessionEvents& events, QWidget* parent = nullptr);

    RecordList* parentList(int list) { return m_parents[static_cast<std::size_t>(list)]; }
    QPushButton* breedButton(int method) { return m_breedButtons[static_cast<std::size_t>(method)]; }
    QCheckBox* gene(int g) { return m_genes[static_cast<std::size_t>(g)]; }
    QCheckBox* useSeed() { return m_useSeed; }
    QSpinBox* seed() { return m_seed; }
    QLabel* litterSeed() { return m_litterSeed; }
    QListWidget* excludeList() { return m_exclude; }
    QComboBox* parameterChooser() { return m_chooser; }
    QScrollBar* parameterValue() { return m_value; }
    QLabel* valueLabel() { return m_valueLabel; }
    QPushButton* applyParameter() { return m_apply; }
    QLabel* noteBox() { return m_note; }

    // What the lists' pop-up menus run (the tests call them as the menus do).
    void fillParent(int list, int bank);
    void transferToKids(int list);
    void makeMommiesFromKids();
    void breed(int method);
    void pasteEffectToAll();
    void applyFxWizToKids();
    void saveKidsAsBank();
    void saveTopAsBanks();
    void refresh() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    int mommyRow() const override { return m_parents[0]->currentRow(); }
    void addKidsItems(QMenu& menu, int row) override;
    void addTopItems(QMenu& menu) override;

private:
    QWidget* buildGenes();
    QWidget* buildParameterPanel();
    void popUpParent(int list, const QPoint& at);
    void chooseParameter(int k);
    void showValue();
    void refillParent(int list);

    std::array<RecordList*, 2> m_parents{};
    std::array<QPushButton*, 5> m_breedButtons{};
    QPushButton* m_copies;
    std::array<QCheckBox*, 7> m_genes{};
    QCheckBox* m_useSeed;
    QSpinBox* m_seed;
    QLabel* m_litterSeed;
    QListWidget* m_exclude;
    QComboBox* m_chooser;
    QScrollBar* m_value;
    QLabel* m_valueLabel;
    QPushButton* m_apply;
    QLabel* m_note;
};

} // namespace quillon
