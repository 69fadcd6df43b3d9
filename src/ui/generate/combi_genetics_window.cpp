// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generate/combi_genetics_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "session/breeding.h"
#include "session/effects_editing.h"
#include "ui/app/file_dialogs.h"
#include "ui/generate/patch_compare_window.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/name_text.h"

namespace quillon {

namespace {

// The captions follow the group order: index g is cast to TimbreGroup and is also used in the
// checkbox and limit-button object names.
constexpr const char* kGroupCaptions[] = {"Programs", "Level",      "Pan",        "Transpose",
                                          "Detune",   "Send C - D", "Key Window", "Vel. Window"};
// The index of the Send C - D group, whose row is built but hidden.
constexpr int kSendCD = 5;

// currentRow() is -1 when nothing is selected, and that becomes nullopt for the breeding calls.
std::optional<std::size_t> rowOf(const RecordList* l) {
    const int row = l->currentRow();
    return row >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(row)) : std::nullopt;
}

} // namespace

// These texts are read by GeneticsWindow for the object name, the rename tooltip, the library save
// dialog and menu item, the drag mime type and the compare kind.
constexpr GeneticsWindow::Texts kCombiTexts{"CmbMut",
                                            "Rename Combis",
                                            "Save As Combi Library File",
                                            "Save Combination Library",
                                            "Combi Library (*.1cl)|*.1cl",
                                            "1cl",
                                            RecordList::kCombiMime,
                                            1};

// The window is built in three columns with stretches 2, 3 and 2: the Mommy list, then the buttons
// and randomiser, then the base class's Kids and Top column. Menus come last.
CombiGeneticsWindow::CombiGeneticsWindow(SessionEvents& events, QWidget* parent)
    : GeneticsWindowOf<CombiRecord>(events, kCombiTexts, parent) {
    QWidget* central = centralWidget();
    auto* left = new QVBoxLayout;
    auto* banks = new QHBoxLayout;
    banks->addWidget(new QLabel(QStringLiteral("Mommy:"), central));
    // Buttons A and B refill the Mommy list from bank 0 or bank 1.
    for (int bank = 0; bank < 2; ++bank) {
        auto* b = new QPushButton(bank == 0 ? QStringLiteral("A") : QStringLiteral("B"), central);
        b->setObjectName(QStringLiteral("BnCom%1").arg(bank));
        b->setToolTip(bank == 0 ? QStringLiteral("RAM A Bank") : QStringLiteral("RAM B Bank"));
        b->setMaximumWidth(32);
        connect(b, &QPushButton::clicked, this, [this, bank] { fillMommies(bank); });
        banks->addWidget(b);
    }
    left->addLayout(banks);
    m_mommies = new RecordList(QStringLiteral("PrList"), QStringLiteral("Source 1"), central);
    m_mommies->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_mommies, &QWidget::customContextMenuRequested, this, &CombiGeneticsWindow::popUpMommies);
    // The row is checked against the Mommy list because currentRowChanged sends -1 when the list
    // is cleared. currentClickedAgain lets a second click on the same row play it again. The Auto
    // Edit and Auto Dump states are read at each call.
    const auto audition = [this](int row) {
        if (row >= 0 && static_cast<std::size_t>(row) < m_breeding.combiMommies.size())
            m_breeding.auditionCombi(m_breeding.combiMommies[static_cast<std::size_t>(row)],
                                     autoEdit()->isChecked(), autoDump()->isChecked());
    };
    connect(m_mommies, &QListWidget::currentRowChanged, this, audition);
    connect(m_mommies, &RecordList::currentClickedAgain, this, audition);
    left->addWidget(m_mommies, 1);
    columns()->addLayout(left, 2);

    auto* middle = new QVBoxLayout;
    // This helper captures central and middle by reference, so it must only run inside this
    // constructor.
    const auto button = [&](const char* name, const char* caption, const char* tip,
                            void (CombiGeneticsWindow::*slot)()) {
        auto* b = new QPushButton(QString::fromLatin1(caption), central);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(tip));
        connect(b, &QPushButton::clicked, this, slot);
        middle->addWidget(b);
    };
    button("copies", " =======", "Create Copies of mommy", &CombiGeneticsWindow::copies);
    button("generate", "Generate", "Generate Random", &CombiGeneticsWindow::generate);
    button("fxWiz", "FX Wiz", "Apply FX from random Combis from Mommy Bank.", &CombiGeneticsWindow::fxWiz);
    button("kidFxWiz", "Kid FX Wiz", "Apply FX from random Combis from Mommy Bank to Kids",
           &CombiGeneticsWindow::kidFxWiz);
    button("regenerate", "Regenerate", "Randomize Kids parameters.", &CombiGeneticsWindow::regenerate);
    middle->addWidget(autoDump());
    middle->addWidget(autoEdit());
    middle->addWidget(buildRandomiser());
    middle->addStretch(1);
    columns()->addLayout(middle, 3);
    columns()->addLayout(kidsColumn(), 2);

    // true adds a disabled blank menu entry between LIBRARIAN and Compare.
    buildMenus(true);
    resize(1000, 620);
}

