// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "session/shell_rules.h"
#include "ui/app/bank_panel.h"
#include "ui/app/file_dialogs.h"
#include "ui/app/front_panel_window.h"
#include "ui/app/help_viewer.h"
#include "ui/app/last_command_window.h"
#include "ui/drums/drum_calibration_window.h"
#include "ui/drums/drum_kit_editor.h"
#include "ui/drums/drum_sound_selector.h"
#include "ui/editors/combi_editor.h"
#include "ui/editors/combi_loader.h"
#include "ui/editors/effects_editor.h"
#include "ui/editors/program_editor.h"
#include "ui/generate/combi_genetics_window.h"
#include "ui/generate/patch_compare_window.h"
#include "ui/generate/program_genetics_window.h"
#include "ui/globals/global_settings_window.h"
#include "ui/library/combi_library_window.h"
#include "ui/library/drum_library_window.h"
#include "ui/library/effect_library_window.h"
#include "ui/library/file_list_window.h"
#include "ui/library/patch_view_window.h"
#include "ui/library/program_library_window.h"
#include "ui/midi/midi_setup_window.h"
#include "ui/midi/pull_window.h"
#include "ui/midi/receive_window.h"
#include "ui/midi/transmit_window.h"
#include "ui/midi/write_window.h"
#include "ui/perform/instrument_program_window.h"
#include "ui/perform/performance_windows.h"
#include "ui/perform/song_setup_window.h"
#include "ui/sequencer/drum_map_editor.h"
#include "ui/sequencer/export_commands.h"
#include "ui/widgets/background_area.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/name_text.h"

namespace quillon {

namespace {

// The window may grow no wider than 12690 twips (at 15 twips a pixel).
constexpr int kMaxWidth = 12690 / 15;

namespace texts {
const char* const kAboutText =
    "<h3>Quillon %1</h3><p>An editor and librarian for the Korg 01W synthesizer: it fetches the "
    "instrument's memory over MIDI, shows programs and combinations as bank lists, edits every parameter "
    "live "
    "and keeps sounds in files and libraries.</p><p>Without an instrument at hand, choose the built-in "
    "<b>Virtual 01W</b> in Midi Setup.</p>";
} // namespace texts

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
    connect(m_bankPanel, &BankPanel::frontPanelRequested, this, &MainWindow::openFrontPanel);
    connect(m_bankPanel, &BankPanel::editorRequested, this, &MainWindow::openProgramEditor);
    connect(m_bankPanel, &BankPanel::writeRequested, this, &MainWindow::openWriteWindow);
    connect(m_bankPanel, &BankPanel::compareRequested, this, &MainWindow::openCompare);
    connect(m_bankPanel, &BankPanel::effectsRequested, this, &MainWindow::openEffectsEditor);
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
    buildMenus();
    m_midiSetup = new MidiSetupWindow(*m_events, this);

