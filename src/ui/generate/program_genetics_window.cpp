#include "ui/generate/program_genetics_window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <cmath>

#include "session/breeding.h"
#include "ui/app/file_dialogs.h"
#include "ui/generate/patch_compare_window.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/name_text.h"

namespace quillon {

namespace {

const char* const kNoteText =
    "GENETICS are still in design stage.\r\n\r\nIf sound \"hangs\" - press space bar or click "
    "on another sound.\r\n \r\nIf you see weird names appear in Kids litter - that's OK. \r\n";

struct ButtonText {
    const char* caption;
    const char* toolTip;
};
constexpr ButtonText kBreedButtons[] = {
    {"Mix", "Randomly mix parent parameters"},
    {"Morph", "Morph from mother to father."},
    {"Mutate", "Randomly mix from range between parent parameters"},
    {"Generate", "Generate Random"},
    {"FX Wiz", "Apply FX from  Mommy Bank to selected  Mommy's program"},
};
constexpr ButtonText kGenes[] = {
    {"Chaos Gene", ""},
    {"Daddy is an alcoholic", "Include Semi and Pitch Detune"},
    {"Depression Gene???", ""},
    {"Broken Family Home", ""},
    {"Mad Cow Disease", ""},
    {"Dolly", ""},
    {"Drum to Multisounds", "When breeding Kids the DRUM Mode will be converted to OCS SINGLE or DOUBLE"},
};

std::vector<std::string> linesOf(const std::vector<ProgramRecord>& records) {
    std::vector<std::string> lines;
    lines.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        lines.push_back(breedingListLine(i, records[i]));
    return lines;
}

QByteArray recordBytes(const ProgramRecord& r) {
    return QByteArray(reinterpret_cast<const char*>(r.data()), static_cast<qsizetype>(r.size()));
}

} // namespace

ProgramGeneticsWindow::ProgramGeneticsWindow(SessionEvents& events, QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_events(events), m_session(events.session()),
      m_breeding(events.session().breeding()) {
    setObjectName(QStringLiteral("SndMut"));
    setWindowTitle(QStringLiteral("Genetics"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* outer = new QVBoxLayout(central);
    m_progress = new QProgressBar(central);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(6);
    outer->addWidget(m_progress);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);

    // Parents.
    auto* parentsBox = new QVBoxLayout;
    for (int list = 0; list < 2; ++list) {
        parentsBox->addWidget(
            new QLabel(list == 0 ? QStringLiteral("Mommy:") : QStringLiteral("Daddy:"), central));
        auto* l =
            new RecordList(QStringLiteral("PrList%1").arg(list),
                           list == 0 ? QStringLiteral("Source 1") : QStringLiteral("Source 2"), central);
        l->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(l, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { popUpParent(list, at); });
        connect(l, &QListWidget::currentRowChanged, this, [this, list](int row) {
            const auto& records = m_breeding.parents[static_cast<std::size_t>(list)];
            m_note->hide();
            if (row >= 0 && static_cast<std::size_t>(row) < records.size())
                audition(records[static_cast<std::size_t>(row)]);
        });
        l->setDragSource(RecordList::kProgramMime, [this, list](int row) {
            const auto& records = m_breeding.parents[static_cast<std::size_t>(list)];
            return row >= 0 && static_cast<std::size_t>(row) < records.size()
                       ? recordBytes(records[static_cast<std::size_t>(row)])
                       : QByteArray();
        });
        parentsBox->addWidget(l, 1);
        m_parents[static_cast<std::size_t>(list)] = l;
    }
    columns->addLayout(parentsBox, 2);

    // Breeding buttons, genes, auditioning.
    auto* middle = new QVBoxLayout;
    for (int b = 0; b < 5; ++b) {
        auto* button = new QPushButton(QString::fromLatin1(kBreedButtons[b].caption), central);
        button->setObjectName(QStringLiteral("SSCommand1_%1").arg(b));
        button->setToolTip(QString::fromLatin1(kBreedButtons[b].toolTip));
        connect(button, &QPushButton::clicked, this, [this, b] { breed(b); });
        middle->addWidget(button);
        m_breedButtons[static_cast<std::size_t>(b)] = button;
    }
    m_copies = new QPushButton(QStringLiteral(" ====="), central);
    m_copies->setObjectName(QStringLiteral("Copies"));
    m_copies->setToolTip(QStringLiteral("Create Copies of mommy"));
    connect(m_copies, &QPushButton::clicked, this, [this] {
        const int row = m_parents[0]->currentRow();
        if (row < 0)
            return;
        m_breeding.copiesOfMother(static_cast<std::size_t>(row));
        refillKids();
    });
    middle->addWidget(m_copies);
    middle->addWidget(buildGenes());
    m_autoDump = new QCheckBox(QStringLiteral("Auto Dump"), central);
    m_autoDump->setObjectName(QStringLiteral("AutoDump"));
    m_autoDump->setChecked(true);
    m_autoEdit = new QCheckBox(QStringLiteral("Auto Edit"), central);
    m_autoEdit->setObjectName(QStringLiteral("AutoEdit"));
    m_autoEdit->setChecked(true);
    middle->addWidget(m_autoDump);
    middle->addWidget(m_autoEdit);
    // A seed gives other offspring from the same parents, and the same seed gives the same ones again.
    auto* seedRow = new QHBoxLayout;
    m_useSeed = new QCheckBox(QStringLiteral("Seed"), central);
    m_useSeed->setObjectName(QStringLiteral("UseSeed"));
    m_seed = new QSpinBox(central);
    m_seed->setObjectName(QStringLiteral("Seed"));
    m_seed->setRange(0, 999999);
    m_seed->setToolTip(
        QStringLiteral("Breed with this seed: another seed gives other Kids, the same seed the same Kids"));
    seedRow->addWidget(m_useSeed);
    seedRow->addWidget(m_seed);
    middle->addLayout(seedRow);
    m_note = new QLabel(QString::fromLatin1(kNoteText), central);
    m_note->setObjectName(QStringLiteral("Note"));
    m_note->setWordWrap(true);
    m_note->setFrameShape(QFrame::Panel);
    middle->addWidget(m_note);
    middle->addStretch(1);
    columns->addLayout(middle, 1);

    // Offspring and top offspring.
    auto* kidsBox = new QVBoxLayout;
    kidsBox->addWidget(new QLabel(QStringLiteral("The Kids:"), central));
    m_kids = new RecordList(QStringLiteral("Kids"), QStringLiteral("Resultant Offspring"), central);
    m_kids->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_kids, &QWidget::customContextMenuRequested, this, &ProgramGeneticsWindow::popUpKids);
    connect(m_kids, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && static_cast<std::size_t>(row) < m_breeding.kids.size())
            audition(m_breeding.kids[static_cast<std::size_t>(row)]);
    });
    m_kids->setDragSource(RecordList::kProgramMime, [this](int row) {
        return row >= 0 && static_cast<std::size_t>(row) < m_breeding.kids.size()
                   ? recordBytes(m_breeding.kids[static_cast<std::size_t>(row)])
                   : QByteArray();
    });
    kidsBox->addWidget(m_kids, 3);
    kidsBox->addWidget(new QLabel(QStringLiteral("Top Offspring:"), central));
    m_top = new RecordList(QStringLiteral("TheBest"), QStringLiteral("Drag selected Kids here. "), central);
    m_top->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_top, &QWidget::customContextMenuRequested, this, &ProgramGeneticsWindow::popUpTop);
    connect(m_top, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && static_cast<std::size_t>(row) < m_breeding.topPrograms.size())
            audition(m_breeding.topPrograms[static_cast<std::size_t>(row)]);
    });
    m_top->acceptDropsFrom(m_kids, [this](int row) { keepKid(row); });
    m_top->setDragSource(RecordList::kProgramMime, [this](int row) {
        return row >= 0 && static_cast<std::size_t>(row) < m_breeding.topPrograms.size()
                   ? recordBytes(m_breeding.topPrograms[static_cast<std::size_t>(row)])
                   : QByteArray();
    });
    kidsBox->addWidget(m_top, 2);
    columns->addLayout(kidsBox, 2);
    columns->addWidget(buildParameterPanel(), 2);

    m_rename = new QLineEdit(central);
    m_rename->setObjectName(QStringLiteral("Rename"));
    m_rename->setToolTip(QStringLiteral("Rename Programs"));
    m_rename->setMaxLength(10);
    m_rename->hide();
    m_rename->installEventFilter(this);
    connect(m_rename, &QLineEdit::textEdited, this, &ProgramGeneticsWindow::renameEdited);
    connect(m_rename, &QLineEdit::returnPressed, this, &ProgramGeneticsWindow::renameFinished);

    m_auditionTimer.setSingleShot(true);
    connect(&m_auditionTimer, &QTimer::timeout, this, [this] {
        m_breeding.auditionDue(AuditionThrottle::Clock::now());
        scheduleAudition();
    });
    buildMenus();
    resize(980, 620);
}

