// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/window_registry.h"

#include <algorithm>

#include "presentation/main_window_state.h"
#include "session/file_commands.h"
#include "ui/app/front_panel_window.h"
#include "ui/app/help_viewer.h"
#include "ui/app/last_command_window.h"
#include "ui/collection/collection_window.h"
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
#include "ui/midi/midi_monitor_window.h"
#include "ui/midi/midi_setup_window.h"
#include "ui/midi/pull_window.h"
#include "ui/midi/receive_window.h"
#include "ui/midi/transmit_window.h"
#include "ui/midi/write_window.h"
#include "ui/perform/instrument_program_window.h"
#include "ui/perform/song_setup_window.h"
#include "ui/sequencer/drum_map_editor.h"
#include "ui/widgets/name_text.h"

namespace quillon {

namespace {

// Shows a window in front of the others; `activate` also gives it the keyboard.
void bringUp(QWidget* window, bool activate = true) {
    window->show();
    window->raise();
    if (activate)
        window->activateWindow();
}

// The transfer windows preselect the kind of the mode: 1 programs, 2 combinations, 0 anything else.
int transferKind(Mode mode) {
    return mode == Mode::Combi ? 2 : mode == Mode::Program ? 1 : 0;
}

} // namespace

WindowRegistry::WindowRegistry(SessionEvents& events, QWidget* owner)
    : QObject(owner), m_events(events), m_session(events.session()), m_owner(owner),
      m_midiSetup(new MidiSetupWindow(events, owner)) {}

ProgramEditor* WindowRegistry::programEditor() {
    if (!m_programEditor) {
        m_programEditor = new ProgramEditor(m_events, m_owner);
        connect(m_programEditor, &ProgramEditor::writeRequested, this, &WindowRegistry::openWriteWindow);
        connect(m_programEditor, &ProgramEditor::effectsRequested, this, &WindowRegistry::openEffectsEditor);
    }
    return m_programEditor;
}

DrumKitEditor* WindowRegistry::drumKitEditor() {
    if (!m_drumKitEditor) {
        m_drumKitEditor = new DrumKitEditor(m_events, m_owner);
        connect(m_drumKitEditor, &DrumKitEditor::drumMapRequested, this, &WindowRegistry::openDrumMapEditor);
        connect(m_drumKitEditor, &DrumKitEditor::drumLibraryRequested, this,
                &WindowRegistry::openDrumLibrary);
        connect(m_drumKitEditor, &DrumKitEditor::pasteToLibrarianRequested, this, [this](int position) {
            // As the item says: the drum is copied, then pasted into the library.
            m_session.drumKits().copyDrum(position);
            m_session.libraries().drums().addDrum(position);
        });
        m_drumKitEditor->drumLibraryOpen = [this] { return m_drumLibrary && m_drumLibrary->isVisible(); };
        // Closing the editor ends drum kit mode: the main window would be left without a bank list.
        connect(m_drumKitEditor, &DrumKitEditor::closed, this, [this] {
            if (m_owner->isVisible() && m_session.model().mode == Mode::DrumKit)
                m_session.browser().switchMode(m_modeBeforeDrums);
        });
    }
    return m_drumKitEditor;
}

DrumCalibrationWindow* WindowRegistry::drumCalibration() {
    if (!m_drumCalibration)
        m_drumCalibration = new DrumCalibrationWindow(m_session, m_owner);
    return m_drumCalibration;
}

GlobalSettingsWindow* WindowRegistry::globalSettings() {
    if (!m_globalSettings)
        m_globalSettings = new GlobalSettingsWindow(m_events, m_owner);
    return m_globalSettings;
}

EffectsEditor* WindowRegistry::effectsEditor() {
    if (!m_effectsEditor) {
        m_effectsEditor = new EffectsEditor(m_events, m_owner);
        connect(m_effectsEditor, &EffectsEditor::libraryRequested, this, &WindowRegistry::openEffectLibrary);
    }
    return m_effectsEditor;
}

CombiEditor* WindowRegistry::combiEditor() {
    if (!m_combiEditor) {
        m_combiEditor = new CombiEditor(m_events, m_owner);
        connect(m_combiEditor, &CombiEditor::writeRequested, this, &WindowRegistry::openWriteWindow);
        connect(m_combiEditor, &CombiEditor::effectsRequested, this, &WindowRegistry::openEffectsEditor);
        connect(m_combiEditor, &CombiEditor::programSelectorRequested, this,
                [this](int timbre) { instrumentProgramWindow()->openOn(timbre, false); });
    }
    return m_combiEditor;
}

template <typename Window> Window* WindowRegistry::libraryWindow(Window*& window) {
    if (!window) {
        window = new Window(m_events, m_owner);
        connect(window, &LibraryWindow::patchViewRequested, this,
                [this](const QString& caption, const QString& text) {
                    patchView()->showText(caption, textToName(text));
                    bringUp(patchView(), false);
                });
    }
    return window;
}

ProgramLibraryWindow* WindowRegistry::programLibrary() {
    if (!m_programLibrary)
        connect(libraryWindow(m_programLibrary), &ItemLibraryWindow::compareRequested, this,
                &WindowRegistry::showCompare);
    return m_programLibrary;
}

CombiLibraryWindow* WindowRegistry::combiLibrary() {
    if (!m_combiLibrary)
        connect(libraryWindow(m_combiLibrary), &ItemLibraryWindow::compareRequested, this,
                &WindowRegistry::showCompare);
    return m_combiLibrary;
}

EffectLibraryWindow* WindowRegistry::effectLibrary() {
    if (m_effectLibrary)
        return m_effectLibrary;
    libraryWindow(m_effectLibrary);
    connect(m_effectLibrary, &EffectLibraryWindow::effectsEditorRequested, this,
            &WindowRegistry::openEffectsEditor);
    connect(m_effectLibrary, &EffectLibraryWindow::effectsSent, this, [this] {
        // An open effects editor shows the effects sent, or it would write its old ones back later.
        if (m_effectsEditor && m_effectsEditor->isVisible())
            m_effectsEditor->loadCurrentEffects();
    });
    return m_effectLibrary;
}

DrumLibraryWindow* WindowRegistry::drumLibrary() {
    return libraryWindow(m_drumLibrary);
}

PatchViewWindow* WindowRegistry::patchView() {
    if (!m_patchView)
        m_patchView = new PatchViewWindow(m_events, m_owner);
    return m_patchView;
}

CollectionWindow* WindowRegistry::collectionWindow() {
    if (!m_collection)
        m_collection = new CollectionWindow(m_session, m_owner);
    return m_collection;
}

SongSetupWindow* WindowRegistry::songSetupWindow() {
    if (!m_songSetup)
        m_songSetup = new SongSetupWindow(m_events, m_owner);
    return m_songSetup;
}

InstrumentProgramWindow* WindowRegistry::instrumentProgramWindow() {
    if (!m_instrumentProgram)
        m_instrumentProgram = new InstrumentProgramWindow(m_events, m_owner);
    return m_instrumentProgram;
}

std::vector<LibraryWindow*> WindowRegistry::libraries() const {
    std::vector<LibraryWindow*> made;
    for (LibraryWindow* library : std::initializer_list<LibraryWindow*>{m_programLibrary, m_combiLibrary,
                                                                        m_effectLibrary, m_drumLibrary})
        if (library)
            made.push_back(library);
    return made;
}

void WindowRegistry::showCompare(int kind, const QString& first, int firstEntry, const QString& second,
                                 int secondEntry) {
    if (!m_compare)
        m_compare = new PatchCompareWindow(m_events, m_owner);
    m_compare->setKind(kind);
    m_compare->setSide(0, first, firstEntry);
    m_compare->setSide(1, second, secondEntry);
    bringUp(m_compare, false);
}

void WindowRegistry::openReceiveWindow() {
    ReceiveWindow window(m_events, transferKind(m_session.model().mode), m_owner);
    window.exec();
}

void WindowRegistry::openTransmitWindow() {
    TransmitWindow window(m_events, transferKind(m_session.model().mode), m_owner);
    window.exec();
}

void WindowRegistry::openPullWindow() {
    m_session.browser().backToPlayMode();
    PullWindow pull(m_events, m_owner);
    pull.exec();
}

void WindowRegistry::openMidiSetup() {
    bringUp(m_midiSetup);
}

void WindowRegistry::openLastCommand() {
    if (!m_lastCommand)
        m_lastCommand = new LastCommandWindow(m_owner);
    bringUp(m_lastCommand, false);
}

void WindowRegistry::openMidiMonitor() {
    if (!m_midiMonitor)
        m_midiMonitor = new MidiMonitorWindow(m_session, m_owner);
    bringUp(m_midiMonitor);
}

void WindowRegistry::openFrontPanel() {
    if (!m_frontPanel)
        m_frontPanel = new FrontPanelWindow(m_session, m_owner);
    bringUp(m_frontPanel);
}

void WindowRegistry::openHelp() {
    if (!m_help)
        m_help = new HelpViewer(m_owner);
    bringUp(m_help, false);
}

void WindowRegistry::openProgramEditor() {
    if (m_session.model().mode == Mode::Combi) {
        m_session.flags().editorStale = true;
        CombiEditor* editor = combiEditor();
        editor->enterEditMode();
        bringUp(editor);
        return;
    }
    if (m_session.model().mode != Mode::Program)
        return;
    ProgramEditor* editor = programEditor();
    editor->enterEditMode();
    bringUp(editor);
}

void WindowRegistry::openWriteWindow() {
    const Mode mode = m_session.model().mode;
    if (mode != Mode::Program && mode != Mode::Combi)
        return;
    WriteWindow window(m_events, m_owner);
    window.exec();
}

void WindowRegistry::openEffectsEditor() {
    const Mode mode = m_session.model().mode;
    if (mode != Mode::Program && mode != Mode::Combi)
        return;
    EffectsEditor* editor = effectsEditor();
    editor->loadCurrentEffects();
    bringUp(editor);
}

// The drum map editor opens on the kit the drum kit editor shows (one of the current bank pair); another kit
// can be chosen in it.
void WindowRegistry::openDrumMapEditor() {
    const int kit = m_session.drumKits().kit();
    auto* editor = m_owner->findChild<DrumMapEditor*>(QString(), Qt::FindDirectChildrenOnly);
    if (!editor)
        editor = new DrumMapEditor(m_session, kit, m_owner);
    else if (!editor->isVisible())
        editor->setKit(kit);
    bringUp(editor);
}

void WindowRegistry::openDrumCalibration() {
    bringUp(drumCalibration());
}

void WindowRegistry::openCombiLoader() {
    CombiLoader loader(m_events, m_owner);
    loader.get();
    loader.exec();
}

void WindowRegistry::openAllDataFileList() {
    auto* list =
        m_owner->findChild<FileListWindow*>(QStringLiteral("AllDataFileList"), Qt::FindDirectChildrenOnly);
    if (!list) {
        list = new FileListWindow(
            m_session.files().allDataFileList(),
            [this](const QString& path) {
                const std::string status = m_session.files().loadListedAllDataFile(path.toStdString());
                if (!status.empty())
                    m_session.setStatus(status);
                return !status.empty();
            },
            {QStringLiteral("*.01w 01W All Data File"), QStringLiteral("*.syx SYSEX")}, m_owner);
        list->setObjectName(QStringLiteral("AllDataFileList"));
    }
    bringUp(list, false);
}

void WindowRegistry::openPatchView() {
    bringUp(patchView(), false);
}

void WindowRegistry::openCollection() {
    bringUp(collectionWindow());
}

void WindowRegistry::openGenetics() {
    QWidget* window = nullptr;
    if (m_session.model().mode == Mode::Program) {
        if (!m_programGenetics) {
            m_programGenetics = new ProgramGeneticsWindow(m_events, m_owner);
            connect(m_programGenetics, &GeneticsWindow::librarianRequested, this,
                    &WindowRegistry::openLibrary);
        }
        window = m_programGenetics;
    } else if (m_session.model().mode == Mode::Combi) {
        if (!m_combiGenetics) {
            m_combiGenetics = new CombiGeneticsWindow(m_events, m_owner);
            connect(m_combiGenetics, &GeneticsWindow::librarianRequested, this, &WindowRegistry::openLibrary);
        }
        window = m_combiGenetics;
    }
    if (window)
        bringUp(window);
}

void WindowRegistry::openCompare() {
    showCompare(
        m_session.model().mode == Mode::Combi ? 1 : 0, QStringLiteral("Edit Buffer"), 0,
        QStringLiteral("Bank %1").arg(QChar('A' + std::clamp(m_session.browser().currentBank(), 0, 3))),
        std::clamp(m_session.browser().currentNumber(), 0, 99));
}

void WindowRegistry::openGlobalSettings() {
    globalSettings()->exec();
}

void WindowRegistry::openSongSetup() {
    bringUp(songSetupWindow());
}

void WindowRegistry::openLibrary() {
    // Each mode has its own library: programs or combinations.
    LibraryWindow* library = nullptr;
    if (m_session.model().mode == Mode::Program)
        library = programLibrary();
    else if (m_session.model().mode == Mode::Combi)
        library = combiLibrary();
    if (library)
        bringUp(library);
}

void WindowRegistry::openEffectLibrary() {
    bringUp(effectLibrary());
}

void WindowRegistry::openDrumLibrary() {
    bringUp(drumLibrary());
}

void WindowRegistry::closeWindowsOfOtherModes(Mode mode) {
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
    const auto hide = [](QWidget* w) {
        if (w)
            w->hide();
    };
    for (const ShellWindow window : windowsClosedBySwitchTo(mode)) {
        switch (window) {
        case ShellWindow::CombiWithPrograms:
            // Its own sending switches the mode on the way: it stays while it sends.
            for (CombiLoader* loader : m_owner->findChildren<CombiLoader*>())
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
            hide(m_programLibrary);
            break;
        case ShellWindow::DrumKitEditor:
            hideWithChildren(m_drumKitEditor);
            break;
        case ShellWindow::ProgramSelector:
            putAwayProgramSelector();
            break;
        case ShellWindow::CombiLibrary:
            hide(m_combiLibrary);
            break;
        case ShellWindow::ProgramMutation:
            hide(m_programGenetics);
            break;
        case ShellWindow::CombiMutation:
            hide(m_combiGenetics);
            break;
        case ShellWindow::EffectLibrary:
            hide(m_effectLibrary);
            break;
        case ShellWindow::DrumSoundLibrary:
            // Hiding it also ends a Dump still running: the instrument is leaving drum kit mode.
            hide(m_drumLibrary);
            break;
        case ShellWindow::DrumSoundSelector:
            if (m_drumKitEditor)
                m_drumKitEditor->soundSelector()->hide();
            break;
        }
    }
}

void WindowRegistry::followMode(Mode mode) {
    if (mode == Mode::Sequencer)
        return;
    if (mode != Mode::DrumKit) {
        m_modeBeforeDrums = mode;
        return;
    }
    bringUp(drumKitEditor());
}

void WindowRegistry::showSent(ByteView sent) {
    if (m_lastCommand && m_lastCommand->isVisible())
        m_lastCommand->showCommand(sent);
}

void WindowRegistry::hideAll() {
    for (QWidget* w :
         {static_cast<QWidget*>(m_lastCommand.data()), static_cast<QWidget*>(m_frontPanel.data()),
          static_cast<QWidget*>(m_help.data()), static_cast<QWidget*>(m_midiSetup),
          static_cast<QWidget*>(m_programEditor), static_cast<QWidget*>(m_effectsEditor),
          static_cast<QWidget*>(m_combiEditor), static_cast<QWidget*>(m_programLibrary),
          static_cast<QWidget*>(m_combiLibrary), static_cast<QWidget*>(m_effectLibrary),
          static_cast<QWidget*>(m_drumLibrary), static_cast<QWidget*>(m_patchView),
          static_cast<QWidget*>(m_songSetup.data()), static_cast<QWidget*>(m_midiMonitor.data())})
        if (w)
            w->hide();
}

void WindowRegistry::putAwayProgramSelector() {
    if (m_instrumentProgram)
        m_instrumentProgram->putAway();
}

} // namespace quillon