    connect(m_events, &SessionEvents::statusTextChanged, this, &MainWindow::setStatus);
    connect(m_events, &SessionEvents::messageRequested, this,
            [this](const QString& text) { messageBox(this, text); });
    connect(m_events, &SessionEvents::modeSwitched, this, &MainWindow::modeSwitched);
    connect(m_events, &SessionEvents::modeSwitchComing, this, &MainWindow::closeWindowsOfOtherModes);
    connect(m_events, &SessionEvents::keyboardVelocityPlayed, this, [this](int velocity) {
        if (m_velocityDisplay)
            m_progress->setValue(velocity);
    });
    connect(m_events, &SessionEvents::rawSaveOffered, this,
            [this](const QByteArray& message) { saveRawMessageFile(this, m_session, message); });
    m_session.midi().setSentHook([this](ByteView sent) {
        // The last-command window follows the output only while it is open.
        if (m_lastCommand && m_lastCommand->isVisible())
            m_lastCommand->showCommand(sent);
    });
    m_performanceWindows = new PerformanceWindows(*m_events, this);
    setMaximumWidth(kMaxWidth);
    resize(kMaxWidth, 560);
}

MainWindow::~MainWindow() {
    m_session.midi().setSentHook({});
}

QAction* MainWindow::addItem(QMenu* menu, const QString& objectName, const QString& caption,
                             const QKeySequence& shortcut) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(objectName);
    a->setShortcut(shortcut);
    return a;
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
        int mode;
    };
    const Button modes[] = {{"programs", "Programs", "Program Bank Mode", 0},
                            {"combis", "Combis", "Combination Bank Mode", 1},
                            {"drumkit", "Drum Kits", "Edit Drum Kits Mode", 2}};
    for (const Button& b : modes) {
        QAction* a =
            m_modeBar->addAction(quillonIcon(QString::fromLatin1(b.key)), QString::fromLatin1(b.caption));
        a->setObjectName(QStringLiteral("tbar1.") + QString::fromLatin1(b.key));
        a->setToolTip(QString::fromLatin1(b.tip));
        a->setCheckable(true);
        m_modeGroup->addAction(a);
        const int mode = b.mode;
        connect(a, &QAction::triggered, this, [this, mode] { switchMode(mode); });
    }
    m_modeBar->addSeparator();
    QAction* globals =
        m_modeBar->addAction(quillonIcon(QStringLiteral("globals")), QStringLiteral("Globals"));
    globals->setObjectName(QStringLiteral("tbar1.globals"));
    globals->setToolTip(QStringLiteral("Edit 01W Global Settings"));
    connect(globals, &QAction::triggered, this, &MainWindow::openGlobalSettings);
    QAction* midiset = m_modeBar->addAction(quillonIcon(QStringLiteral("midiset")), QStringLiteral("MIDI"));
    midiset->setObjectName(QStringLiteral("tbar1.midiset"));
    midiset->setToolTip(QStringLiteral("Configure and Test Midi Interfaces"));
    connect(midiset, &QAction::triggered, this, &MainWindow::openMidiSetup);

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
    connect(action(QStringLiteral("Toolbar1.effect")), &QAction::triggered, this,
            &MainWindow::openEffectsEditor);
    connect(action(QStringLiteral("Toolbar1.library")), &QAction::triggered, this, &MainWindow::openLibrary);
    connect(action(QStringLiteral("Toolbar1.dumpin")), &QAction::triggered, this,
            [this] { m_session.transfers().requestCurrent(); });
    connect(action(QStringLiteral("Toolbar1.dumpout")), &QAction::triggered, this,
            [this] { m_session.transfers().sendCurrent(); });
    connect(action(QStringLiteral("Toolbar1.midiset")), &QAction::triggered, this,
            &MainWindow::openMidiSetup);
    connect(action(QStringLiteral("Toolbar1.globals")), &QAction::triggered, this,
            &MainWindow::openGlobalSettings);
    m_sideBar->hide();
}

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    m_fileMenu = bar->addMenu(QStringLiteral("&File"));
    connect(addItem(m_fileMenu, QStringLiteral("mnuNewBank"), QStringLiteral("&New Bank")),
            &QAction::triggered, this, [this] { m_session.browser().newBank(); });
    connect(addItem(m_fileMenu, QStringLiteral("mnuOpenAll"), QStringLiteral("Open 01W File")),
            &QAction::triggered, this, [this] { openAllDataFile(this, m_session); });
    connect(addItem(m_fileMenu, QStringLiteral("mnuSaveAll"), QStringLiteral("Save 01W File")),
            &QAction::triggered, this, [this] { saveAllDataFile(this, m_session); });
    connect(addItem(m_fileMenu, QStringLiteral("mnuFileList"), QStringLiteral("01W File List")),
            &QAction::triggered, this, [this] {
                auto* list =
                    findChild<FileListWindow*>(QStringLiteral("AllDataFileList"), Qt::FindDirectChildrenOnly);
                if (!list) {
                    list = new FileListWindow(
                        m_session.files().allDataFileList(),
                        [this](const QString& path) {
                            const std::string status =
                                m_session.files().loadListedAllDataFile(path.toStdString());
                            if (!status.empty())
                                m_session.setStatus(status);
                            return !status.empty();
                        },
                        {QStringLiteral("*.01w 01W All Data File"), QStringLiteral("*.syx SYSEX")}, this);
                    list->setObjectName(QStringLiteral("AllDataFileList"));
                }
                list->show();
                list->raise();
            });
    m_fileMenu->addSeparator();
    connect(addItem(m_fileMenu, QStringLiteral("mnuOpenBanks"), QStringLiteral("&Open  Program Banks")),
            &QAction::triggered, this, [this] { openBanksFile(this, m_session); });
    connect(addItem(m_fileMenu, QStringLiteral("mnuSaveBanks"), QStringLiteral("&Save  Program Banks")),
            &QAction::triggered, this, [this] { saveBanksFile(this, m_session); });
    m_fileMenu->addSeparator();
    // The sequencer files of a drum kit, for any of the four kits.
    const auto askKit = [this]() -> int {
        bool ok = false;
        const QStringList kits{QStringLiteral("D-KIT A1"), QStringLiteral("D-KIT A2"),
                               QStringLiteral("D-KIT B1"), QStringLiteral("D-KIT B2")};
        const QString kit = QInputDialog::getItem(this, QStringLiteral("Drum Kit"), QStringLiteral("Kit:"),
                                                  kits, 0, false, &ok);
        return ok ? static_cast<int>(kits.indexOf(kit)) : -1;
    };
    connect(addItem(m_fileMenu, QStringLiteral("mnuDrumMap"), QStringLiteral("Cubase Drum Map Editor")),
            &QAction::triggered, this, &MainWindow::openDrumMapEditor);
    connect(addItem(m_fileMenu, QStringLiteral("mnuCakewalkDrums"),
                    QStringLiteral("Create Cakewalk INS Drum Map")),
            &QAction::triggered, this, [this, askKit] {
                if (const int kit = askKit(); kit >= 0)
                    createCakewalkDrumFile(this, m_session, kit);
            });
    m_fileMenu->addSeparator();
    connect(addItem(m_fileMenu, QStringLiteral("mnuCombiLoader"), QStringLiteral("Combi + Programs Loader")),
            &QAction::triggered, this, [this] {
                CombiLoader loader(*m_events, this);
                loader.get();
                loader.exec();
            });
    connect(addItem(m_fileMenu, QStringLiteral("mnuEffectLib"), QStringLiteral("Effect Librarian")),
            &QAction::triggered, this, &MainWindow::openEffectLibrary);
    connect(addItem(m_fileMenu, QStringLiteral("mnuPatchView"), QStringLiteral("Patch View")),
            &QAction::triggered, this, [this] {
                patchView()->show();
                patchView()->raise();
            });
    connect(addItem(m_fileMenu, QStringLiteral("mnuCubase"), QStringLiteral("Create Cubase Patchname File")),
            &QAction::triggered, this, [this] { updateCubaseScriptFile(this, m_session); });
    connect(addItem(m_fileMenu, QStringLiteral("mnuCakewalk"),
                    QStringLiteral("Create Cakewalk Instrument Definition File")),
            &QAction::triggered, this, [this] { createCakewalkFile(this, m_session); });
    connect(addItem(m_fileMenu, QStringLiteral("mnuMidnam"), QStringLiteral("Create MIDNAM File")),
            &QAction::triggered, this, [this] { createMidnamFile(this, m_session); });
    m_fileMenu->addSeparator();
    connect(addItem(m_fileMenu, QStringLiteral("mnuExit"), QStringLiteral("&Exit")), &QAction::triggered,
            this, &QWidget::close);

    m_editMenu = bar->addMenu(QStringLiteral("&Edit"));
    QAction* offline = addItem(m_editMenu, QStringLiteral("mnuOffline"), QStringLiteral("Edit OFF-LINE"));
    offline->setCheckable(true);
    connect(offline, &QAction::toggled, this, [this](bool on) { m_session.flags().offline = on; });
    m_editMenu->addSeparator();
    connect(addItem(m_editMenu, QStringLiteral("mnuCopy"), QStringLiteral("&Copy")), &QAction::triggered,
            this, [this] { m_session.browser().copyCurrent(); });
    connect(addItem(m_editMenu, QStringLiteral("mnuPaste"), QStringLiteral("&Paste")), &QAction::triggered,
            this, [this] { m_session.browser().paste(); });
    connect(addItem(m_editMenu, QStringLiteral("mnuCompare"), QStringLiteral("Compare...")),
            &QAction::triggered, this, &MainWindow::openCompare);
    connect(addItem(m_editMenu, QStringLiteral("mnuNew"), QStringLiteral("&New")), &QAction::triggered, this,
            [this] { m_session.browser().newItem(); });

    m_midiMenu = bar->addMenu(QStringLiteral("&Midi"));
    connect(addItem(m_midiMenu, QStringLiteral("mnuWrite"), QStringLiteral("&Write To 01W"),
                    QKeySequence(QStringLiteral("Ctrl+W"))),
            &QAction::triggered, this, &MainWindow::openWriteWindow);
    connect(addItem(m_midiMenu, QStringLiteral("mnuSend"), QStringLiteral("&Send Current to 01W"),
                    QKeySequence(QStringLiteral("Ctrl+T"))),
            &QAction::triggered, this, [this] { m_session.transfers().sendCurrent(); });
    connect(addItem(m_midiMenu, QStringLiteral("mnuGet"), QStringLiteral("&Get Current to 01W"),
                    QKeySequence(QStringLiteral("Ctrl+S"))),
            &QAction::triggered, this, [this] { m_session.transfers().requestCurrent(); });
    connect(addItem(m_midiMenu, QStringLiteral("mnuPull"), QStringLiteral("Pull Current Bank")),
            &QAction::triggered, this, [this] {
                m_session.browser().backToPlayMode();
                PullWindow pull(*m_events, this);
                pull.exec();
            });
    m_midiMenu->addSeparator();
    connect(addItem(m_midiMenu, QStringLiteral("mnuMidiSetup"), QStringLiteral("Midi Setup")),
            &QAction::triggered, this, &MainWindow::openMidiSetup);

    QMenu* card = bar->addMenu(QStringLiteral("&Card"));
    connect(addItem(card, QStringLiteral("mnuRequestPcm"), QStringLiteral("Request PCM Names")),
            &QAction::triggered, this, [this] { m_session.instrument().requestCardNames(); });

    m_optionsMenu = bar->addMenu(QStringLiteral("&Options"));
    connect(addItem(m_optionsMenu, QStringLiteral("mnuGenetics"), QStringLiteral("&GENETICS")),
            &QAction::triggered, this, &MainWindow::openGenetics);
    connect(addItem(m_optionsMenu, QStringLiteral("mnuSequencer"), QStringLiteral("SEQUENCER Controls")),
            &QAction::triggered, this, &MainWindow::openSongSetup);
    addItem(m_optionsMenu, QStringLiteral("mnuJoystick"), QStringLiteral("CC Joystick"),
            QKeySequence(Qt::Key_F3));
    addItem(m_optionsMenu, QStringLiteral("mnuPiano"), QStringLiteral("V-&Piano"), QKeySequence(Qt::Key_F4));
    addItem(m_optionsMenu, QStringLiteral("mnuPianoBar"), QStringLiteral("Piano Bar"));
    QMenu* keyboard = m_optionsMenu->addMenu(QStringLiteral("Computer Keyboard"));
    auto* layouts = new QActionGroup(this);
    for (int layout : {0, 1}) {
        QAction* a = addItem(keyboard, layout ? QStringLiteral("mnuQwertz") : QStringLiteral("mnuQwerty"),
                             layout ? QStringLiteral("QWERTZ") : QStringLiteral("QWERTY"));
        a->setCheckable(true);
        layouts->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, layout] { m_session.midi().appSettings().keyboardLayout = layout; });
    }
    connect(addItem(m_optionsMenu, QStringLiteral("mnuDrumKeys"), QStringLiteral("Drum Key Setup")),
            &QAction::triggered, this, &MainWindow::openDrumCalibration);
    QAction* graphics = addItem(m_optionsMenu, QStringLiteral("mnu3D"), QStringLiteral("3D Graphics"));
    graphics->setCheckable(true);
    connect(graphics, &QAction::triggered, this, [this](bool on) {
        m_session.midi().appSettings().threeDGraphics = on;
        static_cast<BackgroundArea*>(centralWidget())->setTextured(on);
    });
    connect(addItem(m_optionsMenu, QStringLiteral("mnuLastCommand"), QStringLiteral("Last Command")),
            &QAction::triggered, this, &MainWindow::openLastCommand);
    QAction* preload =
        addItem(m_optionsMenu, QStringLiteral("mnuPreload"), QStringLiteral("Preload Editing Windows"));
    preload->setCheckable(true);
    connect(preload, &QAction::triggered, this,
            [this](bool on) { m_session.midi().appSettings().preload = on; });

    m_modelMenu = bar->addMenu(QStringLiteral("Model"));
    QAction* pro = addItem(m_modelMenu, QStringLiteral("mnuPro"), QStringLiteral("01W Pro"));
    pro->setCheckable(true);
    connect(pro, &QAction::triggered, this, [this](bool on) { m_session.instrument().setProModel(on); });

    QAction* receive = bar->addAction(QStringLiteral("&RECEIVE"));
    receive->setObjectName(QStringLiteral("mnuReceive"));
    connect(receive, &QAction::triggered, this, &MainWindow::openReceiveWindow);
    QAction* transmit = bar->addAction(QStringLiteral("&TRANSMIT"));
    transmit->setObjectName(QStringLiteral("mnuTransmit"));
    connect(transmit, &QAction::triggered, this, [this] {
        const Mode mode = m_session.model().mode;
        TransmitWindow window(*m_events, mode == Mode::Combi ? 2 : mode == Mode::Program ? 1 : 0, this);
        window.exec();
    });

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    connect(
        addItem(help, QStringLiteral("mnuContents"), QStringLiteral("&Contents"), QKeySequence::HelpContents),
        &QAction::triggered, this, &MainWindow::openHelp);
    connect(addItem(help, QStringLiteral("mnuAbout"), QStringLiteral("&About")), &QAction::triggered, this,
            [this] {
                QMessageBox::about(
                    this, QStringLiteral("About Quillon"),
                    QString::fromLatin1(texts::kAboutText).arg(QStringLiteral(QUILLON_VERSION)));
            });

    for (QMenu* m : {m_fileMenu, m_editMenu, m_midiMenu, m_optionsMenu, m_modelMenu})
        connect(m, &QMenu::aboutToShow, this, &MainWindow::refreshMenus);
}