QWidget* ProgramGeneticsWindow::buildGenes() {
    auto* box = new QGroupBox(this);
    auto* layout = new QVBoxLayout(box);
    for (int g = 0; g < 7; ++g) {
        auto* check = new QCheckBox(QString::fromLatin1(kGenes[g].caption), box);
        check->setObjectName(QStringLiteral("Gene%1").arg(g));
        if (*kGenes[g].toolTip)
            check->setToolTip(QString::fromLatin1(kGenes[g].toolTip));
        connect(check, &QCheckBox::toggled, this,
                [this, g](bool on) { m_breeding.settings.setGene(static_cast<Gene>(g), on); });
        layout->addWidget(check);
        m_genes[static_cast<std::size_t>(g)] = check;
    }
    return box;
}

QWidget* ProgramGeneticsWindow::buildParameterPanel() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Exclude parameters:"), panel));
    m_exclude = new QListWidget(panel);
    m_exclude->setObjectName(QStringLiteral("ListEn"));
    for (std::size_t k = 0; k < kBredParameterCount; ++k) {
        auto* item = new QListWidgetItem(QString::fromStdString(breedingParameterLine(k)), m_exclude);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(k == kAlwaysExcludedParameter ? Qt::Checked : Qt::Unchecked);
    }
    connect(m_exclude, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const auto k = static_cast<std::size_t>(m_exclude->row(item));
        m_breeding.settings.setExcluded(k, item->checkState() == Qt::Checked);
        // Parameter 11 stays excluded whatever is clicked.
        const Qt::CheckState shown = m_breeding.settings.excluded[k] ? Qt::Checked : Qt::Unchecked;
        if (item->checkState() != shown)
            item->setCheckState(shown);
    });
    connect(m_exclude, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_chooser->setCurrentIndex(m_exclude->row(item)); });
    layout->addWidget(m_exclude, 1);

    auto* change = new QGroupBox(QStringLiteral("Change Kids Parameter"), panel);
    auto* grid = new QGridLayout(change);
    m_chooser = new QComboBox(change);
    m_chooser->setObjectName(QStringLiteral("compar"));
    for (std::size_t k = 0; k < kBredParameterCount; ++k)
        m_chooser->addItem(QString::fromStdString(breedingParameterLine(k)));
    m_chooser->setCurrentIndex(-1);
    connect(m_chooser, &QComboBox::currentIndexChanged, this, &ProgramGeneticsWindow::chooseParameter);
    m_value = new QScrollBar(Qt::Horizontal, change);
    m_value->setObjectName(QStringLiteral("HScroll1"));
    connect(m_value, &QScrollBar::valueChanged, this, &ProgramGeneticsWindow::showValue);
    m_valueLabel = new QLabel(change);
    m_valueLabel->setObjectName(QStringLiteral("valab"));
    m_valueLabel->setToolTip(QStringLiteral("New Value to be applied to all Kids."));
    m_valueLabel->setMinimumWidth(120);
    m_apply = new QPushButton(QStringLiteral("Apply"), change);
    m_apply->setObjectName(QStringLiteral("DoPar"));
    m_apply->setToolTip(
        QStringLiteral("If new Value is higher than parameter limit - filter will be applied"));
    m_apply->setEnabled(false);
    connect(m_apply, &QPushButton::clicked, this, [this] {
        if (m_chooser->currentIndex() < 0)
            return;
        m_breeding.changeKidsParameter(static_cast<std::size_t>(m_chooser->currentIndex()), m_value->value());
        refillKids();
    });
    grid->addWidget(m_chooser, 0, 0, 1, 2);
    grid->addWidget(m_value, 1, 0, 1, 2);
    grid->addWidget(m_valueLabel, 2, 0);
    grid->addWidget(m_apply, 2, 1);
    layout->addWidget(change);
    return panel;
}

void ProgramGeneticsWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    // The program library is another window's; it opens it when it is there.
    QAction* librarian = menuBar()->addAction(QStringLiteral("&LIBRARIAN"));
    librarian->setObjectName(QStringLiteral("mnuLibrarian"));
    librarian->setEnabled(false);
    QAction* compare = menuBar()->addAction(QStringLiteral("&Compare"));
    compare->setObjectName(QStringLiteral("mnuCompare"));
    connect(compare, &QAction::triggered, this, [this] { compareWithMommy(m_kids->currentRow()); });
}

void ProgramGeneticsWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    m_breeding.readModelOption();
    refresh();
}

void ProgramGeneticsWindow::closeEvent(QCloseEvent* event) {
    // The parents and the litter go with the window; the top offspring stay for the run.
    m_breeding.parents = {};
    m_breeding.kids.clear();
    m_auditionTimer.stop();
    QMainWindow::closeEvent(event);
}

void ProgramGeneticsWindow::refresh() {
    refillParent(0);
    refillParent(1);
    refillKids();
    refillTop();
}

void ProgramGeneticsWindow::refillParent(int list) {
    m_parents[static_cast<std::size_t>(list)]->setLines(
        linesOf(m_breeding.parents[static_cast<std::size_t>(list)]));
}

void ProgramGeneticsWindow::refillKids() {
    m_kids->setLines(linesOf(m_breeding.kids));
}

