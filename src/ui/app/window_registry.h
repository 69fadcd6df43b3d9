// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "ui/app/session_events.h"

namespace quillon {

class MidiSetupWindow;
class LastCommandWindow;
class MidiMonitorWindow;
class FrontPanelWindow;
class HelpViewer;
class ProgramEditor;
class EffectsEditor;
class CombiEditor;
class ProgramGeneticsWindow;
class CombiGeneticsWindow;
class PatchCompareWindow;
class LibraryWindow;
class ProgramLibraryWindow;
class CombiLibraryWindow;
class EffectLibraryWindow;
class DrumLibraryWindow;
class PatchViewWindow;
class CollectionWindow;
class DrumKitEditor;
class DrumCalibrationWindow;
class GlobalSettingsWindow;
class SongSetupWindow;
class InstrumentProgramWindow;

// The main window's child windows. Each is made on first use and kept, so that a library keeps its contents
// and an editor its place while hidden; opening one shows it and brings it to the front. A mode switch
// puts away the windows of the mode being left, and drum kit mode is the drum kit editor.
class WindowRegistry : public QObject {
    Q_OBJECT
public:
    // The windows are children of `owner`, the main window.
    WindowRegistry(SessionEvents& events, QWidget* owner);

    MidiSetupWindow* midiSetup() { return m_midiSetup; }
    // The program editor, made on first use (or at start-up with "Preload Editing Windows").
    ProgramEditor* programEditor();
    EffectsEditor* effectsEditor();
    CombiEditor* combiEditor();
    // The program library window, made on first use; it keeps the library while hidden.
    ProgramLibraryWindow* programLibrary();
    CombiLibraryWindow* combiLibrary();
    EffectLibraryWindow* effectLibrary();
    DrumLibraryWindow* drumLibrary();
    PatchViewWindow* patchView();
    CollectionWindow* collectionWindow();
    DrumKitEditor* drumKitEditor();
    DrumCalibrationWindow* drumCalibration();
    GlobalSettingsWindow* globalSettings();
    // "Song Setup"; and the program selector of the combination's instruments.
    SongSetupWindow* songSetupWindow();
    InstrumentProgramWindow* instrumentProgramWindow();
    // The libraries made so far, in the order their changes are offered for saving at the end.
    std::vector<LibraryWindow*> libraries() const;

    void openReceiveWindow();
    void openTransmitWindow();
    void openPullWindow();
    void openMidiSetup();
    void openLastCommand();
    void openMidiMonitor();
    void openFrontPanel();
    void openHelp();
    // The editor of the mode: programs or combinations.
    void openProgramEditor();
    void openWriteWindow();
    void openEffectsEditor();
    void openDrumMapEditor();
    void openDrumCalibration();
    void openCombiLoader();
    // The list of all-data files met so far.
    void openAllDataFileList();
    void openPatchView();
    void openCollection();
    // "&GENETICS": the program or the combination breeding window, by the mode.
    void openGenetics();
    // Compare: the edit buffer against the entry the bank list shows.
    void openCompare();
    void openGlobalSettings();
    // "SEQUENCER Controls".
    void openSongSetup();
    // The library of the mode: programs or combinations.
    void openLibrary();
    void openEffectLibrary();
    void openDrumLibrary();

    // The windows of the modes other than `mode` go away, before the switch.
    void closeWindowsOfOtherModes(Mode mode);
    // After a switch: drum kit mode brings up the drum kit editor, and closing it goes back to the mode
    // before.
    void followMode(Mode mode);
    // Bytes handed to the output: the last-command window follows them only while it is open.
    void showSent(ByteView sent);
    // At the end: every window goes away (the program selector with putAwayProgramSelector()).
    void hideAll();
    // The program selector goes away without asking the instrument for the combination again.
    void putAwayProgramSelector();

private:
    template <typename Window> Window* libraryWindow(Window*& window);
    // The compare window on two entries (kind 0 programs, 1 combinations): Compare... of the bank list's
    // pop-up and of the libraries.
    void showCompare(int kind, const QString& first, int firstEntry, const QString& second, int secondEntry);

    SessionEvents& m_events;
    Session& m_session;
    QWidget* m_owner;
    MidiSetupWindow* m_midiSetup = nullptr;
    QPointer<LastCommandWindow> m_lastCommand;
    QPointer<MidiMonitorWindow> m_midiMonitor;
    QPointer<FrontPanelWindow> m_frontPanel;
    QPointer<HelpViewer> m_help;
    ProgramEditor* m_programEditor = nullptr;
    EffectsEditor* m_effectsEditor = nullptr;
    CombiEditor* m_combiEditor = nullptr;
    QPointer<ProgramGeneticsWindow> m_programGenetics;
    QPointer<CombiGeneticsWindow> m_combiGenetics;
    QPointer<PatchCompareWindow> m_compare;
    ProgramLibraryWindow* m_programLibrary = nullptr;
    CombiLibraryWindow* m_combiLibrary = nullptr;
    EffectLibraryWindow* m_effectLibrary = nullptr;
    DrumLibraryWindow* m_drumLibrary = nullptr;
    PatchViewWindow* m_patchView = nullptr;
    CollectionWindow* m_collection = nullptr;
    DrumKitEditor* m_drumKitEditor = nullptr;
    Mode m_modeBeforeDrums = Mode::Program; // where closing the drum kit editor goes back to
    DrumCalibrationWindow* m_drumCalibration = nullptr;
    GlobalSettingsWindow* m_globalSettings = nullptr;
    QPointer<SongSetupWindow> m_songSetup;
    InstrumentProgramWindow* m_instrumentProgram = nullptr;
};

} // namespace quillon