void MainWindow::refreshMenus() {
    const MidiSettings& s = m_session.midi().settings();
    const MainMenuState state = mainMenuState(m_session.model().mode, m_session.browser().nameBox());
    auto enable = [this](const char* name, bool on) {
        if (QAction* a = action(QString::fromLatin1(name)); a)
            a->setEnabled(on);
    };
    for (const char* name : {"mnuOpenBanks", "mnuNewBank", "mnuSaveBanks", "mnuEffectLib"})
        enable(name, state.openBanks);
    enable("Toolbar1.library",
           m_session.model().mode == Mode::Program || m_session.model().mode == Mode::Combi);
    enable("mnuCombiLoader", state.combiProgramsLoader);
    for (const char* name : {"mnuDrumMap", "mnuCakewalkDrums"})
        enable(name, m_session.model().mode == Mode::DrumKit);
    for (const char* name : {"mnuNew", "mnuCopy", "mnuPaste"})
        enable(name, state.editItems);
    action(QStringLiteral("mnuNew"))->setText(QString::fromStdString(state.newCaption));
    if (state.editItems) {
        const BrowserMenu captions = m_session.browser().browserMenu();
        action(QStringLiteral("mnuCopy"))->setText(nameToText(captions.copy));
        action(QStringLiteral("mnuPaste"))->setText(nameToText(captions.paste));
        action(QStringLiteral("mnuPaste"))->setEnabled(captions.pasteEnabled);
    }
    for (const char* name : {"mnuWrite", "mnuSend", "mnuGet", "mnuPull"})
        enable(name, state.midiItems);
    action(QStringLiteral("mnuSend"))->setText(nameToText(state.sendCaption));
    enable("mnuGenetics", state.genetics);
    const AppSettings& app = m_session.midi().appSettings();
    action(QStringLiteral("mnuQwerty"))->setChecked(app.keyboardLayout == 0);
    action(QStringLiteral("mnuQwertz"))->setChecked(app.keyboardLayout == 1);
    action(QStringLiteral("mnu3D"))->setChecked(app.threeDGraphics);
    action(QStringLiteral("mnuPreload"))->setChecked(app.preload);
    action(QStringLiteral("mnuPro"))->setChecked(s.proModel);
    action(QStringLiteral("mnuOffline"))->setChecked(m_session.flags().offline);
}