// Channel checkbox t goes to row t % 4 and column t / 4, so channels 1-4 fill the first column and
// 5-8 the second.
QWidget* CombiGeneticsWindow::buildRandomiser() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* channels = new QGridLayout;
    for (int t = 0; t < 8; ++t) {
        auto* c = new QCheckBox(QStringLiteral("Channel %1").arg(t + 1), box);
        c->setObjectName(QStringLiteral("Gene%1").arg(t));
        connect(c, &QCheckBox::toggled, this, &CombiGeneticsWindow::syncRandomiser);
        channels->addWidget(c, t % 4, t / 4);
        m_timbres[static_cast<std::size_t>(t)] = c;
    }
    layout->addLayout(channels);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Include parameters:"), box), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Limits:"), box), 0, 1, 1, 2);
    // Each group has an include checkbox plus flat low and high buttons that show its limits; a
    // click on either button opens the shared limit bar.
    for (int g = 0; g < 8; ++g) {
        auto* c = new QCheckBox(QString::fromLatin1(kGroupCaptions[g]), box);
        c->setObjectName(QStringLiteral("GPaR%1").arg(g));
        connect(c, &QCheckBox::toggled, this, &CombiGeneticsWindow::syncRandomiser);
        auto* low = new QPushButton(box);
        low->setObjectName(QStringLiteral("LLp%1").arg(g));
        auto* high = new QPushButton(box);
        high->setObjectName(QStringLiteral("LHp%1").arg(g));
        for (QPushButton* p : {low, high}) {
            p->setFlat(true);
            p->setMinimumWidth(56);
            p->setStyleSheet(QStringLiteral("QPushButton { border: 1px inset gray; }"));
        }
        connect(low, &QPushButton::clicked, this, [this, g] { openLimit(g, false); });
        connect(high, &QPushButton::clicked, this, [this, g] { openLimit(g, true); });
        grid->addWidget(c, g + 1, 0);
        grid->addWidget(low, g + 1, 1);
        grid->addWidget(high, g + 1, 2);
        // The Send C - D widgets are still created and stored, so the indexes of m_params, m_low
        // and m_high stay aligned with TimbreGroup.
        if (g == kSendCD)
            for (QWidget* w : std::initializer_list<QWidget*>{c, low, high})
                w->hide();
        m_params[static_cast<std::size_t>(g)] = c;
        m_low[static_cast<std::size_t>(g)] = low;
        m_high[static_cast<std::size_t>(g)] = high;
        // The first captions come from the randomiser type's static start texts. Later captions
        // are drawn by showLimits with the session's name tables.
        const auto [lowText, highText] = TimbreRandomiser::startTexts(static_cast<TimbreGroup>(g));
        low->setText(QString::fromStdString(lowText));
        high->setText(QString::fromStdString(highText));
    }
    layout->addLayout(grid);
    auto* modes = new QGridLayout;
    // The three mode checkboxes take m_params slots 8..10, after the eight groups, and their
    // object names continue as GPaR8..GPaR10.
    const char* const kModeCaptions[] = {"Set to Channel", "Turn ON", "Turn OFF"};
    for (int i = 0; i < 3; ++i) {
        auto* c = new QCheckBox(QString::fromLatin1(kModeCaptions[i]), box);
        c->setObjectName(QStringLiteral("GPaR%1").arg(8 + i));
        m_params[static_cast<std::size_t>(8 + i)] = c;
        modes->addWidget(c, i, 0);
    }
    // "Turn ON" and "Turn OFF" exclude each other.
    connect(m_params[9], &QCheckBox::clicked, this, [this](bool on) {
        // Only user clicks reach these handlers. The other box is unchecked with its signals
        // blocked, and the flags reach the randomiser's turnOn and turnOff at the next
        // syncRandomiser.
        m_breeding.randomiser.checkTurnOn(on);
        const QSignalBlocker quiet(m_params[10]);
        m_params[10]->setChecked(false);
    });
    connect(m_params[10], &QCheckBox::clicked, this, [this](bool on) {
        m_breeding.randomiser.checkTurnOff(on);
        const QSignalBlocker quiet(m_params[9]);
        m_params[9]->setChecked(false);
    });
    // Set to Channel and the channel chooser sync as soon as they change.
    connect(m_params[8], &QCheckBox::toggled, this, &CombiGeneticsWindow::syncRandomiser);
    m_channel = new QComboBox(box);
    m_channel->setObjectName(QStringLiteral("Channel"));
    for (int c = 1; c <= 16; ++c)
        m_channel->addItem(QString::number(c));
    connect(m_channel, &QComboBox::currentIndexChanged, this, &CombiGeneticsWindow::syncRandomiser);
    modes->addWidget(m_channel, 0, 1);
    layout->addLayout(modes);
    // The bar is a child of the window, not of box, so openLimit can place it over a limit button
    // in window coordinates. It stays hidden until a button is clicked.
    m_limitBar = new QScrollBar(Qt::Horizontal, this);
    m_limitBar->setObjectName(QStringLiteral("limitBar"));
    m_limitBar->hide();
    m_limitBar->installEventFilter(this);
    connect(m_limitBar, &QScrollBar::valueChanged, this, [this](int v) {
        // m_limitGroup is -1 while openLimit sets the range and value, so those valueChanged calls
        // are ignored.
        if (m_limitGroup < 0)
            return;
        const auto g = static_cast<TimbreGroup>(m_limitGroup);
        if (m_limitHigh)
            m_breeding.randomiser.setHigh(g, v);
        else
            m_breeding.randomiser.setLow(g, v);
        // The group is marked as limited by the user, and both of its captions are redrawn.
        m_limitMoved[static_cast<std::size_t>(m_limitGroup)] = true;
        showLimits(m_limitGroup);
    });
    return box;
}

