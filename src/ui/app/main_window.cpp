// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "presentation/main_window_state.h"
#include "session/file_commands.h"
#include "ui/app/bank_panel.h"
#include "ui/app/file_dialogs.h"
#include "ui/app/main_menus.h"
#include "ui/editors/combi_editor.h"
#include "ui/editors/program_editor.h"
#include "ui/library/library_window.h"
#include "ui/midi/midi_setup_window.h"
#include "ui/perform/instrument_program_window.h"
#include "ui/perform/performance_windows.h"
#include "ui/widgets/background_area.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/message_box.h"

namespace quillon {

namespace {

// The window may grow no wider than 12690 twips (at 15 twips a pixel).
constexpr int kMaxWidth = 12690 / 15;

} // namespace

MainWindow::MainWindow(Session& session, std::string commandLine, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_events(new SessionEvents(session, this)),
      m_commandLine(std::move(commandLine)), m_status(new QLabel(this)), m_progress(new QProgressBar(this)) {
    setObjectName(QStringLiteral("AMAIN"));
    setWindowTitle(QString::fromStdString(mainWindowTitle()));
    setWindowIcon(quillonIcon(QStringLiteral("app")));

    auto* background = new BackgroundArea(this);
    setCentralWidget(background);
    m_bankPanel = new BankPanel(*m_events, background);
    auto* centre = new QVBoxLayout(background);
    centre->setContentsMargins(10, 10, 10, 10);
    centre->addWidget(m_bankPanel);
    m_bankPanel->hide();
    m_windows = new WindowRegistry(*m_events, this);
    connect(m_bankPanel, &BankPanel::frontPanelRequested, m_windows, &WindowRegistry::openFrontPanel);
    connect(m_bankPanel, &BankPanel::editorRequested, m_windows, &WindowRegistry::openProgramEditor);
    connect(m_bankPanel, &BankPanel::writeRequested, m_windows, &WindowRegistry::openWriteWindow);
    connect(m_bankPanel, &BankPanel::compareRequested, m_windows, &WindowRegistry::openCompare);
    connect(m_bankPanel, &BankPanel::effectsRequested, m_windows, &WindowRegistry::openEffectsEditor);
    connect(m_bankPanel, &BankPanel::instrumentSelectorRequested, this,
            [this](int instrument) { instrumentProgramWindow()->openOn(instrument, true); });
    setAcceptDrops(true);

    m_status->setObjectName(QStringLiteral("stat(0)"));
    m_status->setMinimumWidth(200);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setRange(0, 127);
    m_progress->setMaximumWidth(160);
    m_progress->setTextVisible(false);
    m_progress->hide();
    statusBar()->setObjectName(QStringLiteral("status"));
    statusBar()->addWidget(m_progress);
    statusBar()->addWidget(m_status, 1);
    statusBar()->installEventFilter(this);
    m_status->installEventFilter(this);

    buildToolbars();
    m_menus = new MainMenus(*this, m_session, *m_windows);

    connect(m_events, &SessionEvents::statusTextChanged, this, &MainWindow::setStatus);
    connect(m_events, &SessionEvents::messageRequested, this,
            [this](const QString& text) { messageBox(this, text); });
    connect(m_events, &SessionEvents::modeSwitched, this, &MainWindow::modeSwitched);
    connect(m_events, &SessionEvents::modeSwitchComing, m_windows, &WindowRegistry::closeWindowsOfOtherModes);
    connect(m_events, &SessionEvents::keyboardVelocityPlayed, this, [this](int velocity) {
        if (m_velocityDisplay)
            m_progress->setValue(velocity);
    });
    connect(m_events, &SessionEvents::rawSaveOffered, this,
            [this](const QByteArray& message) { saveRawMessageFile(this, m_session, message); });
    m_session.midi().setSentHook([this](ByteView sent) { m_windows->showSent(sent); });
    m_performanceWindows = new PerformanceWindows(*m_events, this);
    setMaximumWidth(kMaxWidth);
    resize(kMaxWidth, 560);
}

MainWindow::~MainWindow() {
    m_session.midi().setSentHook({});
}

QAction* MainWindow::action(const QString& name) const {
    return findChild<QAction*>(name);
}

void MainWindow::buildToolbars() {
    m_modeBar = addToolBar(QStringLiteral("Modes"));
    m_modeBar->setObjectName(QStringLiteral("tbar1"));
    m_modeBar->setMovable(false);
    m_modeBar->setIconSize(QSize(28, 28));
    m_modeBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_modeGroup = new QActionGroup(this);
    struct Button {
        const char* key;
        const char* caption;
        const char* tip;
        Mode mode;
    };
    const Button modes[] = {{"programs", "Programs", "Program Bank Mode", Mode::Program},
                            {"combis", "Combis", "Combination Bank Mode", Mode::Combi},
                            {"drumkit", "Drum Kits", "Edit Drum Kits Mode", Mode::DrumKit}};
    for (const Button& b : modes) {
        QAction* a =
            m_modeBar->addAction(quillonIcon(QString::fromLatin1(b.key)), QString::fromLatin1(b.caption));
        a->setObjectName(QStringLiteral("tbar1.") + QString::fromLatin1(b.key));
        a->setToolTip(QString::fromLatin1(b.tip));
        a->setCheckable(true);
        m_modeGroup->addAction(a);
        const Mode mode = b.mode;
        connect(a, &QAction::triggered, this, [this, mode] { switchMode(mode); });
    }
    m_modeBar->addSeparator();
    QAction* globals =
        m_modeBar->addAction(quillonIcon(QStringLiteral("globals")), QStringLiteral("Globals"));
    globals->setObjectName(QStringLiteral("tbar1.globals"));
    globals->setToolTip(QStringLiteral("Edit 01W Global Settings"));
    connect(globals, &QAction::triggered, m_windows, &WindowRegistry::openGlobalSettings);
    QAction* midiset = m_modeBar->addAction(quillonIcon(QStringLiteral("midiset")), QStringLiteral("MIDI"));
    midiset->setObjectName(QStringLiteral("tbar1.midiset"));
    midiset->setToolTip(QStringLiteral("Configure and Test Midi Interfaces"));
    connect(midiset, &QAction::triggered, m_windows, &WindowRegistry::openMidiSetup);

    m_sideBar = new QToolBar(QStringLiteral("Bank tools"), this);
    m_sideBar->setObjectName(QStringLiteral("Toolbar1"));
    m_sideBar->setMovable(false);
    m_sideBar->setIconSize(QSize(24, 24));
    addToolBar(Qt::LeftToolBarArea, m_sideBar);
    struct Side {
        const char* key;
        const char* tip;
    };
    const Side side[] = {{"openF", "Open ALL Data File"},
                         {"saveF", "Save All Data"},
                         {"dumpin", "Receive Current"},
                         {"dumpout", "Send Current "},
                         {"effect", "Effect Settings"},
                         {"library", "Program Library"},
                         {"globals", ""},
                         {"midiset", "Configure and Test Midi Interfaces"},
                         {"joystick", "Continuous Midi Controllers"},
                         {"piano", "Virtual Mouse Piano"}};
    for (const Side& s : side) {
        QAction* a =
            m_sideBar->addAction(quillonIcon(QString::fromLatin1(s.key)), QString::fromLatin1(s.tip));
        a->setObjectName(QStringLiteral("Toolbar1.") + QString::fromLatin1(s.key));
        a->setToolTip(QString::fromLatin1(s.tip));
    }
    connect(action(QStringLiteral("Toolbar1.openF")), &QAction::triggered, this,
            [this] { openAllDataFile(this, m_session); });
    connect(action(QStringLiteral("Toolbar1.saveF")), &QAction::triggered, this,
            [this] { saveAllDataFile(this, m_session); });
    connect(action(QStringLiteral("Toolbar1.effect")), &QAction::triggered, m_windows,
            &WindowRegistry::openEffectsEditor);
    connect(action(QStringLiteral("Toolbar1.library")), &QAction::triggered, m_windows,
            &WindowRegistry::openLibrary);
    connect(action(QStringLiteral("Toolbar1.dumpin")), &QAction::triggered, this,
            [this] { m_session.transfers().requestCurrent(); });
    connect(action(QStringLiteral("Toolbar1.dumpout")), &QAction::triggered, this,
            [this] { m_session.transfers().sendCurrent(); });
    connect(action(QStringLiteral("Toolbar1.midiset")), &QAction::triggered, m_windows,
            &WindowRegistry::openMidiSetup);
    connect(action(QStringLiteral("Toolbar1.globals")), &QAction::triggered, m_windows,
            &WindowRegistry::openGlobalSettings);
    m_sideBar->hide();
}

void MainWindow::refreshMenus() {
    m_menus->refresh();
}

void MainWindow::switchMode(Mode mode) {
    m_session.browser().switchMode(mode);
}

void MainWindow::modeSwitched(Mode mode, bool changed) {
    const char* keys[] = {"tbar1.programs", "tbar1.combis", "tbar1.drumkit"};
    if (mode == Mode::Sequencer) {
        // None of the bank modes is the instrument's now: no mode button stays pressed, and the bank panel
        // says so in its label.
        m_modeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
        for (QAction* a : m_modeGroup->actions())
            a->setChecked(false);
        m_modeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        refreshMenus();
        return;
    }
    if (QAction* a = action(QString::fromLatin1(keys[static_cast<int>(mode)])))
        a->setChecked(true);
    m_sideBar->setVisible(mode != Mode::DrumKit);
    m_windows->followMode(mode);
    if (changed && mode != Mode::DrumKit) {
        const bool combi = mode == Mode::Combi;
        action(QStringLiteral("mnuSaveBanks"))
            ->setText(combi ? QStringLiteral("&Save Combi Banks") : QStringLiteral("&Save Program Banks"));
        action(QStringLiteral("mnuOpenBanks"))
            ->setText(combi ? QStringLiteral("&Load Combi Banks") : QStringLiteral("&Load Program Banks"));
        action(QStringLiteral("mnuGet"))
            ->setText(combi ? QStringLiteral("&Get Current Combi from 01W")
                            : QStringLiteral("&Get Current Program from 01W"));
    }
    refreshMenus();
}

void MainWindow::setStatus(const QString& text) {
    m_status->setText(text);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_startScheduled)
        return;
    m_startScheduled = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTimer::singleShot(10, this, &MainWindow::runStartup);
}

void MainWindow::runStartup() {
    const std::vector<std::string> messages = m_session.startUp(m_commandLine);
    const AppSettings& app = m_session.midi().appSettings();
    static_cast<BackgroundArea*>(centralWidget())->setTextured(app.threeDGraphics);
    m_windows->midiSetup()->loadFromSession();
    m_windows->midiSetup()->checkInstrumentAtStartup();
    if (app.preload) {
        programEditor()->hide();
        combiEditor()->hide();
    }
    refreshMenus();
    m_started = true;
    QApplication::restoreOverrideCursor();
    emit startupFinished();
    // Messages about the ports wait until the window is there to own them.
    if (!messages.empty())
        QTimer::singleShot(0, this, [this, messages] { showMessages(messages); });
}

void MainWindow::showMessages(const std::vector<std::string>& messages) {
    for (const std::string& m : messages)
        messageBox(this, QString::fromStdString(m));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A library with unsaved changes is offered for saving before anything closes; Cancel, a failed save or
    // a cancelled Save As keep the program open with every window as it was. A read-only start asks too:
    // library files live wherever the user keeps them.
    const std::vector<LibraryWindow*> libraries = m_windows->libraries();
    if (m_started)
        for (LibraryWindow* library : libraries)
            if (!library->askBeforeClosing()) {
                event->ignore();
                return;
            }
    m_windows->hideAll();
    m_performanceWindows->hideAll();
    m_windows->putAwayProgramSelector();
    // The libraries' settings files are the data folder's, which a read-only start leaves alone.
    if (m_started && !m_session.readOnly())
        for (LibraryWindow* library : libraries)
            library->writeSettings();
    // Only a started session has data worth keeping: a window closed before its start-up ran must not
    // overwrite the files it never read. A file that cannot be written does not keep the program open.
    if (m_started)
        m_session.shutDown();
    m_started = false;
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    static_cast<BackgroundArea*>(centralWidget())
        ->setTextured(!isMaximized() && m_session.midi().appSettings().threeDGraphics);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_started)
        refreshMenus();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == statusBar() || watched == m_status) && event->type() == QEvent::MouseButtonPress) {
        m_velocityDisplay = !m_velocityDisplay;
        m_progress->setVisible(m_velocityDisplay);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// A dropped file is only read: the drop is always a copy, never a move after which a file manager would
// delete the source.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const auto urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile() && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        m_bankPanel->loadFile(urls.first().toLocalFile(), 0);
    }
}

} // namespace quillon