void MainWindow::switchMode(int mode) {
    m_session.browser().switchMode(mode);
}

void MainWindow::closeWindowsOfOtherModes(int mode) {
    // A window's child windows (the program editor's envelope editors, the combination editor's zones)
    // go with it.
    const auto hideWithChildren = [](QWidget* w) {
        if (!w)
            return;
        for (QWidget* child : w->findChildren<QWidget*>())
            if (child->isWindow())
                child->hide();
        w->hide();
    };
    for (const ShellWindow window : windowsClosedBySwitchTo(mode)) {
        switch (window) {
        case ShellWindow::CombiWithPrograms:
            // Its own sending switches the mode on the way: it stays while it sends.
            for (CombiLoader* loader : findChildren<CombiLoader*>())
                if (!loader->sending())
                    loader->hide();
            break;
        case ShellWindow::EffectsEditor:
            // Its values go back into the item they were read from while that item is still the current one.
            if (m_effectsEditor && m_effectsEditor->isVisible()) {
                m_effectsEditor->commit();
                m_effectsEditor->hide();
            }
            break;
        case ShellWindow::ProgramEditor:
        case ShellWindow::ProgramSubEditors:
            hideWithChildren(m_programEditor);
            break;
        case ShellWindow::CombiEditor:
            hideWithChildren(m_combiEditor);
            break;
        case ShellWindow::ProgramLibrary:
            if (m_programLibrary)
                m_programLibrary->hide();
            break;
        case ShellWindow::DrumKitEditor:
            hideWithChildren(m_drumKitEditor);
            break;
        case ShellWindow::ProgramSelector:
            if (m_instrumentProgram)
                m_instrumentProgram->putAway();
            break;
        case ShellWindow::CombiLibrary:
            if (m_combiLibrary)
                m_combiLibrary->hide();
            break;
        case ShellWindow::ProgramMutation:
            if (m_programGenetics)
                m_programGenetics->hide();
            break;
        case ShellWindow::CombiMutation:
            if (m_combiGenetics)
                m_combiGenetics->hide();
            break;
        case ShellWindow::EffectLibrary:
            if (m_effectLibrary)
                m_effectLibrary->hide();
            break;
        case ShellWindow::DrumSoundLibrary:
            // Hiding it also ends a Dump still running: the instrument is leaving drum kit mode.
            if (m_drumLibrary)
                m_drumLibrary->hide();
            break;
        case ShellWindow::DrumSoundSelector:
            if (m_drumKitEditor)
                m_drumKitEditor->soundSelector()->hide();
            break;
        }
    }
}

