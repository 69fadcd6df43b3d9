// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/library/program_library_window.h"

#include "session/breeding.h"
#include "ui/generate/record_list.h"

namespace quillon {

namespace {

namespace program_library_texts {
const char* const kLoadTitle = "Load Program Library";
// Descriptions and patterns alternate in these filters, each ended by '|'.
const char* const kLoadFilter =
    "Program Library (*.1pl)|*.1pl|All Supported Files (*.1pl;*.01w)|*.1pl;*.01w|01w All "
    "Data File  (*.01w)|*.01w|All files (*.*)|*.*|";
const char* const kInsertTitle = "Load File";
const char* const kInsertFilter =
    "Program Library (*.1pl)|*.1pl|All Supported Files "
    "(*.1pl;*.01w;*.01b;*.1pb;*.cop;*.syx)|*.1pl;*.01w;*.01b;*."
    "1pb;*.cop;*.syx|01w All Data File  (*.01w)|*.01w|01w Banks Data File  (*.1pb)|*.1pb|Program Single Bank "
    "(*.1pb)|*.1pb|Change It (*.cop)|*.cop|Raw Sysex (*.syx)|*.syx|All files (*.*)|*.*|";
const char* const kSaveTitle = "Save Program Library";
const char* const kSaveFilter = " Program Library (*.1pl)|*.1pl|";
const char* const kFileTip = "Insert Programs from File";
} // namespace program_library_texts

// Joins the window's object name, the load and save dialog texts, the default extension "1pl" and
// the insert dialog texts into the setup shared with ItemLibraryWindow.
const LibraryWindowSetup kProgramSetup{"Lib_PR",
                                       program_library_texts::kLoadTitle,
                                       program_library_texts::kLoadFilter,
                                       program_library_texts::kSaveTitle,
                                       program_library_texts::kSaveFilter,
                                       "1pl",
                                       program_library_texts::kInsertTitle,
                                       program_library_texts::kInsertFilter,
                                       true,
                                       true};

} // namespace

// The lambdas capture events by reference and look up the program librarian at each call, so
// events must outlive the window. The bank loader receives the bank index, the next two add and
// test the breeding results, and dropped records of RecordList::kProgramMime go through
// recordInserter into the library.
ProgramLibraryWindow::ProgramLibraryWindow(SessionEvents& events, QWidget* parent)
    : ItemLibraryWindow(
          events, events.session().libraries().programs(), kProgramSetup,
          {program_library_texts::kFileTip,
           "mnuProgramFileList",
           {QStringLiteral("*.1pl Program Library "), QStringLiteral("*.01w 01W All Data File")},
           [&events](int bank) { events.session().libraries().programs().loadFromBank(bank); },
           [&events] {
               // Appends the current top programs from breeding; the predicate below is true only
               // while there are any.
               events.session().libraries().programs().append(events.session().breeding().topPrograms);
           },
           [&events] { return !events.session().breeding().topPrograms.empty(); },
           RecordList::kProgramMime,
           recordInserter(events.session().libraries().programs()),
           0},
          parent),
      m_librarian(events.session().libraries().programs()) {
    // The search box comes from ItemLibraryWindow; only its hint text is set here.
    searchBox()->setPlaceholderText(QStringLiteral("Search names and multisounds"));
}

} // namespace quillon
