#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <array>

#include "ui/app/session_events.h"
#include "ui/generate/record_list.h"

namespace quillon {

class Breeding;
class PatchCompareWindow;

// "Genetics" for combinations: copies of one Mommy combination whose chosen timbre fields are drawn between
// limits (Generate, Regenerate), effects taken from other Mommies (FX Wiz, Kid FX Wiz), auditioning,
// renaming, keeping the best and moving the litter into bank A.
class CombiGeneticsWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit CombiGeneticsWindow(SessionEvents& events, QWidget* parent = nullptr);

    RecordList* mommyList() { return m_mommies; }
    RecordList* kidsList() { return m_kids; }
    RecordList* topList() { return m_top; }
    QCheckBox* channelBox(int t) { return m_timbres[static_cast<std::size_t>(t)]; }
    QCheckBox* parameterBox(int g) { return m_params[static_cast<std::size_t>(g)]; }
    QComboBox* channelChooser() { return m_channel; }
    QPushButton* lowPanel(int g) { return m_low[static_cast<std::size_t>(g)]; }
    QPushButton* highPanel(int g) { return m_high[static_cast<std::size_t>(g)]; }
    QScrollBar* limitBar() { return m_limitBar; }
    QCheckBox* autoDump() { return m_autoDump; }
    QCheckBox* autoEdit() { return m_autoEdit; }
    QLineEdit* renameBox() { return m_rename; }

    void fillMommies(int bank);
    void generate();
    void regenerate();
    void fxWiz();
    void kidFxWiz();
    void copies();
    void keepKid(int row);
    void startRename(RecordList* list, int row);
    void startRenameAll(int row);
    void pasteEffectToAll();
    void moveKidsToBankA();
    void saveKidsAsBank();
    void saveTopAsLibrary();
    void clearTop();
    void compareWithMommy(int kidRow);
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildRandomiser();
    void buildMenus();
    void popUpMommies(const QPoint& at);
    void popUpKids(const QPoint& at);
    void popUpTop(const QPoint& at);
    void audition(const CombiRecord& record);
    void scheduleAudition();
    void openLimit(int group, bool high);
    void showLimits(int group);
    void refillMommies();
    void refillKids();
    void refillTop();
    void renameEdited(const QString& text);
    void renameFinished();
    void syncRandomiser();

    SessionEvents& m_events;
    Session& m_session;
    Breeding& m_breeding;
    RecordList* m_mommies;
    RecordList* m_kids;
    RecordList* m_top;
    std::array<QCheckBox*, 8> m_timbres{};
    std::array<QCheckBox*, 11> m_params{};
    std::array<QPushButton*, 8> m_low{};
    std::array<QPushButton*, 8> m_high{};
    std::array<bool, 8> m_limitMoved{};
    QComboBox* m_channel;
    QScrollBar* m_limitBar;
    int m_limitGroup = -1;
    bool m_limitHigh = false;
    QCheckBox* m_autoDump;
    QCheckBox* m_autoEdit;
    QLineEdit* m_rename;
    QProgressBar* m_progress;
    QTimer m_auditionTimer;
    PatchCompareWindow* m_compare = nullptr;
    RecordList* m_renaming = nullptr;
    int m_renameRow = -1;
    bool m_renameAll = false;
    bool m_loaded = false;
};

} // namespace quillon