void MainWindow::modeSwitched(int mode, bool changed) {
    const char* keys[] = {"tbar1.programs", "tbar1.combis", "tbar1.drumkit"};
    if (mode == static_cast<int>(Mode::Sequencer)) {
        // None of the bank modes is the instrument's now: no mode button stays pressed, and the bank panel
        // says so in its label.
        m_modeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
        for (QAction* a : m_modeGroup->actions())
            a->setChecked(false);
        m_modeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        refreshMenus();
        return;
    }
    if (QAction* a = action(QString::fromLatin1(keys[mode])))
        a->setChecked(true);
    m_sideBar->setVisible(mode != 2);
    if (mode != 2)
        m_modeBeforeDrums = mode;
    // Drum kit mode is the drum kit editor.
    if (mode == 2) {
        DrumKitEditor* editor = drumKitEditor();
        editor->show();
        editor->raise();
        editor->activateWindow();
    }
    if (changed && mode != 2) {
        const bool combi = mode == 1;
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
    m_midiSetup->loadFromSession();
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
    const std::initializer_list<LibraryWindow*> libraries{m_programLibrary, m_combiLibrary, m_effectLibrary,
                                                          m_drumLibrary};
    if (m_started)
        for (LibraryWindow* library : libraries)
            if (library && !library->askBeforeClosing()) {
                event->ignore();
                return;
            }
    for (QWidget* w : {static_cast<QWidget*>(m_lastCommand.data()),
                       static_cast<QWidget*>(m_frontPanel.data()), static_cast<QWidget*>(m_help.data()),
                       static_cast<QWidget*>(m_midiSetup), static_cast<QWidget*>(m_programEditor),
                       static_cast<QWidget*>(m_effectsEditor), static_cast<QWidget*>(m_combiEditor),
                       static_cast<QWidget*>(m_programLibrary), static_cast<QWidget*>(m_combiLibrary),
                       static_cast<QWidget*>(m_effectLibrary), static_cast<QWidget*>(m_drumLibrary),
                       static_cast<QWidget*>(m_patchView), static_cast<QWidget*>(m_songSetup.data())})
        if (w)
            w->hide();
    m_performanceWindows->hideAll();
    if (m_instrumentProgram)
        m_instrumentProgram->putAway();
    // The libraries' settings files are the data folder's, which a read-only start leaves alone.
    if (m_started && !m_session.readOnly())
        for (LibraryWindow* library : libraries)
            if (library)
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

// The drum map editor opens on the kit the drum kit editor shows (one of the current bank pair); another kit
// can be chosen in it.
void MainWindow::openDrumMapEditor() {
    const int kit = m_session.drumKits().kit();
    auto* editor = findChild<DrumMapEditor*>(QString(), Qt::FindDirectChildrenOnly);
    if (!editor)
        editor = new DrumMapEditor(m_session, kit, this);
    else if (!editor->isVisible())
        editor->setKit(kit);
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void MainWindow::openGenetics() {
    QWidget* window = nullptr;
    if (m_session.model().mode == Mode::Program) {
        if (!m_programGenetics) {
            m_programGenetics = new ProgramGeneticsWindow(*m_events, this);
            connect(m_programGenetics, &GeneticsWindow::librarianRequested, this, &MainWindow::openLibrary);
        }
        window = m_programGenetics;
    } else if (m_session.model().mode == Mode::Combi) {
        if (!m_combiGenetics) {
            m_combiGenetics = new CombiGeneticsWindow(*m_events, this);
            connect(m_combiGenetics, &GeneticsWindow::librarianRequested, this, &MainWindow::openLibrary);
        }
        window = m_combiGenetics;
    }
    if (window) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void MainWindow::openCompare() {
    showCompare(
        m_session.model().mode == Mode::Combi ? 1 : 0, QStringLiteral("Edit Buffer"), 0,
        QStringLiteral("Bank %1").arg(QChar('A' + std::clamp(m_session.browser().currentBank(), 0, 3))),
        std::clamp(m_session.browser().currentNumber(), 0, 99));
}

void MainWindow::openReceiveWindow() {
    const Mode mode = m_session.model().mode;
    const int preselect = mode == Mode::Combi ? 2 : mode == Mode::Program ? 1 : 0;
    ReceiveWindow window(*m_events, preselect, this);
    window.exec();
}

void MainWindow::openMidiSetup() {
    m_midiSetup->show();
    m_midiSetup->raise();
    m_midiSetup->activateWindow();
}

void MainWindow::openLastCommand() {
    if (!m_lastCommand)
        m_lastCommand = new LastCommandWindow(this);
    m_lastCommand->show();
    m_lastCommand->raise();
}

void MainWindow::openFrontPanel() {
    if (!m_frontPanel)
        m_frontPanel = new FrontPanelWindow(m_session, this);
    m_frontPanel->show();
    m_frontPanel->raise();
    m_frontPanel->activateWindow();
}

void MainWindow::openWriteWindow() {
    const Mode mode = m_session.model().mode;
    if (mode != Mode::Program && mode != Mode::Combi)
        return;
    WriteWindow window(*m_events, this);
    window.exec();
}

ProgramEditor* MainWindow::programEditor() {
    if (!m_programEditor) {
        m_programEditor = new ProgramEditor(*m_events, this);
        connect(m_programEditor, &ProgramEditor::writeRequested, this, &MainWindow::openWriteWindow);
        connect(m_programEditor, &ProgramEditor::effectsRequested, this, &MainWindow::openEffectsEditor);
    }
    return m_programEditor;
}

DrumKitEditor* MainWindow::drumKitEditor() {
    if (!m_drumKitEditor) {
        m_drumKitEditor = new DrumKitEditor(*m_events, this);
        connect(m_drumKitEditor, &DrumKitEditor::drumMapRequested, this, &MainWindow::openDrumMapEditor);
        connect(m_drumKitEditor, &DrumKitEditor::drumLibraryRequested, this, &MainWindow::openDrumLibrary);
        connect(m_drumKitEditor, &DrumKitEditor::pasteToLibrarianRequested, this, [this](int position) {
            // As the item says: the drum is copied, then pasted into the library.
            m_session.drumKits().copyDrum(position);
            m_session.libraries().drums().addDrum(position);
        });
        m_drumKitEditor->drumLibraryOpen = [this] { return m_drumLibrary && m_drumLibrary->isVisible(); };
        // Closing the editor ends drum kit mode: the main window would be left without a bank list.
        connect(m_drumKitEditor, &DrumKitEditor::closed, this, [this] {
            if (isVisible() && m_session.model().mode == Mode::DrumKit)
                switchMode(m_modeBeforeDrums);
        });
    }
    return m_drumKitEditor;
}

DrumCalibrationWindow* MainWindow::drumCalibration() {
    if (!m_drumCalibration)
        m_drumCalibration = new DrumCalibrationWindow(m_session, this);
    return m_drumCalibration;
}

GlobalSettingsWindow* MainWindow::globalSettings() {
    if (!m_globalSettings)
        m_globalSettings = new GlobalSettingsWindow(*m_events, this);
    return m_globalSettings;
}

void MainWindow::openGlobalSettings() {
    globalSettings()->exec();
}

void MainWindow::openDrumCalibration() {
    DrumCalibrationWindow* window = drumCalibration();
    window->show();
    window->raise();
    window->activateWindow();
}

EffectsEditor* MainWindow::effectsEditor() {
    if (!m_effectsEditor) {
        m_effectsEditor = new EffectsEditor(*m_events, this);
        connect(m_effectsEditor, &EffectsEditor::libraryRequested, this, &MainWindow::openEffectLibrary);
    }
    return m_effectsEditor;
}

void MainWindow::openEffectsEditor() {
    const Mode mode = m_session.model().mode;
    if (mode != Mode::Program && mode != Mode::Combi)
        return;
    EffectsEditor* editor = effectsEditor();
    editor->loadCurrentEffects();
    editor->show();
    editor->raise();
    editor->activateWindow();
}

CombiEditor* MainWindow::combiEditor() {
    if (!m_combiEditor) {
        m_combiEditor = new CombiEditor(*m_events, this);
        connect(m_combiEditor, &CombiEditor::writeRequested, this, &MainWindow::openWriteWindow);
        connect(m_combiEditor, &CombiEditor::effectsRequested, this, &MainWindow::openEffectsEditor);
        connect(m_combiEditor, &CombiEditor::programSelectorRequested, this,
                [this](int timbre) { instrumentProgramWindow()->openOn(timbre, false); });
    }
    return m_combiEditor;
}

template <typename Window> Window* MainWindow::libraryWindow(Window*& window) {
    if (!window) {
        window = new Window(*m_events, this);
        connect(window, &LibraryWindow::patchViewRequested, this,
                [this](const QString& caption, const QString& text) {
                    patchView()->showText(caption, textToName(text));
                    patchView()->show();
                    patchView()->raise();
                });
    }
    return window;
}

ProgramLibraryWindow* MainWindow::programLibrary() {
    if (!m_programLibrary)
        connect(libraryWindow(m_programLibrary), &ItemLibraryWindow::compareRequested, this,
                &MainWindow::showCompare);
    return m_programLibrary;
}

CombiLibraryWindow* MainWindow::combiLibrary() {
    if (!m_combiLibrary)
        connect(libraryWindow(m_combiLibrary), &ItemLibraryWindow::compareRequested, this,
                &MainWindow::showCompare);
    return m_combiLibrary;
}

void MainWindow::showCompare(int kind, const QString& first, int firstEntry, const QString& second,
                             int secondEntry) {
    if (!m_compare)
        m_compare = new PatchCompareWindow(*m_events, this);
    m_compare->setKind(kind);
    m_compare->setSide(0, first, firstEntry);
    m_compare->setSide(1, second, secondEntry);
    m_compare->show();
    m_compare->raise();
}

EffectLibraryWindow* MainWindow::effectLibrary() {
    if (m_effectLibrary)
        return m_effectLibrary;
    libraryWindow(m_effectLibrary);
    connect(m_effectLibrary, &EffectLibraryWindow::effectsEditorRequested, this,
            &MainWindow::openEffectsEditor);
    connect(m_effectLibrary, &EffectLibraryWindow::effectsSent, this, [this] {
        // An open effects editor shows the effects sent, or it would write its old ones back later.
        if (m_effectsEditor && m_effectsEditor->isVisible())
            m_effectsEditor->loadCurrentEffects();
    });
    return m_effectLibrary;
}

PatchViewWindow* MainWindow::patchView() {
    if (!m_patchView)
        m_patchView = new PatchViewWindow(*m_events, this);
    return m_patchView;
}

void MainWindow::openLibrary() {
    // Each mode has its own library: programs or combinations.
    LibraryWindow* library = nullptr;
    if (m_session.model().mode == Mode::Program)
        library = programLibrary();
    else if (m_session.model().mode == Mode::Combi)
        library = combiLibrary();
    if (!library)
        return;
    library->show();
    library->raise();
    library->activateWindow();
}

DrumLibraryWindow* MainWindow::drumLibrary() {
    return libraryWindow(m_drumLibrary);
}

void MainWindow::openDrumLibrary() {
    DrumLibraryWindow* library = drumLibrary();
    library->show();
    library->raise();
    library->activateWindow();
}

void MainWindow::openEffectLibrary() {
    EffectLibraryWindow* library = effectLibrary();
    library->show();
    library->raise();
    library->activateWindow();
}

void MainWindow::openProgramEditor() {
    if (m_session.model().mode == Mode::Combi) {
        m_session.flags().editorStale = true;
        CombiEditor* editor = combiEditor();
        editor->enterEditMode();
        editor->show();
        editor->raise();
        editor->activateWindow();
        return;
    }
    if (m_session.model().mode != Mode::Program)
        return;
    ProgramEditor* editor = programEditor();
    editor->enterEditMode();
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void MainWindow::openSongSetup() {
    SongSetupWindow* window = songSetupWindow();
    window->show();
    window->raise();
    window->activateWindow();
}

SongSetupWindow* MainWindow::songSetupWindow() {
    if (!m_songSetup)
        m_songSetup = new SongSetupWindow(*m_events, this);
    return m_songSetup;
}

InstrumentProgramWindow* MainWindow::instrumentProgramWindow() {
    if (!m_instrumentProgram)
        m_instrumentProgram = new InstrumentProgramWindow(*m_events, this);
    return m_instrumentProgram;
}

void MainWindow::openHelp() {
    if (!m_help)
        m_help = new HelpViewer(this);
    m_help->show();
    m_help->raise();
}

} // namespace quillon
