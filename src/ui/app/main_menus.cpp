// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/main_menus.h"

#include <QActionGroup>
#include <QInputDialog>
#include <QMenuBar>
#include <QMessageBox>

#include "model/version.h"
#include "presentation/main_window_state.h"
#include "ui/app/file_dialogs.h"
#include "ui/app/window_registry.h"
#include "ui/sequencer/export_commands.h"
#include "ui/widgets/background_area.h"
#include "ui/widgets/name_text.h"

namespace quillon {

namespace {

namespace main_menus_texts {
const char* const kAboutText =
    "<h3>Quillon %1</h3><p>An editor and librarian for the Korg 01W synthesizer: it fetches the "
    "instrument's memory over MIDI, shows programs and combinations as bank lists, edits every parameter "
    "live "
    "and keeps sounds in files and libraries.</p><p>Without an instrument at hand, choose the built-in "
    "<b>Virtual 01W</b> in Midi Setup.</p>";
} // namespace main_menus_texts

// The sequencer files of a drum kit are made for any of the four kits: -1 when none was chosen.
int askKit(QWidget* parent) {
    bool ok = false;
    const QStringList kits{QStringLiteral("D-KIT A1"), QStringLiteral("D-KIT A2"), QStringLiteral("D-KIT B1"),
                           QStringLiteral("D-KIT B2")};
    const QString kit = QInputDialog::getItem(parent, QStringLiteral("Drum Kit"), QStringLiteral("Kit:"),
                                              kits, 0, false, &ok);
    return ok ? static_cast<int>(kits.indexOf(kit)) : -1;
}

} // namespace

void addMenuRows(QMenu* menu, std::initializer_list<MenuRow> rows, QObject* context) {
    for (const MenuRow& row : rows) {
        if (!row.name) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(QString::fromLatin1(row.caption));
        a->setObjectName(QString::fromLatin1(row.name));
        a->setShortcut(row.shortcut);
        if (row.checked) {
            a->setCheckable(true);
            QObject::connect(a, &QAction::triggered, context, row.checked);
        } else if (row.chosen) {
            QObject::connect(a, &QAction::triggered, context, row.chosen);
        }
    }
}

MainMenus::MainMenus(QMainWindow& window, Session& session, WindowRegistry& windows)
    : QObject(&window), m_window(window), m_session(session), m_windows(windows) {
    QWidget* parent = &m_window;
    Session& s = m_session;
    WindowRegistry& w = m_windows;
    QMenuBar* bar = m_window.menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    addMenuRows(file,
                {
                    {"mnuNewBank", "&New Bank", {}, [&s] { s.browser().newBank(); }},
                    {"mnuOpenAll", "Open 01W File", {}, [parent, &s] { openAllDataFile(parent, s); }},
                    {"mnuSaveAll", "Save 01W File", {}, [parent, &s] { saveAllDataFile(parent, s); }},
                    {"mnuFileList", "01W File List", {}, [&w] { w.openAllDataFileList(); }},
                    {},
                    {"mnuOpenBanks", "&Open  Program Banks", {}, [parent, &s] { openBanksFile(parent, s); }},
                    {"mnuSaveBanks", "&Save  Program Banks", {}, [parent, &s] { saveBanksFile(parent, s); }},
                    {},
                    {"mnuDrumMap", "Cubase Drum Map Editor", {}, [&w] { w.openDrumMapEditor(); }},
                    {"mnuCakewalkDrums",
                     "Create Cakewalk INS Drum Map",
                     {},
                     [parent, &s] {
                         if (const int kit = askKit(parent); kit >= 0)
                             createCakewalkDrumFile(parent, s, kit);
                     }},
                    {},
                    {"mnuCombiLoader", "Combi + Programs Loader", {}, [&w] { w.openCombiLoader(); }},
                    {"mnuEffectLib", "Effect Librarian", {}, [&w] { w.openEffectLibrary(); }},
                    {"mnuPatchView", "Patch View", {}, [&w] { w.openPatchView(); }},
                    {"mnuCollection", "Sound Collection", {}, [&w] { w.openCollection(); }},
                    {"mnuCubase",
                     "Create Cubase Patchname File",
                     {},
                     [parent, &s] { updateCubaseScriptFile(parent, s); }},
                    {"mnuCakewalk",
                     "Create Cakewalk Instrument Definition File",
                     {},
                     [parent, &s] { createCakewalkFile(parent, s); }},
                    {"mnuMidnam", "Create MIDNAM File", {}, [parent, &s] { createMidnamFile(parent, s); }},
                    {},
                    {"mnuExit", "&Exit", {}, [parent] { parent->close(); }},
                },
                this);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    addMenuRows(edit,
                {
                    {"mnuOffline", "Edit OFF-LINE", {}, {}, [&s](bool on) { s.flags().offline = on; }},
                    {},
                    {"mnuCopy", "&Copy", {}, [&s] { s.browser().copyCurrent(); }},
                    {"mnuPaste", "&Paste", {}, [&s] { s.browser().paste(); }},
                    {"mnuCompare", "Compare...", {}, [&w] { w.openCompare(); }},
                    {"mnuNew", "&New", {}, [&s] { s.browser().newItem(); }},
                },
                this);

    QMenu* midi = bar->addMenu(QStringLiteral("&Midi"));
    addMenuRows(midi,
                {
                    {"mnuWrite", "&Write To 01W", QKeySequence(QStringLiteral("Ctrl+W")),
                     [&w] { w.openWriteWindow(); }},
                    {"mnuSend", "&Send Current to 01W", QKeySequence(QStringLiteral("Ctrl+T")),
                     [&s] { s.transfers().sendCurrent(); }},
                    {"mnuGet", "&Get Current to 01W", QKeySequence(QStringLiteral("Ctrl+S")),
                     [&s] { s.transfers().requestCurrent(); }},
                    {"mnuPull", "Pull Current Bank", {}, [&w] { w.openPullWindow(); }},
                    {},
                    {"mnuMidiSetup", "Midi Setup", {}, [&w] { w.openMidiSetup(); }},
                    {"mnuMidiMonitor", "MIDI &Monitor", QKeySequence(QStringLiteral("Ctrl+M")),
                     [&w] { w.openMidiMonitor(); }},
                },
                this);

    addMenuRows(bar->addMenu(QStringLiteral("&Card")),
                {{"mnuRequestPcm", "Request PCM Names", {}, [&s] { s.instrument().requestCardNames(); }}},
                this);

    // The joystick, the V-Piano and the piano bar are connected by the performance windows.
    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    addMenuRows(options,
                {
                    {"mnuGenetics", "&GENETICS", {}, [&w] { w.openGenetics(); }},
                    {"mnuSequencer", "SEQUENCER Controls", {}, [&w] { w.openSongSetup(); }},
                    {"mnuJoystick", "CC Joystick", QKeySequence(Qt::Key_F3)},
                    {"mnuPiano", "V-&Piano", QKeySequence(Qt::Key_F4)},
                    {"mnuPianoBar", "Piano Bar"},
                },
                this);
    QMenu* keyboard = options->addMenu(QStringLiteral("Computer Keyboard"));
    AppSettings& app = m_session.midi().appSettings();
    addMenuRows(keyboard,
                {
                    {"mnuQwerty", "QWERTY", {}, {}, [&app](bool) { app.keyboardLayout = 0; }},
                    {"mnuQwertz", "QWERTZ", {}, {}, [&app](bool) { app.keyboardLayout = 1; }},
                },
                this);
    auto* layouts = new QActionGroup(this);
    for (QAction* a : keyboard->actions())
        layouts->addAction(a);
    addMenuRows(options,
                {
                    {"mnuDrumKeys", "Drum Key Setup", {}, [&w] { w.openDrumCalibration(); }},
                    {"mnu3D",
                     "3D Graphics",
                     {},
                     {},
                     [this, &app](bool on) {
                         app.threeDGraphics = on;
                         setTextured(on);
                     }},
                    {"mnuLastCommand", "Last Command", {}, [&w] { w.openLastCommand(); }},
                    {"mnuPreload", "Preload Editing Windows", {}, {}, [&app](bool on) { app.preload = on; }},
                },
                this);

    QMenu* model = bar->addMenu(QStringLiteral("Model"));
    addMenuRows(model, {{"mnuPro", "01W Pro", {}, {}, [&s](bool on) { s.instrument().setProModel(on); }}},
                this);

    // Two items of the bar act at once, without a menu.
    QAction* receive = bar->addAction(QStringLiteral("&RECEIVE"));
    receive->setObjectName(QStringLiteral("mnuReceive"));
    connect(receive, &QAction::triggered, this, [&w] { w.openReceiveWindow(); });
    QAction* transmit = bar->addAction(QStringLiteral("&TRANSMIT"));
    transmit->setObjectName(QStringLiteral("mnuTransmit"));
    connect(transmit, &QAction::triggered, this, [&w] { w.openTransmitWindow(); });

    addMenuRows(bar->addMenu(QStringLiteral("&Help")),
                {
                    {"mnuContents", "&Contents", QKeySequence::HelpContents, [&w] { w.openHelp(); }},
                    {"mnuAbout",
                     "&About",
                     {},
                     [parent] {
                         QMessageBox::about(parent, QStringLiteral("About Quillon"),
                                            QString::fromLatin1(main_menus_texts::kAboutText)
                                                .arg(QString::fromLatin1(kQuillonVersion)));
                     }},
                },
                this);

    for (QMenu* m : {file, edit, midi, options, model})
        connect(m, &QMenu::aboutToShow, this, &MainMenus::refresh);
}

QAction* MainMenus::action(const char* name) const {
    return m_window.findChild<QAction*>(QString::fromLatin1(name));
}

void MainMenus::setTextured(bool on) {
    static_cast<BackgroundArea*>(m_window.centralWidget())->setTextured(on);
}

void MainMenus::refresh() {
    const Mode mode = m_session.model().mode;
    const MainMenuState state = mainMenuState(mode, m_session.browser().nameBox());
    auto enable = [this](const char* name, bool on) {
        if (QAction* a = action(name))
            a->setEnabled(on);
    };
    for (const char* name : {"mnuOpenBanks", "mnuNewBank", "mnuSaveBanks", "mnuEffectLib"})
        enable(name, state.openBanks);
    enable("Toolbar1.library", mode == Mode::Program || mode == Mode::Combi);
    enable("mnuCombiLoader", state.combiProgramsLoader);
    for (const char* name : {"mnuDrumMap", "mnuCakewalkDrums"})
        enable(name, mode == Mode::DrumKit);
    for (const char* name : {"mnuNew", "mnuCopy", "mnuPaste"})
        enable(name, state.editItems);
    action("mnuNew")->setText(QString::fromStdString(state.newCaption));
    if (state.editItems) {
        const BrowserMenu captions = m_session.browser().browserMenu();
        action("mnuCopy")->setText(nameToText(captions.copy));
        action("mnuPaste")->setText(nameToText(captions.paste));
        action("mnuPaste")->setEnabled(captions.pasteEnabled);
    }
    for (const char* name : {"mnuWrite", "mnuSend", "mnuGet", "mnuPull"})
        enable(name, state.midiItems);
    action("mnuSend")->setText(nameToText(state.sendCaption));
    enable("mnuGenetics", state.genetics);
    const AppSettings& app = m_session.midi().appSettings();
    action("mnuQwerty")->setChecked(app.keyboardLayout == 0);
    action("mnuQwertz")->setChecked(app.keyboardLayout == 1);
    action("mnu3D")->setChecked(app.threeDGraphics);
    action("mnuPreload")->setChecked(app.preload);
    action("mnuPro")->setChecked(m_session.midi().settings().proModel);
    action("mnuOffline")->setChecked(m_session.flags().offline);
}

} // namespace quillon
