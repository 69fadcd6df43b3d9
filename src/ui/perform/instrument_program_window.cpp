// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/perform/instrument_program_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "model/combi_parameters.h"
#include "session/bank_browser.h"
#include "ui/widgets/list_choice.h"
#include "ui/widgets/name_text.h"

namespace quillon {

namespace {
namespace instrument_program_texts {
const char* const kCaption = "Program Select";
const char* const kModeTip = "Mode Switch OFF/ON/EXTERNAL";
} // namespace instrument_program_texts
} // namespace

InstrumentProgramWindow::InstrumentProgramWindow(SessionEvents& events, QWidget* parent)
    : QDialog(parent), m_session(events.session()), m_instruments(new QListWidget(this)),
      m_mode(new QPushButton(this)), m_volume(new QSlider(Qt::Vertical, this)),
      m_volumePanel(new QLabel(this)), m_pan(new QSlider(Qt::Horizontal, this)), m_panText(new QLabel(this)) {
    setObjectName(QStringLiteral("PrgSel"));
    setWindowTitle(QString::fromLatin1(instrument_program_texts::kCaption));
    m_instruments->setObjectName(QStringLiteral("InsList"));
    m_instruments->setMaximumHeight(150);
    for (int l = 0; l < 2; ++l) {
        auto* list = new QListWidget(this);
        list->setObjectName(QStringLiteral("PrgList(%1)").arg(l));
        list->setMinimumSize(200, 260);
        // A wide window shows the hundred programs in as many columns as fit.
        list->setFlow(QListView::TopToBottom);
        list->setWrapping(true);
        list->setResizeMode(QListView::Adjust);
        list->setUniformItemSizes(true);
        m_lists[static_cast<std::size_t>(l)] = list;
        // m_filling mutes this callback while the window sets rows itself. It is also raised while
        // the other list is cleared, so that list's callback sends nothing, and only this list's
        // choice reaches the selector.
        new ListChoice(list, [this, l](int row) {
            if (m_filling)
                return;
            // A choice in one list clears the other.
            m_filling = true;
            m_lists[static_cast<std::size_t>(1 - l)]->setCurrentRow(-1);
            m_filling = false;
            m_session.instrumentSelector().chooseProgram(l, row);
        });
    }
    m_mode->setObjectName(QStringLiteral("ModeCom"));
    m_mode->setToolTip(QString::fromLatin1(instrument_program_texts::kModeTip));
    m_mode->setAutoDefault(false);
    m_volume->setObjectName(QStringLiteral("VolSlider"));
    // Volume covers 0..127 and pan 0..15. Both sliders start sending only when m_filling is false,
    // so the values showInstrument() sets are not sent back.
    m_volume->setRange(0, 127);
    m_volume->setMinimumHeight(120);
    m_volumePanel->setObjectName(QStringLiteral("VolPan"));
    m_volumePanel->setFrameShape(QFrame::Panel);
    m_volumePanel->setFrameShadow(QFrame::Sunken);
    m_volumePanel->setAlignment(Qt::AlignCenter);
    m_volumePanel->setMinimumWidth(40);
    m_volumePanel->setCursor(Qt::PointingHandCursor);
    // The panel is a label with no click signal. eventFilter() turns a left-button release on it
    // into toggleVolume().
    m_volumePanel->installEventFilter(this);
    m_pan->setObjectName(QStringLiteral("PanSlider"));
    m_pan->setRange(0, 15);
    m_panText->setObjectName(QStringLiteral("PanLab"));
    m_panText->setMinimumWidth(40);

    auto* controls = new QVBoxLayout;
    controls->addWidget(m_mode);
    controls->addWidget(m_volume, 1, Qt::AlignHCenter);
    controls->addWidget(m_volumePanel);
    controls->addWidget(m_pan);
    controls->addWidget(m_panText);
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_lists[0], 1);
    lists->addWidget(m_lists[1], 1);
    auto* left = new QVBoxLayout;
    left->addWidget(m_instruments);
    left->addLayout(lists, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(controls);

    // Rows set by showInstrument() happen under m_filling, so only a user's pick sends
    // chooseInstrument(). A row of -1 is never sent.
    connect(m_instruments, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0)
            m_session.instrumentSelector().chooseInstrument(row);
    });
    connect(m_mode, &QPushButton::clicked, this, [this] { m_session.instrumentSelector().switchOff(); });
    connect(m_volume, &QSlider::valueChanged, this, [this](int v) {
        if (!m_filling)
            m_session.instrumentSelector().setVolume(v);
    });
    connect(m_pan, &QSlider::valueChanged, this, [this](int v) {
        if (!m_filling)
            m_session.instrumentSelector().setPan(v);
    });
    // These session signals refresh the window only while it is visible. openOn() refreshes it
    // anyway when it is shown again.
    connect(&events, &SessionEvents::instrumentSelectionWasChanged, this, [this] {
        if (isVisible())
            showInstrument();
    });
    connect(&events, &SessionEvents::combiBufferReceived, this, [this] {
        if (isVisible())
            showInstrument();
    });
    // Another combination bank can play from the other pair of program banks; new names can arrive.
    connect(&events, &SessionEvents::bankShownChanged, this, [this] {
        if (isVisible())
            showInstrument();
    });
    connect(&events, &SessionEvents::banksReplaced, this, [this] {
        // -1 matches no bank from selectorBanks, which are used as indices into the program banks.
        // So the next showInstrument() refills the lists even when the bank pair is unchanged.
        m_listBanks = {-1, -1};
        if (isVisible())
            showInstrument();
    });
}

