#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <array>

#include "ui/app/session_events.h"
#include "ui/generate/record_list.h"

namespace quillon {

class Breeding;
class PatchCompareWindow;

// "Genetics" for programs: two parent lists, five ways of breeding 100 offspring from them, the genes,
// the exclude list and Change Kids Parameter, auditioning, renaming, and keeping the best.
class ProgramGeneticsWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ProgramGeneticsWindow(SessionEvents& events, QWidget* parent = nullptr);

    RecordList* parentList(int list) { return m_parents[static_cast<std::size_t>(list)]; }
    RecordList* kidsList() { return m_kids; }
    RecordList* topList() { return m_top; }
    QPushButton* breedButton(int method) { return m_breedButtons[static_cast<std::size_t>(method)]; }
    QCheckBox* gene(int g) { return m_genes[static_cast<std::size_t>(g)]; }
    QCheckBox* autoDump() { return m_autoDump; }
    QCheckBox* autoEdit() { return m_autoEdit; }
    QListWidget* excludeList() { return m_exclude; }
    QComboBox* parameterChooser() { return m_chooser; }
    QScrollBar* parameterValue() { return m_value; }
    QLabel* valueLabel() { return m_valueLabel; }
    QPushButton* applyParameter() { return m_apply; }
    QLineEdit* renameBox() { return m_rename; }
    QLabel* noteBox() { return m_note; }

    // What the lists' pop-up menus run (the tests call them as the menus do).
    void fillParent(int list, int bank);
    void transferToKids(int list);
    void makeMommiesFromKids();
    void breed(int method);
    void copyKid(int row);
    void keepKid(int row);
    void startRename(RecordList* list, int row);
    void startRenameAll(int row);
    void pasteEffectToAll();
    void applyFxWizToKids();
    void saveKidsAsBank();
    void saveTopAsLibrary();
    void saveTopAsBanks();
    void clearTop();
    void compareWithMommy(int kidRow);
    // Refills every list from the breeding state.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    QWidget* buildGenes();
    QWidget* buildParameterPanel();
    void popUpParent(int list, const QPoint& at);
    void popUpKids(const QPoint& at);
    void popUpTop(const QPoint& at);
    void audition(const ProgramRecord& record);
    void scheduleAudition();
    void chooseParameter(int k);
    void showValue();
    void refillKids();
    void refillTop();
    void refillParent(int list);
    void renameEdited(const QString& text);
    void renameFinished();

    SessionEvents& m_events;
    Session& m_session;
    Breeding& m_breeding;
    std::array<RecordList*, 2> m_parents{};
    RecordList* m_kids;
    RecordList* m_top;
    std::array<QPushButton*, 5> m_breedButtons{};
    QPushButton* m_copies;
    std::array<QCheckBox*, 7> m_genes{};
    QCheckBox* m_autoDump;
    QCheckBox* m_autoEdit;
    QCheckBox* m_useSeed;
    QSpinBox* m_seed;
    QListWidget* m_exclude;
    QComboBox* m_chooser;
    QScrollBar* m_value;
    QLabel* m_valueLabel;
    QPushButton* m_apply;
    QLineEdit* m_rename;
    QLabel* m_note;
    QProgressBar* m_progress;
    QTimer m_auditionTimer;
    PatchCompareWindow* m_compare = nullptr;
    // The rename in progress: the list and row it renames, or every offspring (Rename All).
    RecordList* m_renaming = nullptr;
    int m_renameRow = -1;
    bool m_renameAll = false;
};

} // namespace quillon
