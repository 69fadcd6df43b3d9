// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/midi/midi_setup_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/midi/instrument_finder.h"

namespace quillon {

namespace {
namespace midi_setup_texts {
const char* const kCaption = " Midi Setup ";
const char* const kNote = "Global Settings  must be set to:       PROG=ENA and  EXCL=ENA";
const char* const kPortAccess = "Midi Port Access";
const char* const kInBuffer = " Buffer IN Size: ";
const char* const kOutBuffer = " Buffer OUT Size: ";
const char* const kInBufferTip = "Kept in the settings file; the ports here take input of any length";
const char* const kOutBufferTip =
    "Bulk data goes out in chunks of this size; an ALSA port takes at most 2048 bytes at a time";
const char* const kAccessTip = "Open the ports when Quillon starts";
const char* const kFindInstrument = "Find 01W";
const char* const kFindInstrumentTip =
    "Ask every MIDI port who is there and take the one where a 01W answers";
const char* const kSearchingForInstrument = "Searching for the 01W...";
} // namespace midi_setup_texts

// How long checkInstrumentAtStartup waits after start-up before it treats a missing identity as no
// answer and starts a search.
constexpr auto kStartupAnswerTime = std::chrono::milliseconds(600);
} // namespace

// Every widget and the finder are created with the dialog as parent, so Qt deletes them with it.
// The constructor only builds and wires the controls. The lists stay empty and the boxes unchecked
// until loadFromSession fills them from the settings.
MidiSetupWindow::MidiSetupWindow(SessionEvents& events, QWidget* parent)
    : QDialog(parent), m_events(events), m_session(events.session()), m_inList(new QListWidget(this)),
      m_outList(new QListWidget(this)), m_keyboardList(new QListWidget(this)),
      m_portFrame(new QGroupBox(this)),
      m_accessLabel(new QLabel(QString::fromLatin1(midi_setup_texts::kPortAccess), this)),
      m_inLabel(new QLabel(QStringLiteral("Midi IN"), this)),
      m_outLabel(new QLabel(QStringLiteral("Midi out"), this)),
      m_access(new QCheckBox(QStringLiteral("Activate"), this)),
      m_startup(new QCheckBox(QStringLiteral("Start Midi on Start-Up"), this)),
      m_remap(new QCheckBox(QStringLiteral("Activate"), this)),
      m_thru(new QCheckBox(QStringLiteral("Midi Channel Thru"), this)),
      m_enable(new QPushButton(QStringLiteral("Enable"), this)),
      m_disable(new QPushButton(QStringLiteral("Release"), this)),
      m_test(new QPushButton(QStringLiteral("Test"), this)),
      m_find(new QPushButton(QString::fromLatin1(midi_setup_texts::kFindInstrument), this)),
      m_findNote(new QLabel(this)), m_finder(new InstrumentFinder(events.session(), this)),
      m_exit(new QPushButton(QStringLiteral("Exit"), this)), m_inBufferPanel(new QPushButton(this)),
      m_outBufferPanel(new QPushButton(this)), m_inBuffer(new QSlider(Qt::Horizontal, this)),
      m_outBuffer(new QSlider(Qt::Horizontal, this)), m_keyboardNote(new QLabel(this)) {
    // Object names are the controls' names in the window design, which the UI tests use to find them; they
    // are labels, not identifiers, and keep their original spelling.
    setObjectName(QStringLiteral("midiSetup"));
    setWindowTitle(QString::fromLatin1(midi_setup_texts::kCaption));
    setModal(false);
    m_inList->setObjectName(QStringLiteral("SysexIn"));
    m_outList->setObjectName(QStringLiteral("SysexOut"));
    m_keyboardList->setObjectName(QStringLiteral("KeyboardIn"));
    m_enable->setObjectName(QStringLiteral("enablePorts"));
    m_enable->setToolTip(QStringLiteral("Enable Selected Ports"));
    m_disable->setObjectName(QStringLiteral("disablePorts"));
    m_disable->setToolTip(QStringLiteral("Release the MIDI ports"));
    m_test->setObjectName(QStringLiteral("testPorts"));
    m_test->setToolTip(QStringLiteral("Ask the instrument who it is"));
    m_find->setObjectName(QStringLiteral("findInstrument"));
    m_find->setToolTip(QString::fromLatin1(midi_setup_texts::kFindInstrumentTip));
    m_findNote->setObjectName(QStringLiteral("FindNote"));
    m_findNote->setWordWrap(true);
    m_findNote->hide();
    m_exit->setObjectName(QStringLiteral("exit"));
    m_exit->setToolTip(QStringLiteral("Closes this window"));
    m_remap->setObjectName(QStringLiteral("ChKbd"));
    m_thru->setObjectName(QStringLiteral("CheckThru"));
    m_inBufferPanel->setObjectName(QStringLiteral("vap"));
    m_outBufferPanel->setObjectName(QStringLiteral("MOBufL"));
    m_inBuffer->setObjectName(QStringLiteral("vat"));
    // The in slider holds a step, not a byte count. setInputBufferStep stores the step, and the
    // panel shows the size that inputBufferSize derives from it.
    m_inBuffer->setRange(-1, 18);
    m_inBuffer->hide();
    m_outBuffer->setObjectName(QStringLiteral("MOBufV"));
    // Each out step is 500 bytes (see the valueChanged handler below), so steps 1 to 20 cover 500
    // to 10000 bytes.
    m_outBuffer->setRange(1, 20);
    m_outBuffer->hide();
    m_portFrame->setObjectName(QStringLiteral("PortFrame"));
    m_access->setObjectName(QStringLiteral("PortAccess"));
    m_access->setToolTip(QString::fromLatin1(midi_setup_texts::kAccessTip));
    m_inBufferPanel->setToolTip(QString::fromLatin1(midi_setup_texts::kInBufferTip));
    m_outBufferPanel->setToolTip(QString::fromLatin1(midi_setup_texts::kOutBufferTip));
    // The dialog watches the in slider so that eventFilter can hide it on focus loss; together
    // with the panel button this makes the slider behave as a pop-up.
    m_inBuffer->installEventFilter(this);
    m_keyboardNote->setObjectName(QStringLiteral("KeyboardNote"));
    m_keyboardNote->setWordWrap(true);

    auto* ports = new QGridLayout(m_portFrame);
    ports->addWidget(m_inLabel, 0, 0);
    ports->addWidget(m_outLabel, 0, 1);
    ports->addWidget(m_inList, 1, 0);
    ports->addWidget(m_outList, 1, 1);
    auto* access = new QHBoxLayout;
    access->addWidget(m_accessLabel);
    access->addWidget(m_access);
    access->addStretch();
    access->addWidget(m_startup);
    // The access row spans both columns under the two port lists.
    ports->addLayout(access, 2, 0, 1, 2);

    auto* keyboard = new QGroupBox(QStringLiteral("Keyboard Controller Remapping"), this);
    auto* kb = new QVBoxLayout(keyboard);
    kb->addWidget(m_keyboardList);
    auto* kbChecks = new QHBoxLayout;
    kbChecks->addWidget(m_remap);
    kbChecks->addWidget(m_thru);
    kb->addLayout(kbChecks);
    kb->addWidget(m_keyboardNote);

    auto* buffers = new QHBoxLayout;
    auto* inBox = new QVBoxLayout;
    inBox->addWidget(m_inBufferPanel);
    inBox->addWidget(m_inBuffer);
    auto* outBox = new QVBoxLayout;
    outBox->addWidget(m_outBufferPanel);
    outBox->addWidget(m_outBuffer);
    buffers->addLayout(inBox);
    buffers->addLayout(outBox);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_enable, m_disable, m_test, m_find})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_exit);

    auto* note = new QLabel(QString::fromLatin1(midi_setup_texts::kNote), this);
    note->setObjectName(QStringLiteral("Note"));
    note->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    // When the dialog grows, the port frame gets twice the extra height the keyboard box gets.
    layout->addWidget(m_portFrame, 2);
    layout->addWidget(m_findNote);
    layout->addWidget(keyboard, 1);
    layout->addLayout(buffers);
    layout->addWidget(note);
    layout->addLayout(buttons);
    resize(620, 560);

    connect(m_enable, &QPushButton::clicked, this, &MidiSetupWindow::enablePorts);
    connect(m_disable, &QPushButton::clicked, this, &MidiSetupWindow::releasePorts);
    connect(m_test, &QPushButton::clicked, this, &MidiSetupWindow::testPorts);
    // Exit only hides, so the dialog and its state survive until it is shown again.
    connect(m_exit, &QPushButton::clicked, this, &QDialog::hide);
    connect(m_find, &QPushButton::clicked, this, &MidiSetupWindow::findInstrument);
    connect(m_finder, &InstrumentFinder::finished, this, &MidiSetupWindow::searchFinished);
    // The checkbox handlers write to the instrument settings only while m_filling is false. This
    // lets loadFromSession and enablePorts set the boxes from the settings without storing the
    // same values back.
    connect(m_access, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling)
            m_session.instrument().setPortAccess(on);
    });
    connect(m_startup, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling)
            m_session.instrument().setStartMidiAtStartup(on);
    });
    connect(m_thru, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling)
            m_session.instrument().setChannelThru(on);
    });
    // A remap change is stored and then enablePorts runs. That opens the chosen ports again,
    // re-reads the remap setting and asks who is there.
    connect(m_remap, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling)
            return;
        m_session.instrument().setKeyboardRemap(on);
        enablePorts();
    });
    connect(m_inBufferPanel, &QPushButton::clicked, this, [this] {
        m_inBuffer->setVisible(!m_inBuffer->isVisible());
        // The slider takes the focus when it appears; without that, the focus-out filter would
        // never fire and the slider would stay open.
        if (m_inBuffer->isVisible())
            m_inBuffer->setFocus(); // it hides again when it loses the focus
    });
    connect(m_outBufferPanel, &QPushButton::clicked, this,
            [this] { m_outBuffer->setVisible(!m_outBuffer->isVisible()); });
    // The size is kept for the settings file only: RtMidi's inputs take a SysEx of any length, so the
    // ports stay open when it changes.
    connect(m_inBuffer, &QSlider::valueChanged, this, [this](int v) {
        m_session.instrument().setInputBufferStep(v);
        setBufferTexts();
    });
    connect(m_outBuffer, &QSlider::valueChanged, this, [this](int v) {
        // Step v is stored as v * 500 bytes, for example step 4 as a 2000-byte chunk size.
        m_session.instrument().setOutputChunkSize(v * 500);
        setBufferTexts();
    });
    connect(&m_events, &SessionEvents::instrumentIdentified, this, &MidiSetupWindow::showIdentity);
}

