// SPDX-License-Identifier: GPL-3.0-or-later
// Walks every menu item and toolbar button of the windows below and checks that each enabled one does what
// its row says: it opens a window, sends a message, or changes what the row names. A control without a row
// fails the walk, so a dead control cannot slip in unnoticed.
//
// To walk another window, add it to windows() with a function that returns it, and add one row for each of
// its controls.

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>
#include <functional>
#include <numeric>
#include <set>

#include "midi/catalogue.h"
#include "model/initial_records.h"
#include "session/breeding.h"
#include "session/drum_kits.h"
#include "session/effects_editing.h"
#include "ui/app/bank_panel.h"
#include "ui/app/gui_setup.h"
#include "ui/app/main_window.h"
#include "ui/drums/drum_kit_editor.h"
#include "ui/editors/effects_editor.h"
#include "ui/library/combi_library_window.h"
#include "ui/library/drum_library_window.h"
#include "ui/library/effect_library_window.h"
#include "ui/library/patch_view_window.h"
#include "ui/library/program_library_window.h"
#include "ui/perform/performance_windows.h"
#include "ui/sequencer/drum_map_editor.h"
#include "ui/test_app.h"

namespace quillon {

namespace {

// Forms the channel nibble of every message a row expects, so a row matches only messages
// addressed to that channel.
constexpr int kChannel = 0; // the Virtual 01W answers on global channel 1

// Rows match their sends by prefix. These five bytes, with the function byte last, therefore stand
// for any message of that function on kChannel, whatever data follows; header(0x40) is F0 42 30 2B
// 40.
Bytes header(Byte function) {
    return {0xF0, 0x42, static_cast<Byte>(0x30 | kChannel), 0x2B, function};
}

// One control and what using it must do.
struct Row {
    // The walk looks this name up with windows().at(), which throws for a name that is not a key
    // there.
    const char* window;  // a name from windows()
    const char* control; // the object name of the menu item or toolbar button
    // The walk switches to this mode before prepare runs. A control listed under two modes, such
    // as mnuGenetics, gets one row for each and is used in both.
    int mode;            // the main window's mode when it is used: 0 program, 1 combination, 2 drum kit
    // Part of the class name or the title of a window it must open ("" for none).
    const char* opens = "";
    // The start of a message it must send (empty for none).
    Bytes sends = {};
    // Anything else it must change, checked after it was used (null for nothing).
    std::function<bool(App&)> check = nullptr;
    // Brings about what the control needs (a filled clipboard, a known option), before it is used.
    std::function<void(App&)> prepare = nullptr;
};

// The main window's drum map editor, opened when there is none.
DrumMapEditor* drumMapEditor(App& app) {
    // Searches direct children only, so an editor nested inside another widget of the main window
    // is not taken for it.
    auto* editor = app.window->findChild<DrumMapEditor*>(QString(), Qt::FindDirectChildrenOnly);
    if (editor)
        return editor;
    // Opens the editor and searches again, so the coverage pass and the drumMap rows find one.
    app.window->windows().openDrumMapEditor();
    return app.window->findChild<DrumMapEditor*>(QString(), Qt::FindDirectChildrenOnly);
}

// The drum map editor holds a map of `kind` with `records` records and `rows` rows, its check mark on it.
std::function<bool(App&)> drumMapOf(DrumMapTemplate kind, std::size_t records, int rows) {
    // Captures its arguments by value because the check outlives this call in the static row
    // table. The session's exported map and the editor's table must agree; for Gm88 that is 128
    // records shown as 88 rows, with that template's action checked.
    return [=](App& a) {
        const auto& map = a.session->exports().drumMap();
        return map && map->recordCount() == records && map->rowCount() == rows &&
               drumMapEditor(a)->table()->rowCount() == rows &&
               drumMapEditor(a)->templateAction(kind)->isChecked();
    };
}

const std::map<std::string, std::function<QWidget*(App&)>>& windows() {
    // Built once; its keys are the names rows use. As a std::map it gives the windows to the walk
    // in key order, bankPopup first and patchView last.
    static const std::map<std::string, std::function<QWidget*(App&)>> all{
        {"main", [](App& app) -> QWidget* { return app.window.get(); }},
        // The bank list's pop-up menu, built with the captions of the moment as a right click builds it.
        {"bankPopup", [](App& app) -> QWidget* { return app.window->bankPanel()->buildPopupMenu(); }},
        {"effects", [](App& app) -> QWidget* { return app.window->effectsEditor(); }},
        {"library", [](App& app) -> QWidget* { return app.window->programLibrary(); }},
        {"combiLibrary", [](App& app) -> QWidget* { return app.window->combiLibrary(); }},
        {"effectLibrary", [](App& app) -> QWidget* { return app.window->effectLibrary(); }},
        {"drumLibrary", [](App& app) -> QWidget* { return app.window->drumLibrary(); }},
        {"patchView", [](App& app) -> QWidget* { return app.window->patchView(); }},
        {"drums", [](App& app) -> QWidget* { return app.window->drumKitEditor(); }},
        {"drumMap", [](App& app) -> QWidget* { return drumMapEditor(app); }},
    };
    return all;
}

void copyCurrent(App& app) {
    // Fills the clipboard from the sound current in the browser, so a paste row has something to
    // paste.
    app.session->browser().copyCurrent();
}

ProgramLibrarian& librarian(App& app) {
    return app.window->programLibrary()->librarian();
}

// The program library holds bank A, its entry 3 current in the library grid.
void libraryOfBankA(App& app) {
    ProgramLibraryWindow* window = app.window->programLibrary();
    // Loads bank A into the program library; the rows built on this compare entries against
    // session->model().programs[0].
    librarian(app).loadFromBank(0);
    // Makes row 3, column 1 of the library grid current. Rows that act on the current entry, such
    // as Copy and Cut, check against entry 3.
    window->libraryView()->setCurrentIndex(window->libraryModel()->index(3, 1));
}

// Bank A with entry 0 twice.
void libraryWithDuplicate(App& app) {
    libraryOfBankA(app);
    // Appends a second copy of entry 0, giving 101 entries of which two are equal. Find Duplicates
    // then has at least two to mark, and Remove Duplicates has one to take away.
    librarian(app).append({librarian(app).library()[0]});
}

QAction* effectsControl(App& app, const char* name) {
    // Searches every descendant of the effects editor by object name, not only the controls the
    // walk collects.
    return app.window->effectsEditor()->findChild<QAction*>(QString::fromLatin1(name));
}

// An edit of a drum, as a strip's slider makes it.
void editDrum(App& app) {
    DrumKits& drums = app.session->drumKits();
    // Sets drum 3's level to whichever of 10 and 11 it does not hold, so the edit always changes
    // the value: a level of 10 becomes 11, and any other level becomes 10.
    drums.edit(3, DrumField::Level, drums.value(3, DrumField::Level) == 10 ? 11 : 10);
}

// An edit in the effects editor, as a click on its placement button makes it.
void changePlacement(App& app) {
    // Finds the button by its object name and clicks it, so the edit goes through the editor's own
    // handler.
    app.window->effectsEditor()->findChild<QPushButton*>(QStringLiteral("mfxsel"))->click();
}

// The rows every library window shares, checked through what the window shows. `fill` makes a library of
// 100 entries with entry 3 current; `window` is the library window of that name.
std::vector<Row> libraryWindowRows(const char* name, int mode, std::function<LibraryWindow*(App&)> window,
                                   std::function<void(App&)> fill, const char* loadTitle,
                                   const char* saveTitle, const char* fileList, bool sortable = true) {
    // Takes the window's librarian as its base type, so the same rows serve the combination,
    // effect and drum libraries.
    const auto lib = [window](App& a) -> Librarian& { return window(a)->librarianBase(); };
    // Counts entries in the library grid, the grid the checks look at.
    const auto count = [lib](App& a) { return lib(a).count(LibraryGrid::Library); };
    // Fills the library with 100 entries, gives the library view focus and makes row 3, column 1
    // current, so edits act on entry 3.
    const auto withCurrent = [window, fill](App& a) {
        fill(a);
        window(a)->libraryView()->setFocus();
        window(a)->libraryView()->setCurrentIndex(window(a)->libraryModel()->index(3, 1));
    };
    // Copies entry 0 of the library grid and pastes it back in, leaving 101 entries with two
    // equal.
    const auto withDuplicate = [withCurrent, lib](App& a) {
        withCurrent(a);
        lib(a).copy(LibraryGrid::Library, 0, {0});
        lib(a).pasteAdd(0);
    };
    // The controls the program library has, checked through the librarian's count, canPaste,
    // canUndo and canRedo instead of its records. Without a file list the third row repeats Load,
    // and an unsortable library repeats Load in place of Sort, so no row names a control the
    // window lacks.
    return {
        {name, "mnuNew", mode, "", {}, [count](App& a) { return count(a) == 0; }, withCurrent},
        {name, "mnuLoad", mode, loadTitle},
        {name, fileList ? fileList : "mnuLoad", mode, fileList ? "FileListWindow" : loadTitle},
        {name, "mnuSaveAs", mode, saveTitle},
        {name, "mnuSave", mode, saveTitle, {}, nullptr, withCurrent},
        {name, "mnuDisplayPatchView", mode, "PatchViewWindow"},
        {name,
         "mnuExit",
         mode,
         "",
         {},
         [window](App& a) { return !window(a)->isVisible(); },
         [window](App& a) { window(a)->show(); }},
        {name,
         "mnuCopy",
         mode,
         "",
         {},
         [lib](App& a) { return lib(a).canPaste(); },
         [withCurrent, lib](App& a) {
             // Empties every clipboard after filling the library, so canPaste afterwards can only
             // come from this Copy.
             withCurrent(a);
             a.session->model().programClipboard.reset();
             a.session->model().combiClipboard.reset();
             a.session->effects().effectClipboard.clear();
         }},
        {name,
         "mnuPasteAdd",
         mode,
         "",
         {},
         [count](App& a) { return count(a) == 101; },
         [withCurrent, lib](App& a) {
             withCurrent(a);
             // Copies entry 0 so Paste Add has one entry to add: 100 + 1 = 101.
             lib(a).copy(LibraryGrid::Library, 0, {0});
         }},
        {name,
         "mnuCut",
         mode,
         "",
         {},
         [count, lib](App& a) { return count(a) == 99 && lib(a).canPaste(); },
         withCurrent},
        {name, "mnuDelete", mode, "", {}, [count](App& a) { return count(a) == 99; }, withCurrent},
        {name,
         sortable ? "mnuSort" : "mnuLoad",
         mode,
         "",
         {},
         [lib, count](App& a) {
             // Passes only if each name's first ten characters, ignoring case, sort no lower than
             // the previous name's; the first pair out of order fails the row.
             for (std::size_t i = 1; i < count(a); ++i)
                 if (QString::fromLatin1(lib(a).nameOf(LibraryGrid::Library, i - 1).substr(0, 10))
                         .compare(QString::fromLatin1(lib(a).nameOf(LibraryGrid::Library, i).substr(0, 10)),
                                  Qt::CaseInsensitive) > 0)
                     return false;
             return true;
         },
         withCurrent},
        {name,
         "mnuUndo",
         mode,
         "",
         {},
         [lib](App& a) { return lib(a).canRedo(); },
         [withCurrent, lib](App& a) {
             withCurrent(a);
             // One swap leaves one step to undo; after Undo there must be a step to redo.
             lib(a).swap(0, 1);
         }},
        {name,
         "mnuRedo",
         mode,
         "",
         {},
         [lib](App& a) { return !lib(a).canRedo() && lib(a).canUndo(); },
         [withCurrent, lib](App& a) {
             withCurrent(a);
             lib(a).swap(0, 1);
             // Swap and undo leave one step to redo. After Redo none is left to redo, and the swap
             // can be undone again.
             lib(a).undo();
         }},
        {name,
         "mnuFindDuplicates",
         mode,
         "",
         {},
         [window](App& a) { return window(a)->libraryModel()->markedCount() >= 2; },
         withDuplicate},
        {name,
         "mnuRemoveDuplicates",
         mode,
         "",
         {},
         [count](App& a) { return count(a) <= 100; },
         withDuplicate},
    };
}

void combiLibraryOfBankA(App& app) {
    // Gives the combination library bank A's combinations as its entries.
    app.window->combiLibrary()->librarian().loadFromBank(0);
}

// 100 drums of the kit shown.
void drumLibraryOfKit(App& app) {
    DrumLibrarian& drums = app.window->drumLibrary()->librarian();
    drums.newLibrary();
    // A new library of 100 drums taken in turn from the kit's drums; i % kDrumsPerKit starts again
    // at drum 0 after the last one.
    for (int i = 0; i < 100; ++i)
        drums.addDrum(i % kDrumsPerKit);
}

void effectLibraryOfBankA(App& app) {
    EffectLibrarian& effects = app.window->effectLibrary()->librarian();
    effects.newLibrary();
    effects.showBank(0);
    std::vector<std::size_t> all(100);
    std::iota(all.begin(), all.end(), std::size_t{0});
    // Adds all 100 entries of bank 0, their indices 0 to 99 filled in by iota.
    effects.addFromBank(all, 0);
}

const std::vector<Row>& baseRows() {
    // Built once. The walk uses the rows in this order. A row that turns something on turns it off
    // again in its check, and a row that closes a window comes after that window's other rows. The
    // main window's Exit is last of all. Rows with a check but no prepare check the state left by
    // the rows before them.
    static const std::vector<Row> all{
        // Main window: File.
        {"main",
         "mnuNewBank",
         0,
         "",
         {},
         [](App& a) { return a.session->model().programs[0] == initialProgramBank(); },
         [](App& a) { setRecordName(a.session->model().programs[0][5], "Changed"); }},
        {"main", "mnuOpenAll", 0, "Load 01W ALL Data"},
        {"main", "mnuFileList", 0, "FileListWindow"},
        {"main", "mnuSaveAll", 0, "Save 01W ALL Data"},
        {"main", "mnuOpenBanks", 0, "Load Program Sysex Bank"},
        {"main", "mnuSaveBanks", 0, "Save Program Bank"},
        {"main", "mnuCombiLoader", 1, "CombiLoader"},
        {"main", "mnuDrumMap", 2, "Cubase Drum Map Editor"},
        {"main", "mnuCakewalkDrums", 2, "QInputDialog"},
        {"main", "mnuCubase", 0, "Create Cubase Patchname File"},
        {"main", "mnuCakewalk", 0, "Create Cakewalk Instrument Definition File"},
        {"main", "mnuMidnam", 0, "Create MIDNAM File"},
        // Main window: Edit.
        {"main",
         "mnuOffline",
         0,
         "",
         {},
         [](App& a) {
             const bool on = a.session->flags().offline;
             a.window->action(QStringLiteral("mnuOffline"))->trigger(); // back on-line for the rows after
             // The flag is read after the row's trigger and the item is triggered once more. The
             // row passes only if the first use turned offline on and the second turned it off.
             return on && !a.session->flags().offline;
         }},
        {"main",
         "mnuCopy",
         0,
         "",
         {},
         [](App& a) { return a.session->model().programClipboard.has_value(); }},
        {"main", "mnuPaste", 0, "", header(0x40), nullptr, copyCurrent},
        {"main", "mnuNew", 0, "", header(0x40)},
        {"main", "mnuCompare", 0, "PatchCompareWindow"},
        // Main window: Midi.
        {"main", "mnuWrite", 0, "WriteWindow"},
        {"main", "mnuSend", 0, "", header(0x40)},
        {"main", "mnuGet", 0, "", shortSysex(req::kCurrentProgram, kChannel)},
        {"main", "mnuPull", 0, "PullWindow", modeChangeMessage(InstrumentMode::ProgramPlay, kChannel)},
        {"main", "mnuMidiSetup", 0, "MidiSetupWindow"},
        {"main", "mnuMidiMonitor", 0, "MidiMonitorWindow"},
        // Main window: Card.
        {"main", "mnuRequestPcm", 0, "", dumpRequest(req::kCardDrumNames, kChannel)},
        // Main window: Options and Model.
        {"main",
         "mnuQwerty",
         0,
         "",
         {},
         [](App& a) { return a.session->midi().appSettings().keyboardLayout == 0; },
         [](App& a) { a.session->midi().appSettings().keyboardLayout = 1; }},
        {"main",
         "mnuQwertz",
         0,
         "",
         {},
         [](App& a) { return a.session->midi().appSettings().keyboardLayout == 1; },
         [](App& a) { a.session->midi().appSettings().keyboardLayout = 0; }},
        {"main",
         "mnu3D",
         0,
         "",
         {},
         [](App& a) { return !a.session->midi().appSettings().threeDGraphics; },
         [](App& a) { a.session->midi().appSettings().threeDGraphics = true; }},
        {"main", "mnuLastCommand", 0, "LastCommandWindow"},
        {"main", "mnuSequencer", 1, "Song Setup"},
        {"main", "mnuGenetics", 0, "ProgramGeneticsWindow"},
        {"main", "mnuGenetics", 1, "CombiGeneticsWindow"},
        {"main",
         "mnuPreload",
         0,
         "",
         {},
         [](App& a) { return !a.session->midi().appSettings().preload; },
         [](App& a) { a.session->midi().appSettings().preload = true; }},
        {"main",
         "mnuPro",
         0,
         "",
         {},
         [](App& a) { return a.session->midi().settings().proModel; },
         [](App& a) { a.session->midi().settings().proModel = false; }},
        {"main", "mnuReceive", 0, "ReceiveWindow"},
        {"main", "mnuTransmit", 0, "TransmitWindow"},
        {"main", "mnuContents", 0, "HelpViewer"},
        {"main", "mnuAbout", 0, "About Quillon"},
        // Main window: the mode toolbar.
        {"main", "tbar1.programs", 1, "", modeChangeMessage(InstrumentMode::ProgramPlay, kChannel),
         [](App& a) { return a.session->model().mode == Mode::Program; }},
        {"main", "tbar1.combis", 0, "", modeChangeMessage(InstrumentMode::CombiPlay, kChannel),
         [](App& a) { return a.session->model().mode == Mode::Combi; }},
        {"main", "tbar1.drumkit", 0, "", modeChangeMessage(InstrumentMode::DrumKit, kChannel),
         [](App& a) { return a.session->model().mode == Mode::DrumKit; }},
        {"main", "tbar1.midiset", 0, "MidiSetupWindow"},
        {"main", "tbar1.globals", 0, "GlobalSettingsWindow"},
        {"main", "Toolbar1.globals", 1, "GlobalSettingsWindow"},
        {"main", "mnuDrumKeys", 0, "DrumCalibrationWindow"},
        {"main", "mnuJoystick", 0, "JoystickWindow"},
        {"main", "mnuPiano", 1, "VPianoWindow"},
        {"main", "Toolbar1.joystick", 1, "JoystickWindow"},
        {"main", "Toolbar1.piano", 0, "VPianoWindow"},
        {"main",
         "mnuPianoBar",
         0,
         "",
         {},
         [](App& a) { return a.window->performanceWindows()->pianoBarDock()->isVisible(); },
         [](App& a) { a.window->performanceWindows()->showPianoBar(false); }},
        // Main window: the side toolbar.
        {"main", "Toolbar1.openF", 0, "Load 01W ALL Data"},
        {"main", "Toolbar1.saveF", 0, "Save 01W ALL Data"},
        {"main", "Toolbar1.dumpin", 1, "", shortSysex(req::kCurrentCombi, kChannel)},
        {"main", "Toolbar1.dumpout", 0, "", header(0x40)},
        {"main", "Toolbar1.effect", 1, "EffectsEditor"},
        {"main", "Toolbar1.midiset", 0, "MidiSetupWindow"},
        {"main", "Toolbar1.library", 0, "ProgramLibraryWindow"},
        {"main", "Toolbar1.library", 1, "CombiLibraryWindow"},
        {"main", "mnuEffectLib", 0, "EffectLibraryWindow"},
        {"effects", "mnuFxLibrary", 0, "EffectLibraryWindow"},
        {"main", "mnuPatchView", 0, "PatchViewWindow"},
        {"main", "mnuCollection", 0, "CollectionWindow"},
        // The program library window; a save prompt that comes up is answered Cancel.
        {"library",
         "mnuNew",
         0,
         "",
         {},
         [](App& a) { return librarian(a).library().empty(); },
         libraryOfBankA},
        {"library", "mnuLoad", 0, "Load Program Library"},
        {"library", "mnuProgramFileList", 0, "FileListWindow"},
        {"library",
         "mnuFromBank(0)",
         0,
         "",
         {},
         [](App& a) { return librarian(a).library()[99] == a.session->model().programs[0][99]; }},
        {"library",
         "mnuFromBank(1)",
         0,
         "",
         {},
         [](App& a) { return librarian(a).library()[99] == a.session->model().programs[1][99]; }},
        {"library",
         "mnuFromBank(2)",
         0,
         "",
         {},
         [](App& a) { return librarian(a).library()[99] == a.session->model().programs[2][99]; }},
        {"library",
         "mnuFromBank(3)",
         0,
         "",
         {},
         [](App& a) { return librarian(a).library()[99] == a.session->model().programs[3][99]; }},
        {"library", "mnuSaveAs", 0, "Save Program Library"},
        {"library", "mnuSave", 0, "Save Program Library", {}, nullptr, libraryOfBankA},
        {"library",
         "mnuAutoSave",
         0,
         "",
         {},
         [](App& a) {
             const bool on = librarian(a).autoSave();
             a.window->programLibrary()->action(QStringLiteral("mnuAutoSave"))->trigger(); // off again
             // Read after the row's trigger; the row passes only if that use turned auto save on
             // and the second use turned it off.
             return on && !librarian(a).autoSave();
         }},
        {"library", "mnuDisplayPatchView", 0, "PatchViewWindow"},
        {"library",
         "mnuShowFiles",
         0,
         "",
         {},
         [](App& a) {
             // Read after the row's trigger. Prepare shows the library first, since the file
             // browser belongs to it.
             const bool shown = a.window->programLibrary()->fileBrowser()->isVisible();
             a.window->programLibrary()->action(QStringLiteral("mnuShowFiles"))->trigger(); // hidden again
             return shown;
         },
         [](App& a) { a.window->programLibrary()->show(); }},
        {"library",
         "mnuTopOffspring",
         0,
         "",
         {},
         [](App& a) { return librarian(a).library().size() == 101; },
         [](App& a) {
             libraryOfBankA(a);
             // Bank A is in the library and one program of bank B is the only top offspring, so
             // Top Offspring takes the library from 100 to 101 entries.
             a.session->breeding().topPrograms = {a.session->model().programs[1][0]};
         }},
        {"library", "mnuCompareEntries", 0, "PatchCompareWindow", {}, nullptr, libraryOfBankA},
        {"library",
         "mnuExit",
         0,
         "",
         {},
         [](App& a) { return !a.window->programLibrary()->isVisible(); },
         [](App& a) { a.window->programLibrary()->show(); }},
        {"library",
         "mnuCopy",
         0,
         "",
         {},
         [](App& a) { return a.session->model().programClipboard == librarian(a).library()[3]; },
         libraryOfBankA},
        {"library",
         "mnuPasteAdd",
         0,
         "",
         {},
         [](App& a) { return librarian(a).library().size() == 101; },
         [](App& a) {
             libraryOfBankA(a);
             // Bank A is in the library and the browser's current program is on the clipboard, so
             // Paste Add must reach 101.
             a.session->browser().copyCurrent();
         }},
        {"library",
         "mnuCut",
         0,
         "",
         {},
         [](App& a) {
             // Cut takes the current entry 3 out of the bank A library, leaving 99, and puts it on
             // the clipboard.
             return librarian(a).library().size() == 99 &&
                    a.session->model().programClipboard == a.session->model().programs[0][3];
         },
         libraryOfBankA},
        {"library",
         "mnuDelete",
         0,
         "",
         {},
         [](App& a) { return librarian(a).library().size() == 99; },
         libraryOfBankA},
        {"library",
         "mnuSort",
         0,
         "",
         {},
         [](App& a) {
             // The library's records must be in order of their names, ignoring case;
             // std::is_sorted treats the comparison as a strict less-than.
             const auto& r = librarian(a).library().records();
             return std::is_sorted(r.begin(), r.end(), [](const auto& x, const auto& y) {
                 return QString::fromLatin1(recordName(x))
                            .compare(QString::fromLatin1(recordName(y)), Qt::CaseInsensitive) < 0;
             });
         },
         libraryOfBankA},
        {"library",
         "mnuUndo",
         0,
         "",
         {},
         [](App& a) { return librarian(a).library()[0] == a.session->model().programs[0][0]; },
         [](App& a) {
             libraryOfBankA(a);
             // Entries 0 and 1 are swapped, so Undo must bring bank A's program 0 back to entry 0.
             librarian(a).swap(0, 1);
         }},
        {"library",
         "mnuRedo",
         0,
         "",
         {},
         [](App& a) { return librarian(a).library()[0] == a.session->model().programs[0][1]; },
         [](App& a) {
             libraryOfBankA(a);
             librarian(a).swap(0, 1);
             // Swapped and undone, so Redo must swap again, leaving bank A's program 1 at entry 0.
             librarian(a).undo();
         }},
        {"library",
         "mnuFindDuplicates",
         0,
         "",
         {},
         [](App& a) { return a.window->programLibrary()->libraryModel()->markedCount() >= 2; },
         libraryWithDuplicate},
        {"library",
         "mnuRemoveDuplicates",
         0,
         "",
         {},
         [](App& a) { return librarian(a).library().size() <= 100; },
         libraryWithDuplicate},
        // The patch view.
        {"patchView", "mnuFont", 0, "QFontDialog"},
        {"patchView", "mnuPrintSetup", 0, "QPageSetupDialog"},
        {"patchView", "mnuPrint", 0, "QPrintDialog"},
        {"patchView", "mnuPatchCubase", 0, "Create Cubase Patchname File"},
        {"patchView", "mnuPatchCakewalk", 0, "Create Cakewalk Instrument Definition File"},
        {"patchView",
         "mnuExit",
         0,
         "",
         {},
         [](App& a) { return !a.window->patchView()->isVisible(); },
         [](App& a) { a.window->patchView()->show(); }},
        // The bank list's pop-up menu.
        {"bankPopup",
         "popCopy",
         1,
         "",
         {},
         [](App& a) { return a.session->model().combiClipboard.has_value(); }},
        {"bankPopup", "popPaste", 1, "", header(0x49), nullptr, copyCurrent},
        {"bankPopup", "popPasteWrite", 0, "", header(req::kWriteProgram), nullptr, copyCurrent},
        {"bankPopup", "popEdit", 0, "", header(0x40)},
        {"bankPopup", "popNew", 1, "", header(0x49)},
        {"bankPopup", "popSave", 0, "Save Single Program"},
        {"bankPopup", "popLoad", 1, "Load 01w Combination"},
        {"bankPopup", "popWrite", 0, "WriteWindow"},
        {"bankPopup", "popCompare", 0, "PatchCompareWindow"},
        // The effects editor's menus; an edit is made first where there must be something to take back.
        {"effects",
         "mnuFxExit",
         1,
         "",
         {},
         [](App& a) { return !a.window->effectsEditor()->isVisible(); },
         [](App& a) { a.window->effectsEditor()->show(); }},
        {"effects",
         "mnuFxCopy",
         1,
         "",
         {},
         [](App& a) { return !a.session->effects().effectClipboard.empty(); },
         [](App& a) { a.session->effects().effectClipboard.clear(); }},
        {"effects", "mnuFxPaste", 1, "", header(0x49), nullptr,
         [](App& a) { effectsControl(a, "mnuFxCopy")->trigger(); }},
        {"effects", "mnuFxUndo", 1, "", header(0x41), nullptr, changePlacement},
        {"effects", "mnuFxRedo", 1, "", header(0x41), nullptr,
         [](App& a) {
             changePlacement(a);
             // An edit is made and undone, so Redo has a step to apply and must send a message
             // starting with header(0x41).
             effectsControl(a, "mnuFxUndo")->trigger();
         }},
        // The drum kit editor's menus.
        {"drums", "mnuLoadDrumKit", 2, "Load Drum Kits"},
        {"drums", "mnuSaveDrumKit", 2, "Save Drum Kits"},
        {"drums", "mnuImport05W", 2, "Load Drum Kits"},
        {"drums", "mnuCubaseDrumMap", 2, "Cubase Drum Map Editor"},
        {"drums", "mnuCakewalkDrumMap", 2, "Cakewalk"},
        {"drums", "mnuInitializeKit", 2, "", header(0x52)},
        {"drums",
         "mnuExitDrums",
         2,
         "",
         {},
         [](App& a) { return !a.window->drumKitEditor()->isVisible(); },
         [](App& a) { a.window->drumKitEditor()->show(); }},
        {"drums", "mnuUndoDrum", 2, "", header(0x53), nullptr, editDrum},
        {"drums", "mnuRedoDrum", 2, "", header(0x53), nullptr,
         [](App& a) {
             editDrum(a);
             // A drum edit is undone through the session, leaving a step for Redo Drum.
             a.session->drumKits().undo();
         }},
        {"drums", "mnuCopyKit", 2, "", {}, [](App& a) { return a.session->drumKits().canPasteKit(); }},
        {"drums", "mnuPasteKit", 2, "", header(0x53), nullptr,
         [](App& a) {
             a.session->drumKits().copyKit();
             // The kit is copied before a drum is changed, so the kit on the clipboard differs
             // from the one it is pasted over.
             editDrum(a);
         }},
        {"drums", "mnuReceiveDrums", 2, "", dumpRequest(req::kDrumKits, kChannel)},
        {"drums", "mnuTransmitDrums", 2, "", header(0x52)},
        {"drums", "mnuList", 2, "", {}, [](App& a) { return a.window->drumKitEditor()->listView(); }},
        {"drums", "mnuControls", 2, "", {}, [](App& a) { return !a.window->drumKitEditor()->listView(); }},
        {"drumMap", "mnuMap0", 2, "", {}, drumMapOf(DrumMapTemplate::Gm64, 64, 64)},
        {"drumMap", "mnuMap1", 2, "", {}, drumMapOf(DrumMapTemplate::Gm88, 128, 88)},
        {"drumMap", "mnuMap2", 2, "", {}, drumMapOf(DrumMapTemplate::Expanded, 128, 128)},
        {"drumMap", "mnuLoad", 2, "Load Cubase Drum Map File"},
        {"drumMap",
         "mnuSave",
         2,
         "Create Cubase Drum Map File",
         {},
         nullptr,
         [](App& a) { drumMapEditor(a)->create(DrumMapTemplate::Gm64); }},
        // Last of the editor's rows: the editor goes away on closing.
        {"drumMap",
         "mnuExit",
         2,
         "",
         {},
         [](App& a) {
             // Looks the editor up directly instead of through drumMapEditor(), which would open
             // it again; having no editor at all also passes.
             const auto* editor = a.window->findChild<DrumMapEditor*>(QString(), Qt::FindDirectChildrenOnly);
             return !editor || !editor->isVisible();
         },
         [](App& a) { a.window->windows().openDrumMapEditor(); }},
        // Last, as it ends the program.
        {"main", "mnuExit", 0, "", {}, [](App& a) { return !a.window->isVisible(); }},
    };
    return all;
}

// Every menu item and toolbar button of a window: its menu bar, menus and toolbars, or the items of a menu.
const std::vector<Row>& rows() {
    // Built once, on first use, by a lambda called at once. It holds the base rows, then the
    // shared library rows for the combination, effect and drum libraries, then rows only some
    // libraries have.
    static const std::vector<Row> all = [] {
        std::vector<Row> rows = baseRows();
        const auto combiWindow = [](App& a) -> LibraryWindow* { return a.window->combiLibrary(); };
        const auto effectWindow = [](App& a) -> LibraryWindow* { return a.window->effectLibrary(); };
        // Combination library, used in mode 1, with its own file list item.
        for (Row& r :
             libraryWindowRows("combiLibrary", 1, combiWindow, combiLibraryOfBankA,
                               "Load Combination Library", "Save Combination Library", "mnuCombiFileList"))
            rows.push_back(std::move(r));
        // Effect library, used in mode 0, with its own file list item.
        for (Row& r :
             libraryWindowRows("effectLibrary", 0, effectWindow, effectLibraryOfBankA,
                               "Load Ai2 Effect Library", "Save Ai2 Effect Library", "mnuEffectFileList"))
            rows.push_back(std::move(r));
        const auto drumWindow = [](App& a) -> LibraryWindow* { return a.window->drumLibrary(); };
        // Drum library in mode 2, with no file list and no sort, so those two rows become further
        // Load rows.
        for (Row& r :
             libraryWindowRows("drumLibrary", 2, drumWindow, drumLibraryOfKit, "Load Drum Instrument Library",
                               "Save Drum Instrument Library", nullptr, false))
            rows.push_back(std::move(r));
        // The drum kit editor's item that opens the drum library window.
        rows.push_back({"drums", "mnuInstrumentLib", 2, "DrumLibraryWindow"});
        // The drum library's New asks for the name of the file the new library is saved to.
        for (Row& r : rows)
            if (std::string(r.window) == "drumLibrary" && std::string(r.control) == "mnuNew") {
                // The shared New row checked for an empty library. Here New must open the naming
                // dialog instead, so the check is dropped and only the dialog is asked for; the
                // prepare is kept.
                r.opens = "New Drum Instrument Library";
                r.check = nullptr;
            }
        static const char* const kFromBank[] = {"mnuFromBank(0)", "mnuFromBank(1)", "mnuFromBank(2)",
                                                "mnuFromBank(3)"};
        for (int b = 0; b < 4; ++b)
            rows.push_back({"combiLibrary", kFromBank[b], 1, "", {}, [b](App& a) {
                                const auto& lib = a.window->combiLibrary()->librarian();
                                // From Bank must give an unsaved library with no path, holding
                                // that bank's 100 combinations, entry 99 matching the bank's entry
                                // 99.
                                return lib.library().size() == 100 && lib.library().path().empty() &&
                                       lib.library()[99] ==
                                           a.session->model().combis[static_cast<std::size_t>(b)][99];
                            }});
        rows.push_back({"combiLibrary",
                        "mnuTopOffspring",
                        1,
                        "",
                        {},
                        [](App& a) { return a.window->combiLibrary()->librarian().library().size() == 101; },
                        [](App& a) {
                            combiLibraryOfBankA(a);
                            // Bank A is in the library and one combination of bank B is the top
                            // offspring, so there must be 101 entries after the command.
                            a.session->breeding().topCombis = {a.session->model().combis[1][0]};
                        }});
        // Compare Entries needs entries, so bank A is loaded first.
        rows.push_back(
            {"combiLibrary", "mnuCompareEntries", 1, "PatchCompareWindow", {}, nullptr, combiLibraryOfBankA});
        rows.push_back({"combiLibrary",
                        "mnuShowFiles",
                        1,
                        "",
                        {},
                        [](App& a) {
                            // As for the program library: read after the row's trigger, then
                            // hidden again by a second trigger.
                            const bool shown = a.window->combiLibrary()->fileBrowser()->isVisible();
                            a.window->combiLibrary()->action(QStringLiteral("mnuShowFiles"))->trigger();
                            return shown;
                        },
                        [](App& a) { a.window->combiLibrary()->show(); }});
        return rows;
    }();
    return all;
}

// Collects a window's controls. For a pop-up menu these are its items; otherwise they are the
// items of the window's own menu bars and the buttons of its own toolbars. Submenus are walked
// into, and only their leaf items count.
std::vector<QAction*> controlsOf(QWidget* window) {
    std::vector<QAction*> controls;
    // Calls itself, so submenus nested to any depth are walked. Separators are skipped, and a
    // submenu's own entry is not a control.
    std::function<void(QMenu*)> walkMenu = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            if (a->menu())
                walkMenu(a->menu());
            else
                controls.push_back(a);
        }
    };
    // The bankPopup window is a pop-up menu and has no bars of its own.
    if (auto* menu = qobject_cast<QMenu*>(window)) {
        walkMenu(menu);
        return controls;
    }
    // Only the window's own bars: an editor window belonging to it has its own row in windows().
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (bar->window() != window)
            continue;
        for (QAction* a : bar->actions()) {
            if (a->menu())
                walkMenu(a->menu());
            else if (!a->isSeparator())
                controls.push_back(a); // a menu-bar item that acts at once ("&RECEIVE")
        }
    }
    // A widget on a bar (the piano bar) is no button.
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        for (QAction* a : bar->window() == window ? bar->actions() : QList<QAction*>())
            if (!a->isSeparator() && !a->menu() && !qobject_cast<QWidgetAction*>(a))
                controls.push_back(a);
    return controls;
}

