// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "session/effects_editing.h"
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
    {"Drum to Multisounds", "When breeding Kids the DRUM Mode will be converted to OSC SINGLE or DOUBLE"},
};

} // namespace

constexpr GeneticsWindow::Texts kProgramTexts{"SndMut",
                                              "Rename Programs",
                                              "Save As Program Library File",
                                              "Save 01w Program Library File",
                                              "Program Bank (*.1pl)|*.1pl",
                                              "1pl",
                                              RecordList::kProgramMime,
                                              0};

ProgramGeneticsWindow::ProgramGeneticsWindow(SessionEvents& events, QWidget* parent)
    : GeneticsWindowOf<ProgramRecord>(events, kProgramTexts, parent) {
    QWidget* central = centralWidget();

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
        const auto audition = [this, list](int row) {
            const auto& records = m_breeding.parents[static_cast<std::size_t>(list)];
            m_note->hide();
            if (row >= 0 && static_cast<std::size_t>(row) < records.size())
                m_breeding.auditionProgram(records[static_cast<std::size_t>(row)], autoEdit()->isChecked(),
                                           autoDump()->isChecked());
        };
        connect(l, &QListWidget::currentRowChanged, this, audition);
        connect(l, &RecordList::currentClickedAgain, this, audition);
        l->setDragSource(RecordList::kProgramMime, [this, list](int row) {
            const auto& records = m_breeding.parents[static_cast<std::size_t>(list)];
            return row >= 0 && static_cast<std::size_t>(row) < records.size()
                       ? recordBytes(records[static_cast<std::size_t>(row)])
                       : QByteArray();
        });
        parentsBox->addWidget(l, 1);
        m_parents[static_cast<std::size_t>(list)] = l;
    }
    columns()->addLayout(parentsBox, 2);

    // Breeding buttons, genes, auditioning.
    auto* middle = new QVBoxLayout;
    for (int b = 0; b < 5; ++b) {
        auto* button = new QPushButton(QString::fromLatin1(kBreedButtons[b].caption), central);
        button->setObjectName(QStringLiteral("breed%1").arg(b));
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
    middle->addWidget(autoDump());
    middle->addWidget(autoEdit());
    // A seed gives other offspring from the same parents, and the same seed gives the same ones again.
    auto* seedRow = new QHBoxLayout;
    m_useSeed = new QCheckBox(QStringLiteral("Seed"), central);
    m_useSeed->setObjectName(QStringLiteral("UseSeed"));
    m_seed = new QSpinBox(central);
    m_seed->setObjectName(QStringLiteral("Seed"));
    m_seed->setAccessibleName(QStringLiteral("Seed"));
    m_seed->setRange(0, UniformRandom::kSeedLimit - 1);
    m_seed->setToolTip(QStringLiteral("The seed of the Kids shown. Ticked: breed with this seed, so the same "
                                      "seed gives the same Kids again"));
    seedRow->addWidget(m_useSeed);
    seedRow->addWidget(m_seed, 1);
    middle->addLayout(seedRow);
    m_litterSeed = new QLabel(central);
    m_litterSeed->setObjectName(QStringLiteral("LitterSeed"));
    middle->addWidget(m_litterSeed);
    m_note = new QLabel(QString::fromLatin1(kNoteText), central);
    m_note->setObjectName(QStringLiteral("Note"));
    m_note->setWordWrap(true);
    m_note->setFrameShape(QFrame::Panel);
    middle->addWidget(m_note);
    middle->addStretch(1);
    columns()->addLayout(middle, 1);

    // Offspring and top offspring, then the parameters.
    columns()->addLayout(kidsColumn(), 2);
    columns()->addWidget(buildParameterPanel(), 2);

    buildMenus(false);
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
    m_value->setObjectName(QStringLiteral("value"));
    connect(m_value, &QScrollBar::valueChanged, this, &ProgramGeneticsWindow::showValue);
    m_valueLabel = new QLabel(change);
    m_valueLabel->setObjectName(QStringLiteral("valab"));
    m_valueLabel->setToolTip(QStringLiteral("New Value to be applied to all Kids."));
    m_valueLabel->setMinimumWidth(120);
    m_apply = new QPushButton(QStringLiteral("Apply"), change);
    m_apply->setObjectName(QStringLiteral("applyValue"));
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

void ProgramGeneticsWindow::showEvent(QShowEvent* event) {
    GeneticsWindow::showEvent(event);
    m_breeding.readModelOption();
    refresh();
}

void ProgramGeneticsWindow::closeEvent(QCloseEvent* event) {
    // The parents and the litter go with the window; the top offspring stay for the run.
    m_breeding.parents = {};
    m_breeding.kids.clear();
    m_litterSeed->clear();
    emit m_events.breedingListsChanged();
    QMainWindow::closeEvent(event);
}

void ProgramGeneticsWindow::refresh() {
    refillParent(0);
    refillParent(1);
    GeneticsWindow::refresh();
}

void ProgramGeneticsWindow::refillParent(int list) {
    m_parents[static_cast<std::size_t>(list)]->setLines(
        breedingLines(m_breeding.parents[static_cast<std::size_t>(list)]));
    emit m_events.breedingListsChanged();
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
    const auto seed = m_useSeed->isChecked()
                          ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(m_seed->value()))
                          : std::nullopt;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto message = m_breeding.breed(static_cast<BreedMethod>(method), selected(m_parents[0]),
                                          selected(m_parents[1]), seed);
    QApplication::restoreOverrideCursor();
    if (message) {
        messageBox(this, QString::fromStdString(*message));
        return;
    }
    // The seed box holds the seed of the litter shown: ticking "Seed" breeds this litter again.
    if (const auto bred = m_breeding.litterSeed()) {
        const QSignalBlocker quiet(m_seed);
        m_seed->setValue(static_cast<int>(*bred));
        m_litterSeed->setText(QStringLiteral("Kids bred from seed %1").arg(*bred));
    }
    kidsList()->setCurrentRow(-1);
    refillKids();
    kidsList()->setFocus();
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

void ProgramGeneticsWindow::pasteEffectToAll() {
    m_breeding.pasteEffectToAllKids(m_session.effects().effectClipboard);
    refillKids();
}

void ProgramGeneticsWindow::applyFxWizToKids() {
    m_breeding.applyFxWizToAllKids();
    refillKids();
    m_note->hide();
}

void ProgramGeneticsWindow::saveKidsAsBank() {
    const QString path =
        askSaveFileName(this, m_session, QStringLiteral("Save Program Bank"), QString(),
                        qtFileFilter("Program Single Bank (*.1pb)|*.1pb|"), QStringLiteral("1pb"));
    if (!path.isEmpty())
        reportWrite(m_breeding.saveKidsAsBank(path.toStdString()), path);
}

void ProgramGeneticsWindow::saveTopAsBanks() {
    const QString path =
        askSaveFileName(this, m_session, QStringLiteral("Save Program Bank"), QString(),
                        qtFileFilter("01W Program Banks (*.01b)|*.01b|"), QStringLiteral("01b"));
    if (!path.isEmpty())
        reportWrite(m_breeding.saveTopAsBanks(path.toStdString()), path);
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

void ProgramGeneticsWindow::addKidsItems(QMenu& menu, int) {
    connect(menu.addAction(QStringLiteral("Paste Effect to All")), &QAction::triggered, this,
            &ProgramGeneticsWindow::pasteEffectToAll);
    connect(menu.addAction(QStringLiteral("Apply FX Wiz to Kids")), &QAction::triggered, this,
            &ProgramGeneticsWindow::applyFxWizToKids);
    connect(menu.addAction(QStringLiteral("Save as Program Bank")), &QAction::triggered, this,
            &ProgramGeneticsWindow::saveKidsAsBank);
    connect(menu.addAction(QStringLiteral("Make Mommies from Kids")), &QAction::triggered, this,
            &ProgramGeneticsWindow::makeMommiesFromKids);
}

void ProgramGeneticsWindow::addTopItems(QMenu& menu) {
    QAction* banks = menu.addAction(QStringLiteral("Save As Program Bank"));
    banks->setEnabled(m_breeding.topPrograms.size() >= 200);
    connect(banks, &QAction::triggered, this, &ProgramGeneticsWindow::saveTopAsBanks);
}

} // namespace quillon