// The keyboard list offers the same inputs as the SysEx in list. A row number in either list is
// therefore the same index into the catalog's inputs.
void MidiSetupWindow::fillLists() {
    m_inList->clear();
    m_outList->clear();
    m_keyboardList->clear();
    for (const PortRef& p : m_session.catalog().inputs()) {
        m_inList->addItem(QString::fromStdString(p.name));
        m_keyboardList->addItem(QString::fromStdString(p.name));
    }
    for (const PortRef& p : m_session.catalog().outputs())
        m_outList->addItem(QString::fromStdString(p.name));
}

void MidiSetupWindow::loadFromSession() {
    // The rollback sets m_filling for the rest of the function and restores its earlier value on
    // return. The checkbox handlers that setChecked triggers therefore write nothing back.
    const QScopedValueRollback filling(m_filling, true);
    const MidiSettings& s = m_session.midi().settings();
    fillLists();
    m_inList->setCurrentRow(s.sysexInPort);
    m_outList->setCurrentRow(s.outPort);
    // Only the keyboard row is checked against the count. An index past the end leaves the
    // keyboard list with no current row, as clear left it.
    if (s.keyboardInPort < m_keyboardList->count())
        m_keyboardList->setCurrentRow(s.keyboardInPort);
    m_access->setChecked(s.portAccess);
    m_startup->setChecked(s.startMidiAtStartup);
    m_remap->setChecked(s.keyboardRemap);
    m_thru->setChecked(s.channelThru);
    m_inBuffer->setValue(s.inputBufferStep);
    // The stored chunk size is divided by 500 to get the slider step. 2000 bytes shows as step 4,
    // and a size that is not a multiple of 500 rounds down.
    m_outBuffer->setValue(s.outputChunkSize / 500);
    setBufferTexts();
    // Enable and Release follow whether the SysEx input or the output is open; the keyboard port
    // does not count.
    const bool open = m_session.midi().sysexInOpen() || m_session.midi().outOpen();
    m_enable->setEnabled(!open);
    m_disable->setEnabled(open);
    showIdentity();
    showKeyboardNote();
}