// The selector is opened before showInstrument() reads its instrument, volume and pan. raise and
// activateWindow bring an already open window to the front.
void InstrumentProgramWindow::openOn(int instrument, bool fromBankPanel) {
    m_listBanks = {-1, -1}; // names may have changed since it was last open
    m_session.instrumentSelector().open(instrument, fromBankPanel);
    show();
    showInstrument();
    raise();
    activateWindow();
}

// hide() delivers the hide event before it returns, so hideEvent() sees the flag raised and takes
// the reopen path. If the window is already hidden, no hide event comes and nothing is sent.
void InstrumentProgramWindow::putAway() {
    m_puttingAway = true;
    hide();
    m_puttingAway = false;
}

// Each list is filled with the names of one bank of the pair, laid out by bankListLines.
// m_listBanks then records the pair, so showInstrument() refills only when it changes.
void InstrumentProgramWindow::fillLists() {
    const auto banks = selectorBanks(m_session.model().combiBank);
    m_filling = true;
    for (std::size_t l = 0; l < 2; ++l) {
        const auto bank = static_cast<std::size_t>(banks[l]);
        std::vector<std::string> names;
        for (const ProgramRecord& p : m_session.model().programs[bank])
            names.push_back(recordName(p));
        m_lists[l]->clear();
        for (const std::string& line : bankListLines(names))
            m_lists[l]->addItem(nameToText(line));
        m_lists[l]->setToolTip(QString::fromStdString(selectorListTip(banks[l])));
    }
    m_listBanks = banks;
    m_filling = false;
}

void InstrumentProgramWindow::showInstrument() {
    const InstrumentSelector& selector = m_session.instrumentSelector();
    const DataModel& m = m_session.model();
    const int current = selector.instrument();
    // Refilling clears the lists and their selection, so it is done before the rows for the stored
    // program are set below.
    if (selectorBanks(m.combiBank) != m_listBanks)
        fillLists();
    m_filling = true;
    // The eight entries are created only once. Later calls rewrite their texts in place.
    if (m_instruments->count() != 8) {
        m_instruments->clear();
        for (int i = 0; i < 8; ++i)
            m_instruments->addItem(QString());
    }
    for (int i = 0; i < 8; ++i)
        m_instruments->item(i)->setText(
            nameToText(selectorInstrumentEntry(i, m.currentCombi, m.programs, m.combiBank)));
    m_instruments->setCurrentRow(current);
    setWindowTitle(QString::fromStdString(selectorCaption(current)));
    const SelectorPlace place = selectorPlace(selector.storedProgram());
    // The stored program sits in one list at place.row. Setting the other list to -1 leaves
    // exactly one program highlighted.
    m_lists[static_cast<std::size_t>(place.list)]->setCurrentRow(place.row);
    m_lists[static_cast<std::size_t>(1 - place.list)]->setCurrentRow(-1);
    m_mode->setText(QString::fromStdString(selector.modeText()));
    m_volume->setValue(selector.volume());
    m_volumePanel->setText(QString::number(selector.volume()));
    m_pan->setValue(selector.pan());
    m_panText->setText(QString::fromStdString(selector.panText()));
    m_filling = false;
}

// A hide from putAway() reopens the selector on the same instrument with fromBankPanel false. Any
// other hide (close, Escape, the window manager) calls leave().
void InstrumentProgramWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (m_puttingAway)
        m_session.instrumentSelector().open(m_session.instrumentSelector().instrument(), false);
    else
        m_session.instrumentSelector().leave();
}

bool InstrumentProgramWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on the volume panel is consumed. Every other event goes on to
    // QDialog's handling.
    if (watched == m_volumePanel && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_session.instrumentSelector().toggleVolume();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quillon