void ProgramGeneticsWindow::refillTop() {
    m_top->setLines(linesOf(m_breeding.topPrograms));
}

void ProgramGeneticsWindow::fillParent(int list, int bank) {
    m_breeding.fillParentFromBank(list, bank);
    refillParent(list);
}

void ProgramGeneticsWindow::transferToKids(int list) {
    m_breeding.transferParentToKids(list);
    refillKids();
}

void ProgramGeneticsWindow::makeMommiesFromKids() {
    m_breeding.makeMommiesFromKids();
    refillParent(0);
}

void ProgramGeneticsWindow::breed(int method) {
    const auto selected = [](RecordList* l) -> std::optional<std::size_t> {
        const int row = l->currentRow();
        return row >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(row)) : std::nullopt;
    };
    m_breeding.setSeed(m_useSeed->isChecked()
                           ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(m_seed->value()))
                           : std::nullopt);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_progress->setValue(0);
    const auto message =
        m_breeding.breed(static_cast<BreedMethod>(method), selected(m_parents[0]), selected(m_parents[1]));
    QApplication::restoreOverrideCursor();
    if (message) {
        messageBox(this, QString::fromStdString(*message));
        return;
    }
    m_kids->setCurrentRow(-1);
    refillKids();
    m_progress->setValue(0);
    m_kids->setFocus();
}

void ProgramGeneticsWindow::audition(const ProgramRecord& record) {
    m_breeding.auditionProgram(record, m_autoEdit->isChecked(), m_autoDump->isChecked(),
                               AuditionThrottle::Clock::now());
    scheduleAudition();
}

void ProgramGeneticsWindow::scheduleAudition() {
    const auto at = m_breeding.auditionDueAt();
    if (!at)
        return;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*at - AuditionThrottle::Clock::now());
    m_auditionTimer.start(static_cast<int>(std::max<long long>(0, wait.count())));
}

void ProgramGeneticsWindow::chooseParameter(int k) {
    if (k < 0)
        return;
    const BreedingLimit range = kidsParameterRange(m_breeding.settings.limits, static_cast<std::size_t>(k));
    const QSignalBlocker quiet(m_value);
    m_value->setRange(range.minimum, range.maximum);
    m_apply->setEnabled(true);
    showValue();
}