void MidiSetupWindow::showKeyboardNote() {
    const std::string& note = m_session.midi().keyboardNote();
    m_keyboardNote->setText(QString::fromStdString(note));
    // An empty note hides the label, and the keyboardNote accessor then reports an empty string.
    m_keyboardNote->setVisible(!note.empty());
}

bool MidiSetupWindow::eventFilter(QObject* watched, QEvent* event) {
    // The in slider is hidden whenever it loses the focus. The event still goes on to the base
    // filter, which decides whether it is consumed.
    if (watched == m_inBuffer && event->type() == QEvent::FocusOut)
        m_inBuffer->hide();
    return QDialog::eventFilter(watched, event);
}

void MidiSetupWindow::setBufferTexts() {
    const MidiSettings& s = m_session.midi().settings();
    // Both texts read back from the settings, so this must run after the setters that store a
    // slider's value.
    m_inBufferPanel->setText(QString::fromLatin1(midi_setup_texts::kInBuffer) +
                             QString::number(s.inputBufferSize()));
    m_outBufferPanel->setText(QString::fromLatin1(midi_setup_texts::kOutBuffer) +
                              QString::number(s.outputChunkSize));
}

PortChoice MidiSetupWindow::listPositions() const {
    // Each entry is the list's current row, or -1 when the list has none.
    return {m_inList->currentRow(), m_outList->currentRow(), m_keyboardList->currentRow()};
}

