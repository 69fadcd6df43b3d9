// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/combi_loader.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "presentation/file_name_proposal.h"
#include "presentation/item_summary.h"
#include "session/exports.h"
#include "session/file_commands.h"
#include "ui/app/file_dialogs.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/name_text.h"

namespace quillon {

CombiLoader::CombiLoader(SessionEvents& events, QWidget* parent)
    : QDialog(parent), m_events(events), m_session(events.session()), m_name(new QLineEdit(this)),
      m_combiSlot(new QComboBox(this)), m_bar(new QSlider(Qt::Vertical, this)), m_effects(new QLabel(this)),
      m_save(new QPushButton(QStringLiteral("Save"), this)),
      m_send(new QPushButton(QStringLiteral("Send"), this)) {
    setObjectName(QStringLiteral("CombiLoad"));
    setWindowTitle(QStringLiteral("Combination Loader"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto* load = new QPushButton(QStringLiteral("Load"), this);
    auto* getButton = new QPushButton(QStringLiteral("Get"), this);
    for (QPushButton* b : {load, m_save, getButton, m_send})
        buttons->addWidget(b);
    m_name->setToolTip(QStringLiteral("Combination Name"));
    makeNameBox(m_name, 10, [this] { return nameToText(recordName(m_set.combi)); });
    buttons->addWidget(m_name);
    layout->addLayout(buttons);
    m_save->setEnabled(false);
    m_send->setEnabled(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Source"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Destination"), this), 0, 1, 1, 2);
    for (int t = 0; t < 8; ++t) {
        m_sources[static_cast<std::size_t>(t)] = new QLabel(this);
        m_sources[static_cast<std::size_t>(t)]->setMinimumWidth(170);
        m_sendBoxes[static_cast<std::size_t>(t)] = new QCheckBox(this);
        m_destinations[static_cast<std::size_t>(t)] = new QComboBox(this);
        grid->addWidget(m_sources[static_cast<std::size_t>(t)], t + 1, 0);
        grid->addWidget(m_sendBoxes[static_cast<std::size_t>(t)], t + 1, 1);
        grid->addWidget(m_destinations[static_cast<std::size_t>(t)], t + 1, 2);
        // The list holds bank 0 then bank 1, so index e stands for bank e >= 100 ? 1 : 0 and
        // number e % 100; for example, index 107 is bank 1, number 7. This matches fillChoices'
        // order and show's index bank * 100 + number only while kBankSize is 100. Choosing a
        // destination also ticks that timbre's send box.
        connect(m_destinations[static_cast<std::size_t>(t)], &QComboBox::activated, this, [this, t](int e) {
            m_sendBoxes[static_cast<std::size_t>(t)]->setChecked(true);
            m_set.destinations[static_cast<std::size_t>(t)] = {e >= 100 ? 1 : 0, e % 100, true};
        });
        // The send box changes only the send flag; the chosen bank and number stay as they were.
        connect(m_sendBoxes[static_cast<std::size_t>(t)], &QCheckBox::toggled, this,
                [this, t](bool on) { m_set.destinations[static_cast<std::size_t>(t)].send = on; });
    }
    // The bar is a single control for all eight destinations. Each move lets the set recompute its
    // destinations from the bar position, and show then puts the new choices back into the rows.
    m_bar->setRange(0, 192);
    grid->addWidget(m_bar, 1, 3, 8, 1);
    connect(m_bar, &QSlider::valueChanged, this, [this](int v) {
        // Changes made while the dialog fills its own controls are not edits and must leave m_set
        // alone.
        if (m_filling)
            return;
        m_set.setDestinationsFrom(v);
        show(m_set);
    });
    grid->addWidget(new QLabel(QStringLiteral("Combination slot"), this), 9, 0);
    grid->addWidget(m_combiSlot, 9, 2);
    // The slot index counts bank A's kBankSize entries first and then bank B's, in the order
    // fillChoices adds them.
    connect(m_combiSlot, &QComboBox::activated, this, [this](int slot) { m_set.combiSlot = slot; });
    layout->addLayout(grid);
    layout->addWidget(m_effects);

    connect(getButton, &QPushButton::clicked, this, &CombiLoader::get);
    connect(m_send, &QPushButton::clicked, this, &CombiLoader::send);
    connect(m_save, &QPushButton::clicked, this, [this] {
        // The combination's name is the proposed file name, made safe: "Brass/Str" must not become a folder.
        const QString path =
            askSaveFileName(this, m_session, QStringLiteral("Save Combination with Programs"),
                            nameToText(proposedFileName(textToName(m_name->text()))),
                            QStringLiteral("Combi + Programs  (*.1cp)"), QStringLiteral("1cp"),
                            QString::fromStdString(m_session.files().combiLoaderFolder().string()));
        // An empty path means the save dialog was cancelled, so nothing is written.
        if (path.isEmpty())
            return;
        const FileResult result = m_session.files().saveCombiWithPrograms(path.toStdString(), m_set);
        // The session's status is set only when the save reports something.
        if (!result.status.empty())
            m_session.setStatus(result.status);
    });
    connect(load, &QPushButton::clicked, this, [this] {
        // MIDI input is held while the file dialog is open and resumed as soon as it closes,
        // whether or not a file was chosen.
        m_session.midi().suspendInput();
        const QString path =
            dialogs().openFileName(this, QStringLiteral("Load Combination with Programs"),
                                   QString::fromStdString(m_session.files().combiLoaderFolder().string()),
                                   QStringLiteral("Combi + Programs  (*.1cp)"));
        m_session.midi().resumeInput();
        if (path.isEmpty())
            return;
        // setSet runs only when the file gave a set. Otherwise the current set and its controls
        // stay as they were.
        if (const auto set = m_session.files().loadCombiWithPrograms(path.toStdString()))
            setSet(*set);
        m_save->setEnabled(true);
        m_send->setEnabled(true);
    });
    // A send is split into steps 500 ms apart: send runs step 0 at once, and the timer runs the
    // rest.
    m_steps.setInterval(500);
    connect(&m_steps, &QTimer::timeout, this, &CombiLoader::step);
    fillChoices();
}

// A dialog destroyed during a send would otherwise leave the busy cursor from send on the
// application's override stack.
CombiLoader::~CombiLoader() {
    if (sending())
        QApplication::restoreOverrideCursor();
}

// Rebuilds every choice from the model's current names. Each destination list and the slot list
// hold bank A's kBankSize entries, then bank B's. A slot reads like "B:07  name": the bank letter,
// then the number padded to two digits.
void CombiLoader::fillChoices() {
    const DataModel& m = m_session.model();
    m_filling = true;
    for (QComboBox* box : m_destinations) {
        box->clear();
        for (std::size_t b = 0; b < 2; ++b)
            for (std::size_t n = 0; n < kBankSize; ++n)
                box->addItem(QString::fromStdString(
                    slotLabel(static_cast<int>(b), static_cast<int>(n), m.programs[b][n])));
    }
    m_combiSlot->clear();
    for (std::size_t b = 0; b < 2; ++b)
        for (std::size_t n = 0; n < kBankSize; ++n)
            m_combiSlot->addItem(QStringLiteral("%1:%2  %3")
                                     .arg(QChar('A' + static_cast<int>(b)))
                                     .arg(n, 2, 10, QChar('0'))
                                     .arg(QString::fromStdString(recordName(m.combis[b][n]))));
    m_filling = false;
}

// Puts a set into the controls under m_filling. The destination index is bank * 100 + number, the
// inverse of the activated handler. The effect line is built from the kEffectsSize bytes found at
// kCombiEffectsOffset inside the combination record, and effectSummary turns them into three
// texts.
void CombiLoader::show(const CombiWithPrograms& set) {
    m_filling = true;
    for (std::size_t t = 0; t < 8; ++t) {
        const auto& d = set.destinations[t];
        const auto& from = set.sources[t];
        m_sources[t]->setText(QString::fromStdString(slotLabel(from.bank, from.number, set.programs[t])));
        m_destinations[t]->setCurrentIndex(d.bank * 100 + d.number);
        m_sendBoxes[t]->setChecked(d.send);
    }
    m_combiSlot->setCurrentIndex(set.combiSlot);
    EffectsBlock fx;
    std::copy_n(set.combi.begin() + kCombiEffectsOffset, kEffectsSize, fx.begin());
    const auto summary = effectSummary(fx, m_session.tables());
    m_effects->setText(QStringLiteral(" Effect   %1   %2   %3")
                           .arg(QString::fromStdString(summary[0]), QString::fromStdString(summary[1]),
                                QString::fromStdString(summary[2])));
    m_filling = false;
}

void CombiLoader::setSet(const CombiWithPrograms& set) {
    const int slot = m_set.combiSlot; // the chosen destination stays when another set comes in
    m_set = set;
    m_set.combiSlot = slot;
    // The name box takes the incoming combination's name, even though the slot choice was kept.
    m_name->setText(nameForBox(recordName(set.combi)));
    show(m_set);
}

// Builds a set from what the session's model holds now. Loading it through setSet keeps the chosen
// combination slot.
void CombiLoader::get() {
    setSet(CombiWithPrograms::fromModel(m_session.model()));
    m_save->setEnabled(true);
    m_send->setEnabled(true);
}

// The whole dialog is disabled and the cursor shows busy until step finishes. Setting m_step to 0
// makes sending() true.
void CombiLoader::send() {
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_step = 0;
    step();
    m_steps.start();
}

void CombiLoader::step() {
    // The step call gets the current index and m_step then moves on. A true result means more
    // steps remain, so the timer keeps running.
    if (m_session.transfers().sendCombiWithProgramsStep(m_set, textToName(m_name->text()), m_step++))
        return;
    // The last step is done. m_step is set back to -1 so that sending() turns false, and the
    // choices are rebuilt because the model's names may have changed.
    m_steps.stop();
    m_step = -1;
    fillChoices();
    setEnabled(true);
    QApplication::restoreOverrideCursor();
    // The names now in the instrument's memory reach the sequencer's script when the write window asks
    // for that.
    if (const auto script = m_session.exports().afterWrite(); script && !script->written)
        messageBox(this, QString::fromStdString(script->message));
    get();
}

} // namespace quillon