void ProgramGeneticsWindow::showValue() {
    const int k = m_chooser->currentIndex();
    if (k < 0)
        return;
    m_valueLabel->setText(QString::fromStdString(
        kidsParameterText(static_cast<std::size_t>(k), m_value->value(), m_session.tables())));
}

void ProgramGeneticsWindow::copyKid(int row) {
    if (row >= 0 && static_cast<std::size_t>(row) < m_breeding.kids.size())
        m_session.model().programClipboard = m_breeding.kids[static_cast<std::size_t>(row)];
}

void ProgramGeneticsWindow::keepKid(int row) {
    if (row < 0)
        return;
    m_breeding.keepProgram(static_cast<std::size_t>(row));
    refillTop();
}

void ProgramGeneticsWindow::clearTop() {
    m_breeding.topPrograms.clear();
    refillTop();
}

void ProgramGeneticsWindow::pasteEffectToAll() {
    m_breeding.pasteEffectToAllKids(m_session.effects().effectClipboard);
    refillKids();
}

void ProgramGeneticsWindow::applyFxWizToKids() {
    m_breeding.applyFxWizToAllKids();
    refillKids();
    m_note->hide();
}

void ProgramGeneticsWindow::startRename(RecordList* list, int row) {
    const auto& records = list == m_top ? m_breeding.topPrograms : m_breeding.kids;
    if (row < 0 || static_cast<std::size_t>(row) >= records.size())
        return;
    m_renaming = list;
    m_renameRow = row;
    m_renameAll = false;
    std::string name = recordName(records[static_cast<std::size_t>(row)]);
    name.erase(name.find_last_not_of(' ') + 1);
    m_rename->setText(nameToText(name));
    const QRect r = list->visualItemRect(list->item(row));
    m_rename->setGeometry(
        QRect(list->mapTo(centralWidget(), r.topLeft()), QSize(std::max(r.width(), 120), r.height() + 6)));
    m_rename->show();
    m_rename->raise();
    m_rename->setFocus();
}

void ProgramGeneticsWindow::startRenameAll(int row) {
    startRename(m_kids, row);
    m_renameAll = m_renaming == m_kids;
}

void ProgramGeneticsWindow::renameEdited(const QString& text) {
    if (!m_renaming || m_renameAll)
        return;
    auto& records = m_renaming == m_top ? m_breeding.topPrograms : m_breeding.kids;
    Breeding::rename(records, static_cast<std::size_t>(m_renameRow), textToName(text));
    if (QListWidgetItem* item = m_renaming->item(m_renameRow))
        item->setText(nameToText(breedingListLine(static_cast<std::size_t>(m_renameRow),
                                                  records[static_cast<std::size_t>(m_renameRow)])));
}

void ProgramGeneticsWindow::renameFinished() {
    if (m_renameAll) {
        renameAll(m_breeding.kids, textToName(m_rename->text()));
        refillKids();
    }
    m_renaming = nullptr;
    m_renameAll = false;
    m_rename->hide();
}

bool ProgramGeneticsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_rename && event->type() == QEvent::FocusOut && m_rename->isVisible()) {
        m_renaming = nullptr;
        m_renameAll = false;
        m_rename->hide();
    }
    return QMainWindow::eventFilter(watched, event);
}

void ProgramGeneticsWindow::saveKidsAsBank() {
    const QString path =
        askSaveFileName(this, m_session, QStringLiteral("Save Program Bank"), QString(),
                        qtFileFilter("Program Single Bank (*.1pb)|*.1pb|"), QStringLiteral("1pb"));
    if (!path.isEmpty())
        m_breeding.saveKidsAsBank(path.toStdString());
}

void ProgramGeneticsWindow::saveTopAsLibrary() {
    const QString path =
        askSaveFileName(this, m_session, QStringLiteral("Save 01w Program Library File"), QString(),
                        qtFileFilter("Program Bank (*.1pl)|*.1pl"), QStringLiteral("1pl"));
    if (!path.isEmpty())
        m_breeding.saveTopAsLibrary(path.toStdString());
}

void ProgramGeneticsWindow::saveTopAsBanks() {
    const QString path =
        askSaveFileName(this, m_session, QStringLiteral("Save Program Bank"), QString(),
                        qtFileFilter("01W Program Banks (*.01b)|*.01b|"), QStringLiteral("01b"));
    if (!path.isEmpty())
        m_breeding.saveTopAsBanks(path.toStdString());
}