void MidiSetupWindow::enablePorts() {
    // Checking Port Access stores portAccess through its handler, unless the dialog is filling.
    m_access->setChecked(true);
    m_enable->setEnabled(false);
    m_disable->setEnabled(true);
    m_session.instrument().enablePorts(listPositions());
    {
        // The remap box is set under m_filling because its handler itself calls enablePorts;
        // without the guard, a changed value would open the ports a second time.
        const QScopedValueRollback filling(m_filling, true);
        m_remap->setChecked(m_session.midi().settings().keyboardRemap);
    }
    showKeyboardNote();
    // The enable path ends by asking the instrument who it is, which blanks the frame title until
    // an answer arrives.
    testPorts();
}

void MidiSetupWindow::releasePorts() {
    m_disable->setEnabled(false);
    m_enable->setEnabled(true);
    m_session.instrument().releasePorts(listPositions());
    // The title held the instrument's description, which no longer applies once the ports are
    // released.
    m_portFrame->setTitle(QString());
}

void MidiSetupWindow::testPorts() {
    // The title is blanked before asking. showIdentity sets it again when instrumentIdentified
    // arrives, so a blank title means no answer has come yet.
    m_portFrame->setTitle(QString());
    m_session.instrument().askWhoIsThere();
}

void MidiSetupWindow::findInstrument() {
    // When the finder refuses to start, the button, title and note are left as they were.
    if (!m_finder->start())
        return;
    // The button stays disabled until searchFinished.
    m_find->setEnabled(false);
    m_portFrame->setTitle(QString::fromLatin1(midi_setup_texts::kSearchingForInstrument));
    m_findNote->hide();
}

void MidiSetupWindow::searchFinished() {
    m_find->setEnabled(true);
    m_portFrame->setTitle(QString());
    // loadFromSession reselects the list rows from the settings, which is how ports chosen by the
    // search appear in the lists.
    loadFromSession();
    // With one 01W its ports are chosen in the lists; otherwise the user picks from what answered.
    const SearchResult& r = m_finder->result();
    QStringList lines{QString::fromStdString(searchSummary(r))};
    // The answering instruments are listed only when none was chosen. The channel is shown plus
    // one, so channel() 0 reads "channel 1".
    if (!r.chosen())
        for (const FoundInstrument& f : r.instruments)
            lines << QStringLiteral("01W: %1 / %2, channel %3")
                         .arg(QString::fromStdString(f.inputName), QString::fromStdString(f.outputName))
                         .arg(f.channel() + 1);
    for (const std::string& note : r.notes)
        lines << QString::fromStdString(note);
    m_findNote->setText(lines.join(QLatin1Char('\n')));
    m_findNote->show();
}

void MidiSetupWindow::checkInstrumentAtStartup() {
    const MidiSettings& s = m_session.midi().settings();
    // Nothing is checked unless the ports are both opened at start-up and allowed.
    if (!s.startMidiAtStartup || !s.portAccess)
        return;
    // A first run has no chosen ports to wait for, so the search starts straight away.
    if (m_session.instrument().firstRun()) {
        findInstrument();
        return;
    }
    // The instrument answers the inquiry start-up sent within the time the receive window allows it.
    QTimer::singleShot(kStartupAnswerTime, this, [this] {
        // After the wait, a search starts only when there is still no identity and no search is
        // running, so one the user started meanwhile is not restarted. The timer is tied to this
        // dialog, so it is dropped if the dialog is destroyed first.
        if (!m_session.instrument().identity() && !m_finder->running())
            findInstrument();
    });
}

void MidiSetupWindow::showIdentity() {
    const auto& id = m_session.instrument().identity();
    // Without an identity, only the access label is reset; the frame title and the in and out
    // labels keep whatever they showed.
    if (!id) {
        m_accessLabel->setText(QString::fromLatin1(midi_setup_texts::kPortAccess));
        return;
    }
    const QString name = QString::fromStdString(id->shortName());
    m_portFrame->setTitle(QString::fromStdString(id->description));
    m_accessLabel->setText(QString::fromStdString(id->channelLabel));
    m_inLabel->setText(QStringLiteral("Midi IN - ") + name);
    m_outLabel->setText(QStringLiteral("Midi out - ") + name);
}

void MidiSetupWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Every show asks the instrument again, so the identity shown is fresh.
    testPorts();
}

void MidiSetupWindow::keyPressEvent(QKeyEvent* event) {
    // Keys play the instrument (the main window routes them); Escape still closes the window.
    if (event->key() == Qt::Key_Escape)
        hide();
    // Every key is accepted, so none goes on to the parent. Escape hides rather than rejects,
    // matching Exit.
    event->accept();
}

} // namespace quillon
