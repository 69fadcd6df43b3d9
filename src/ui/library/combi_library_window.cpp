// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/library/combi_library_window.h"

#include "session/breeding.h"
#include "ui/generate/record_list.h"

namespace quillon {

namespace {

namespace combi_library_texts {
// Titles and filters for the combination library's load, insert and save dialogs; each filter is a
// run of description and pattern pairs separated by bars, ending with a bar.
const char* const kLoadTitle = "Load Combination Library";
const char* const kLoadFilter =
    "Combination Library (*.1cl)|*.1cl|All Supported Files (*.1cl;*.01w)|*.1cl;*.01w|"
    "01wAll Data File  (*.01w)|*.01w|All files (*.*)|*.*|";
// The insert dialog offers more file kinds than the library load does, so other files can be added
// to the library without replacing it.
const char* const kInsertTitle = "Load File";
const char* const kInsertFilter =
    "Combi Library (*.1cl)|*.1cl|All Supported Files "
    "(*.1cl;*.01w;*.01a;*.1cb;*.cop;*.syx)|*.1cl;*.01w;*.01a;*."
    "1cb;*.cop;*.syx|01w All Data File  (*.01w)|*.01w|Banks Data File  (*.01a)|*.01a|Combi Single Bank "
    "(*.1cb)|*.1cb|Change It (*.cop)|*.cop|Raw Sysex (*.syx)|*.syx|All files (*.*)|*.*|";
const char* const kSaveTitle = "Save Combination Library";
const char* const kSaveFilter = " Combination Library (*.1cl)|*.1cl|";
// The button's tooltip as the instrument's librarian has always read.
const char* const kFileTip = "Insert FX from File";
} // namespace combi_library_texts

// The values follow the order of LibraryWindowSetup's fields; "1cl" is passed in the slot after
// the save filter, matching the pattern of the save filter.
const LibraryWindowSetup kCombiSetup{"Lib_CB",
                                     combi_library_texts::kLoadTitle,
                                     combi_library_texts::kLoadFilter,
                                     combi_library_texts::kSaveTitle,
                                     combi_library_texts::kSaveFilter,
                                     "1cl",
                                     combi_library_texts::kInsertTitle,
                                     combi_library_texts::kInsertFilter,
                                     true,
                                     false};

} // namespace

// The item callbacks capture `events` by reference, so the session events must outlive the window.
// Append copies the breeding's top combinations, and its check keeps the command off while
// topCombis is empty.
CombiLibraryWindow::CombiLibraryWindow(SessionEvents& events, QWidget* parent)
    : ItemLibraryWindow(
          events, events.session().libraries().combis(), kCombiSetup,
          {combi_library_texts::kFileTip,
           "mnuCombiFileList",
           {QStringLiteral("*.1cl Combination Library "), QStringLiteral("*.01w 01W All Data File"),
            QStringLiteral("*.syx SYSEX")},
           [&events](int bank) { events.session().libraries().combis().loadFromBank(bank); },
           [&events] { events.session().libraries().combis().append(events.session().breeding().topCombis); },
           [&events] { return !events.session().breeding().topCombis.empty(); },
           RecordList::kCombiMime,
           recordInserter(events.session().libraries().combis()),
           1},
          parent),
      m_librarian(events.session().libraries().combis()) {}

} // namespace quillon