void ProgramGeneticsWindow::compareWithMommy(int kidRow) {
    if (!m_compare)
        m_compare = new PatchCompareWindow(m_session, this);
    m_compare->setKind(0);
    m_compare->setSide(0, QStringLiteral("Mommy"), std::max(0, m_parents[0]->currentRow()));
    m_compare->setSide(1, QStringLiteral("Kids"), std::max(0, kidRow));
    m_compare->show();
    m_compare->raise();
}

void ProgramGeneticsWindow::popUpParent(int list, const QPoint& at) {
    QMenu menu(this);
    for (int bank = 0; bank < 4; ++bank)
        connect(menu.addAction(QStringLiteral("Insert From Bank %1").arg(QChar('A' + bank))),
                &QAction::triggered, this, [this, list, bank] { fillParent(list, bank); });
    menu.addAction(QStringLiteral("Insert From File"))->setEnabled(false);
    connect(menu.addAction(QStringLiteral("Transfer to Kids")), &QAction::triggered, this,
            [this, list] { transferToKids(list); });
    menu.exec(m_parents[static_cast<std::size_t>(list)]->viewport()->mapToGlobal(at));
}

void ProgramGeneticsWindow::popUpKids(const QPoint& at) {
    QListWidgetItem* item = m_kids->itemAt(at);
    if (!item)
        return;
    const int row = m_kids->row(item);
    m_kids->setCurrentRow(row);
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("&Copy ") + item->text()), &QAction::triggered, this,
            [this, row] { copyKid(row); });
    connect(menu.addAction(QStringLiteral("&Rename ")), &QAction::triggered, this,
            [this, row] { startRename(m_kids, row); });
    connect(menu.addAction(QStringLiteral("Rename All")), &QAction::triggered, this,
            [this, row] { startRenameAll(row); });
    connect(menu.addAction(QStringLiteral("Paste Effect to All")), &QAction::triggered, this,
            &ProgramGeneticsWindow::pasteEffectToAll);
    connect(menu.addAction(QStringLiteral("Apply FX Wiz to Kids")), &QAction::triggered, this,
            &ProgramGeneticsWindow::applyFxWizToKids);
    connect(menu.addAction(QStringLiteral("Save as Program Bank")), &QAction::triggered, this,
            &ProgramGeneticsWindow::saveKidsAsBank);
    connect(menu.addAction(QStringLiteral("Make Mommies from Kids")), &QAction::triggered, this,
            &ProgramGeneticsWindow::makeMommiesFromKids);
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("Compare with Mommy")), &QAction::triggered, this,
            [this, row] { compareWithMommy(row); });
    menu.exec(m_kids->viewport()->mapToGlobal(at));
}

void ProgramGeneticsWindow::popUpTop(const QPoint& at) {
    const int row = m_top->currentRow();
    if (row < 0)
        return;
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("&Rename")), &QAction::triggered, this,
            [this, row] { startRename(m_top, row); });
    connect(menu.addAction(QStringLiteral("&Copy ") + m_top->item(row)->text()), &QAction::triggered, this,
            [this, row] {
                if (static_cast<std::size_t>(row) < m_breeding.topPrograms.size())
                    m_session.model().programClipboard =
                        m_breeding.topPrograms[static_cast<std::size_t>(row)];
            });
    connect(menu.addAction(QStringLiteral("C&lear Top Offspring")), &QAction::triggered, this,
            &ProgramGeneticsWindow::clearTop);
    connect(menu.addAction(QStringLiteral("Save As Program Library File")), &QAction::triggered, this,
            &ProgramGeneticsWindow::saveTopAsLibrary);
    QAction* banks = menu.addAction(QStringLiteral("Save As Program Bank"));
    banks->setEnabled(m_breeding.topPrograms.size() >= 200);
    connect(banks, &QAction::triggered, this, &ProgramGeneticsWindow::saveTopAsBanks);
    menu.exec(m_top->viewport()->mapToGlobal(at));
}

} // namespace quillon