// Returns the first control with that object name, or null, which the walk reports as no such
// control. The list is collected anew on each call, so controls rebuilt since the last call are
// found.
QAction* findControl(QWidget* window, const QString& name) {
    for (QAction* a : controlsOf(window))
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void switchMode(App& app, int mode) {
    // 0 is program, 1 is combination, and any other value is drum kit.
    const Mode wanted = mode == 0 ? Mode::Program : mode == 1 ? Mode::Combi : Mode::DrumKit;
    // Switches through the browser only when the model is in another mode. The menus are refreshed
    // either way, so enabled states follow what prepare and earlier rows left.
    if (app.session->model().mode != wanted)
        app.session->browser().switchMode(wanted);
    app.window->refreshMenus();
}

// The windows a control opened and that are still open, by class name and title.
QStringList openWindows(const QWidget* main) {
    QStringList open;
    // Visible top-level widgets other than the main window and menus, each written as
    // ClassName:Title. A row's opens text is matched with contains, so part of a class name or
    // part of a title both find it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible() && !qobject_cast<QMenu*>(w))
            open << QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(":") +
                        w->windowTitle();
    return open;
}

// Hides every visible top-level widget except the main window, menus included, so the next row
// starts with no window left over from this one.
void closeOpenWindows(const QWidget* main) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible())
            w->hide();
}