// Copies every checkbox into the randomiser: the eight timbres, the first kTimbreGroupCount group
// boxes and the three mode flags. Channel index 0 is the item "1"; max(0, …) turns the -1 of an
// empty chooser into 0.
void CombiGeneticsWindow::syncRandomiser() {
    TimbreRandomiser& r = m_breeding.randomiser;
    for (std::size_t t = 0; t < 8; ++t)
        r.timbres[t] = m_timbres[t]->isChecked();
    for (std::size_t g = 0; g < kTimbreGroupCount; ++g)
        r.groups[g] = m_params[g]->isChecked();
    r.setChannel = m_params[8]->isChecked();
    r.channel = std::max(0, m_channel->currentIndex());
    r.turnOn = m_params[9]->isChecked();
    r.turnOff = m_params[10]->isChecked();
}

// The bar takes the group's fixed range and starts at the current low or high limit.
void CombiGeneticsWindow::openLimit(int group, bool high) {
    const auto g = static_cast<TimbreGroup>(group);
    const GroupLimits range = TimbreRandomiser::range(g);
    m_limitGroup = -1; // setting the range is no move of the user's
    m_limitBar->setRange(range.low, range.high);
    m_limitBar->setValue(high ? m_breeding.randomiser.limits(g).high : m_breeding.randomiser.limits(g).low);
    QPushButton* panel =
        high ? m_high[static_cast<std::size_t>(group)] : m_low[static_cast<std::size_t>(group)];
    // The bar is centred over the button and is at least 140 wide. For a button at x = 300 that is
    // 56 wide, the width is max(140, 112) = 140, and the left edge is 300 + 28 - 70 = 258.
    const QPoint at = panel->mapTo(this, QPoint(0, 0));
    const int width = std::max(140, panel->width() * 2);
    m_limitBar->setGeometry(at.x() + panel->width() / 2 - width / 2, at.y(), width, panel->height());
    m_limitGroup = group;
    m_limitHigh = high;
    m_limitBar->show();
    m_limitBar->raise();
    // Focus is needed because losing it is what hides the bar, through eventFilter.
    m_limitBar->setFocus();
}

// Both ends are formatted with the session's name tables, so a limit can show as a name rather
// than a bare number.
void CombiGeneticsWindow::showLimits(int group) {
    const auto g = static_cast<TimbreGroup>(group);
    const GroupLimits& l = m_breeding.randomiser.limits(g);
    const NameTables& t = m_session.tables();
    m_low[static_cast<std::size_t>(group)]->setText(
        QString::fromStdString(m_breeding.randomiser.limitText(g, l.low, t)));
    m_high[static_cast<std::size_t>(group)]->setText(
        QString::fromStdString(m_breeding.randomiser.limitText(g, l.high, t)));
}

// Bank 0 is loaded into the Mommies only on the first show. Later shows just refresh, so a bank
// chosen by the user stays.
void CombiGeneticsWindow::showEvent(QShowEvent* event) {
    GeneticsWindow::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        m_breeding.fillCombiMommies(0);
    }
    refresh();
}

// This extends the base refresh, which redraws the Kids and Top lists, with the Mommy list.
void CombiGeneticsWindow::refresh() {
    refillMommies();
    GeneticsWindow::refresh();
}

// Each refill announces the change so that other views of the breeding lists follow.
void CombiGeneticsWindow::refillMommies() {
    m_mommies->setLines(breedingLines(m_breeding.combiMommies));
    emit m_events.breedingListsChanged();
}

void CombiGeneticsWindow::fillMommies(int bank) {
    m_breeding.fillCombiMommies(bank);
    // The selection is cleared before the new bank is listed, so no row of the old bank stays
    // selected; the -1 this sends is ignored by audition.
    m_mommies->setCurrentRow(-1);
    refillMommies();
}

// syncRandomiser runs first because the Turn ON and Turn OFF boxes do not sync when clicked. The
// wait cursor is restored before the result is checked, and on failure the Kids list is left as it
// was.
void CombiGeneticsWindow::generate() {
    syncRandomiser();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = m_breeding.generateCombis(rowOf(m_mommies));
    QApplication::restoreOverrideCursor();
    if (!done)
        return;
    refillKids();
    kidsList()->setFocus();
}

// Regenerate works on the existing Kids, so no Mommy row is passed.
void CombiGeneticsWindow::regenerate() {
    syncRandomiser();
    if (!m_breeding.regenerateCombis())
        return;
    refillKids();
    kidsList()->setFocus();
}

// Uses the selected Mommy, or nullopt when none is selected. The Kids list is refilled whatever
// the result.
void CombiGeneticsWindow::fxWiz() {
    m_breeding.combiFxWiz(rowOf(m_mommies));
    refillKids();
}

void CombiGeneticsWindow::kidFxWiz() {
    m_breeding.combiKidFxWiz();
    refillKids();
}

void CombiGeneticsWindow::copies() {
    if (!m_breeding.combiCopies(rowOf(m_mommies)))
        return;
    refillKids();
    kidsList()->setFocus();
}

// Takes the effect from the session's effect clipboard; the Kids menu enables this item only when
// that clipboard is not empty.
void CombiGeneticsWindow::pasteEffectToAll() {
    m_breeding.pasteEffectToAllCombiKids(m_session.effects().effectClipboard);
    refillKids();
}

// Only the status line reports success. Nothing is sent to the instrument.
void CombiGeneticsWindow::moveKidsToBankA() {
    if (m_breeding.moveKidsToBankA())
        m_session.setStatus(" Kids moved to Bank A (not sent to the 01W)");
}

// The limit bar is hidden on focus loss, and every event still goes on to the base filter, which
// watches the rename editor.
bool CombiGeneticsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == m_limitBar)
        m_limitBar->hide();
    return GeneticsWindow::eventFilter(watched, event);
}

// The "|"-separated filter is converted by qtFileFilter. A cancelled dialog returns an empty path
// and nothing is written.
void CombiGeneticsWindow::saveKidsAsBank() {
    const QString path =
        askSaveFileName(this, m_session, QStringLiteral("Save Combi Bank"), QString(),
                        qtFileFilter("Combi Single Bank (*.1cb)|*.1cb|"), QStringLiteral("1cb"));
    if (!path.isEmpty())
        reportWrite(m_breeding.saveCombiKidsAsBank(path.toStdString()), path);
}

// Insert From File is listed but disabled. Transfer to Kids refills only the Kids list.
void CombiGeneticsWindow::popUpMommies(const QPoint& at) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("Insert From File"))->setEnabled(false);
    connect(menu.addAction(QStringLiteral("Transfer to Kids")), &QAction::triggered, this, [this] {
        m_breeding.transferCombiMommiesToKids();
        refillKids();
    });
    menu.exec(m_mommies->viewport()->mapToGlobal(at));
}

// The row is not needed here. These items sit in the base Kids menu between Rename All and the
// separator.
void CombiGeneticsWindow::addKidsItems(QMenu& menu, int) {
    QAction* paste = menu.addAction(QStringLiteral("Paste Effect to All"));
    paste->setEnabled(!m_session.effects().effectClipboard.empty());
    connect(paste, &QAction::triggered, this, &CombiGeneticsWindow::pasteEffectToAll);
    connect(menu.addAction(QStringLiteral("Save As Bank")), &QAction::triggered, this,
            &CombiGeneticsWindow::saveKidsAsBank);
    connect(menu.addAction(QStringLiteral("Make Mommy from Kids")), &QAction::triggered, this, [this] {
        m_breeding.makeCombiMommyFromKids();
        // The new Mommy appears in the Mommy list, so that list is the one refilled.
        refillMommies();
    });
    connect(menu.addAction(QStringLiteral("Move All Kids to Bank A")), &QAction::triggered, this,
            &CombiGeneticsWindow::moveKidsToBankA);
}

} // namespace quillon