// A message shorter than the prefix never matches; otherwise its leading bytes must equal the
// prefix.
bool startsWith(const Bytes& message, const Bytes& prefix) {
    return message.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), message.begin());
}

} // namespace

// A Qt Test object whose private slots run as tests.
class ControlWalkTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initQuillonResources(); }
    void everyControlDoesWhatItsRowSays();
};

void ControlWalkTest::everyControlDoesWhatItsRowSays() {
    App app;
    // Its seen list, cleared before each row, counts toward the windows that row opened, together
    // with those still open afterwards.
    ModalCloser closer;
    QVERIFY(app.start());
    // The walk answers the libraries' save prompt with "Don't Save", so the command asked for goes on; the
    // closer would cancel it.
    for (LibraryWindow* library :
         std::initializer_list<LibraryWindow*>{app.window->programLibrary(), app.window->combiLibrary(),
                                               app.window->effectLibrary(), app.window->drumLibrary()})
        library->askToSave = [](const QString&) { return LibraryWindow::SaveAnswer::DontSave; };

    // Every control, in every mode, has a row.
    std::set<std::pair<std::string, QString>> withRow;
    // Pairs of window name and control name. The mode is not part of the key, so a row in any mode
    // covers that control in every mode.
    for (const Row& row : rows())
        withRow.insert({row.window, QString::fromLatin1(row.control)});
    // Controls are collected after switching to each mode, so a control present in only one mode
    // is still found.
    for (int mode : {0, 1, 2}) {
        switchMode(app, mode);
        // Calling each getter opens its window where needed: drumMap opens the editor and
        // bankPopup builds a fresh menu.
        for (const auto& [name, get] : windows())
            for (QAction* control : controlsOf(get(app))) {
                const QString what = QString::fromStdString(name) + QStringLiteral(" > ") +
                                     control->objectName() + QStringLiteral(" \"") + control->text() +
                                     QStringLiteral("\"");
                // A control without an object name could never match a row, since rows find
                // controls by name.
                QVERIFY2(!control->objectName().isEmpty(), qPrintable(what + QStringLiteral(" has no name")));
                QVERIFY2(withRow.count({name, control->objectName()}),
                         qPrintable(what + QStringLiteral(" has no row in the walk")));
            }
    }

    // Second pass: every row in table order, each starting from the state the rows before it left.
    for (const Row& row : rows()) {
        const QString what = QString::fromLatin1(row.window) + QStringLiteral(" > ") +
                             QString::fromLatin1(row.control) + QStringLiteral(" in mode ") +
                             QString::number(row.mode);
        // Mode first, then prepare, then a menu refresh, so a control's enabled state reflects
        // what prepare did, such as filling a clipboard.
        switchMode(app, row.mode);
        if (row.prepare) {
            row.prepare(app);
            app.window->refreshMenus();
        }
        // Looked up anew for each row, as the window's getter may open or build it.
        QAction* control = findControl(windows().at(row.window)(app), QString::fromLatin1(row.control));
        QVERIFY2(control, qPrintable(what + QStringLiteral(": no such control")));
        // A greyed control fails the row rather than being skipped.
        QVERIFY2(control->isEnabled(), qPrintable(what + QStringLiteral(" is greyed")));
        // Clears what earlier rows sent and saw, so the checks below see only what this trigger
        // caused.
        app.sent->clear();
        closer.seen.clear();
        control->trigger();
        // Lets events posted by the trigger run before the checks.
        QApplication::processEvents();
        const QStringList opened = closer.seen + openWindows(app.window.get());
        // An empty opens string has a zero first character, so no window is asked for.
        if (*row.opens) {
            const bool found = std::any_of(opened.begin(), opened.end(), [&](const QString& w) {
                return w.contains(QString::fromLatin1(row.opens));
            });
            QVERIFY2(found, qPrintable(what + QStringLiteral(" opened no ") + QString::fromLatin1(row.opens) +
                                       QStringLiteral(" (opened: ") + opened.join(QStringLiteral(", ")) +
                                       QStringLiteral(")")));
        }
        if (!row.sends.empty()) {
            // Passes if any message sent since the clear starts with the row's bytes.
            const bool found = std::any_of(app.sent->begin(), app.sent->end(),
                                           [&](const Bytes& m) { return startsWith(m, row.sends); });
            QVERIFY2(found, qPrintable(what + QStringLiteral(" sent nothing of the kind")));
        }
        // Runs after the trigger and its events.
        if (row.check)
            QVERIFY2(row.check(app), qPrintable(what + QStringLiteral(" did not do what its row says")));
        // Hides what the row opened before the next row runs.
        closeOpenWindows(app.window.get());
    }
}

} // namespace quillon

// Qt Test's main, which builds the application object and runs each private slot of the test
// object.
QTEST_MAIN(quillon::ControlWalkTest)
#include "control_walk_test.moc"
