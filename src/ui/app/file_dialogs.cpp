// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/file_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "presentation/file_name_proposal.h"
#include "session/bank_browser.h"
#include "session/drum_kits.h"
#include "session/file_commands.h"
#include "session/global_settings.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/name_text.h"

namespace quillon {

namespace {
namespace file_dialogs_texts {
const char* const kLoadAllTitle = "Load 01W ALL Data (GLOB,PROG,COMB and DRUMS)";
const char* const kLoadAllFilter =
    "01W All Data File (*.01w)|*.01w|Sysex Raw Data (*.syx)|*.syx|All files (*.*)|*.*|";
const char* const kSaveAllTitle = "Save 01W ALL Data (GLOB,PROG,COMB and DRUMS)";
const char* const kSaveAllFilter = "01W All Data File (*.01w)|*.01w|";
const char* const kSaveRawFilter = "Sysex (*.syx)|*.syx|Sequencer Data (*.01s)|*.01s|All files (*.*)|*.*|";
const char* const kLoadRawTitle = "Load RAW Sysex Data";
const char* const kLoadRawFilterAll = "Sysex Raw Data (*.syx)|*.syx|All files (*.*)|*.*|";
const char* const kLoadRawFilterSeq =
    "Sysex Raw Data (*.syx)|*.syx|01w Seqencer Data (*.01s)|*.01s|All files (*.*)|*.*|";
const char* const kLoadProgramBanksTitle = "Load Program Sysex Bank";
const char* const kLoadCombiBanksTitle = "Load Combination Sysex Bank";
const char* const kSaveProgramBanksTitle = "Save Program Bank";
const char* const kSaveCombiBanksTitle = "Save Combination Bank";
const char* const kSaveSingleProgramTitle = "Save Single Program";
const char* const kSaveSingleCombiTitle = "Save Single Combination";
const char* const kLoadSingleProgramTitle = "Load 01w Program";
const char* const kLoadSingleCombiTitle = "Load 01w Combination";
const char* const kSingleProgramFilter = "01W Program (*.01p)|*.01p|Sysex (*.syx)|*.syx|All files (*.*)|*.*|";
const char* const kLoadSingleProgramFilter =
    "01w Program (*.01p)|*.01p|Sysex (*.syx)|*.syx|All files (*.*)|*.*|";
const char* const kSingleCombiFilter =
    "01w Combination (*.01c)|*.01c|Sysex (*.syx)|*.syx|All files (*.*)|*.*|";
const char* const kSaveGlobalFilter = "Global (*.01g)|*.01g|Sysex (*.syx)|*.syx|All files (*.*)|*.*|";
const char* const kLoadGlobalTitle = "Load 01R Global Setting ";
const char* const kLoadGlobalFilter = "Global Setting (*.01g)|*.01g|Sysex (*.syx)|*.syx|All files (*.*)|*.*|";
const char* const kWrongLength = "%1 is not %2 (it holds %3 bytes) - choose another file";
const char* const kProgramBankFile = "a program bank file";
const char* const kCombiBankFile = "a combination bank file";
const char* const kSingleProgramFile = "a single program file";
const char* const kSingleCombiFile = "a single combination file";
const char* const kDrumKitFile = "a drum kit file";
const char* const k05WKitFile = "a 05R/W drum kit";
const char* const kGlobalFile = "a global settings file";
} // namespace file_dialogs_texts

// Keeps MIDI input waiting while a dialog is open, and resumes it however the dialog ends.
class InputSuspended {
public:
    explicit InputSuspended(Session& s) : m_session(s) { m_session.midi().suspendInput(); }
    ~InputSuspended() { m_session.midi().resumeInput(); }
    InputSuspended(const InputSuspended&) = delete;
    InputSuspended& operator=(const InputSuspended&) = delete;

private:
    Session& m_session;
};

// The folder the last file dialog ended in: the next one starts there.
QString& lastFolder() {
    static QString folder = QDir::homePath();
    return folder;
}

QString remembered(const QString& path) {
    if (!path.isEmpty())
        lastFolder() = QFileInfo(path).absolutePath();
    return path;
}

// The status goes to the status line, a message to a message window.
void show(QWidget* parent, Session& session, const FileResult& result) {
    if (!result.status.empty())
        session.setStatus(result.status);
    if (!result.message.empty())
        messageBox(parent, QString::fromStdString(result.message));
}

QString getOpenFileName(QWidget* parent, Session& session, const QString& title, const QString& filter) {
    InputSuspended wait(session);
    return remembered(dialogs().openFileName(parent, title, lastFolder(), filter));
}
} // namespace

QString askOpenFileName(QWidget* parent, Session& session, const QString& title, const QString& filter) {
    return getOpenFileName(parent, session, title, filter);
}

QString askSaveFileName(QWidget* parent, Session& session, const QString& title, const QString& proposedName,
                        const QString& filter, const QString& defaultSuffix, const QString& folder) {
    InputSuspended wait(session);
    const QString start = folder.isEmpty() ? lastFolder() : folder;
    return remembered(dialogs().saveFileName(
        parent, title, proposedName.isEmpty() ? start : QDir(start).filePath(proposedName), filter,
        defaultSuffix));
}

QString qtFileFilter(const char* filter) {
    const QStringList parts = QString::fromLatin1(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i];
    return filters.join(QStringLiteral(";;"));
}

void openAllDataFile(QWidget* parent, Session& session) {
    const QString path =
        getOpenFileName(parent, session, QString::fromLatin1(file_dialogs_texts::kLoadAllTitle),
                        qtFileFilter(file_dialogs_texts::kLoadAllFilter));
    if (path.isEmpty())
        return;
    const std::string status = session.files().loadDumpFile(path.toStdString(), 0);
    if (!status.empty())
        session.setStatus(status);
}

void saveAllDataFile(QWidget* parent, Session& session) {
    const QString path =
        askSaveFileName(parent, session, QString::fromLatin1(file_dialogs_texts::kSaveAllTitle), QString(),
                        qtFileFilter(file_dialogs_texts::kSaveAllFilter), QStringLiteral("01w"));
    if (!path.isEmpty())
        show(parent, session, session.files().saveAllDataFile(path.toStdString()));
}

void saveRawMessageFile(QWidget* parent, Session& session, const QByteArray& message) {
    const QString title = QStringLiteral("Save RAW Sysex Data - [Size %1 Bytes]").arg(message.size());
    const QString path =
        askSaveFileName(parent, session, title, QString(), qtFileFilter(file_dialogs_texts::kSaveRawFilter),
                        QStringLiteral("syx"));
    if (path.isEmpty())
        return;
    const auto* data = reinterpret_cast<const Byte*>(message.constData());
    show(parent, session,
         session.files().saveRawMessage(path.toStdString(),
                                        ByteView(data, static_cast<std::size_t>(message.size()))));
}

std::optional<Bytes> openRawMessageFile(QWidget* parent, Session& session, int kind) {
    for (;;) {
        const QString path =
            getOpenFileName(parent, session, QString::fromLatin1(file_dialogs_texts::kLoadRawTitle),
                            qtFileFilter(kind == 3 ? file_dialogs_texts::kLoadRawFilterAll
                                                   : file_dialogs_texts::kLoadRawFilterSeq));
        if (path.isEmpty())
            return std::nullopt;
        RawMessageFile file = session.files().loadRawMessage(path.toStdString(), kind);
        if (!file.message.empty())
            messageBox(parent, QString::fromStdString(file.message));
        if (!file.askAgain)
            return std::move(file.bytes);
    }
}

namespace {
// An open dialog that asks again until a file of one of `lengths` is chosen; empty when cancelled.
// The dialog comes back until a file of one of `lengths` is chosen or the user cancels; a file of another
// length is named, with what it is not, before the dialog comes back.
QString openUntil(QWidget* parent, Session& session, const QString& title, const QString& filter,
                  std::initializer_list<std::uintmax_t> lengths, const char* what) {
    for (;;) {
        const QString path = getOpenFileName(parent, session, title, filter);
        if (path.isEmpty())
            return {};
        const QFileInfo file(path);
        for (std::uintmax_t length : lengths)
            if (static_cast<std::uintmax_t>(file.size()) == length)
                return path;
        messageBox(parent, QString::fromLatin1(file_dialogs_texts::kWrongLength)
                               .arg(file.fileName(), QString::fromLatin1(what))
                               .arg(file.size()));
    }
}

// A file of the right length whose content was refused: the status line says why, and so does a message,
// since the window that asked (the global settings are modal) may cover the status line.
bool refusedUnlessLoaded(QWidget* parent, bool loaded, const std::string& status) {
    if (!loaded)
        messageBox(parent, QString::fromStdString(status).trimmed());
    return loaded;
}

} // namespace

void openBanksFile(QWidget* parent, Session& session) {
    const bool combi = session.model().mode == Mode::Combi;
    const QString letter(
        QChar::fromLatin1(bankLetter(static_cast<std::size_t>(session.browser().currentBank()))));
    const QString filter = combi ? QStringLiteral("Combi Banks (*.01a);;Combi Single Bank to %1 "
                                                  "(*.1cb);;Sysex Prg Banks (*.syx);;All files (*.*)")
                                       .arg(letter)
                                 : QStringLiteral("Program Banks 01w (*.01b);;Program Single Bank to %1 "
                                                  "(*.1pb);;Sysex Prg Banks (*.syx);;All files (*.*)")
                                       .arg(letter);
    const BankFileLengths lengths = session.files().bankFileLengths();
    const QString path =
        openUntil(parent, session,
                  QString::fromLatin1(combi ? file_dialogs_texts::kLoadCombiBanksTitle
                                            : file_dialogs_texts::kLoadProgramBanksTitle),
                  filter, {lengths.pair, lengths.single},
                  combi ? file_dialogs_texts::kCombiBankFile : file_dialogs_texts::kProgramBankFile);
    if (!path.isEmpty())
        show(parent, session, session.files().loadBanks(path.toStdString()));
}

void saveBanksFile(QWidget* parent, Session& session) {
    const bool combi = session.model().mode == Mode::Combi;
    const QString letter(
        QChar::fromLatin1(bankLetter(static_cast<std::size_t>(session.browser().currentBank() / 2))));
    const QString filter =
        combi ? QStringLiteral(
                    "Combi Bank (*.01a);;Combi Single Bank %1 (*.1cb);;Sysex (*.syx);;All files (*.*)")
                    .arg(letter)
              : QStringLiteral(
                    "Program Bank (*.01b);;Program Single Bank %1 (*.1pb);;Sysex (*.syx);;All files (*.*)")
                    .arg(letter);
    const QString path =
        askSaveFileName(parent, session,
                        QString::fromLatin1(combi ? file_dialogs_texts::kSaveCombiBanksTitle
                                                  : file_dialogs_texts::kSaveProgramBanksTitle),
                        QString(), filter, combi ? QStringLiteral("01a") : QStringLiteral("01b"));
    if (!path.isEmpty())
        show(parent, session, session.files().saveBanks(path.toStdString()));
}

void saveSingleItemFile(QWidget* parent, Session& session) {
    const FileResult check = session.files().singleItemCheck();
    if (!check.ok) {
        show(parent, session, check);
        return;
    }
    const bool combi = session.model().mode == Mode::Combi;
    // The item's name is the proposed file name, made safe: "Brass/Str" must not become a folder and a file.
    const QString proposed = nameToText(proposedFileName(session.browser().nameBox()));
    const QString path =
        askSaveFileName(parent, session,
                        QString::fromLatin1(combi ? file_dialogs_texts::kSaveSingleCombiTitle
                                                  : file_dialogs_texts::kSaveSingleProgramTitle),
                        proposed,
                        qtFileFilter(combi ? file_dialogs_texts::kSingleCombiFilter
                                           : file_dialogs_texts::kSingleProgramFilter),
                        combi ? QStringLiteral("01c") : QStringLiteral("01p"));
    if (!path.isEmpty())
        show(parent, session, session.files().saveSingleItem(path.toStdString()));
}

void openSingleItemFile(QWidget* parent, Session& session) {
    const bool combi = session.model().mode == Mode::Combi;
    const QString path =
        openUntil(parent, session,
                  QString::fromLatin1(combi ? file_dialogs_texts::kLoadSingleCombiTitle
                                            : file_dialogs_texts::kLoadSingleProgramTitle),
                  qtFileFilter(combi ? file_dialogs_texts::kSingleCombiFilter
                                     : file_dialogs_texts::kLoadSingleProgramFilter),
                  {session.files().singleItemLength()},
                  combi ? file_dialogs_texts::kSingleCombiFile : file_dialogs_texts::kSingleProgramFile);
    if (!path.isEmpty())
        show(parent, session, session.files().loadSingleItem(path.toStdString()));
}

void saveDrumKitsFile(QWidget* parent, Session& session) {
    const QString path =
        askSaveFileName(parent, session, QStringLiteral("Save Drum Kits"), QString(),
                        QStringLiteral("Single Drum Kit (*.drk);;All Drum Kits (*.01d);;Sysex (*.syx)"),
                        QStringLiteral("drk"), QString::fromStdString(session.dataFolder().string()));
    if (path.isEmpty())
        return;
    std::string status;
    session.drumKits().saveFile(path.toStdString(), status);
}

bool openDrumKitsFile(QWidget* parent, Session& session) {
    const QString path =
        openUntil(parent, session, QStringLiteral("Load Drum Kits"), QStringLiteral("All files (*)"),
                  {FileCommands::kDrumKitFileLength, FileCommands::kDrumKitsDumpLength},
                  file_dialogs_texts::kDrumKitFile);
    if (path.isEmpty())
        return false;
    std::string status;
    return refusedUnlessLoaded(parent, session.drumKits().loadFile(path.toStdString(), status), status);
}

bool import05WKitFile(QWidget* parent, Session& session) {
    const QString path =
        openUntil(parent, session, QStringLiteral("Load Drum Kits"), QStringLiteral("All files (*)"),
                  {FileCommands::kDrumKitFileLength}, file_dialogs_texts::k05WKitFile);
    if (path.isEmpty())
        return false;
    std::string status;
    return refusedUnlessLoaded(parent, session.drumKits().import05W(path.toStdString(), status), status);
}

void saveGlobalFile(QWidget* parent, Session& session) {
    const QString path =
        askSaveFileName(parent, session, QStringLiteral("Save Global Settings"), QString(),
                        qtFileFilter(file_dialogs_texts::kSaveGlobalFilter), QStringLiteral("01g"));
    if (path.isEmpty())
        return;
    if (session.globalSettings().saveFile(path.toStdString()))
        session.setStatus(" Saved - " + path.toStdString());
    else
        session.setStatus(" Not saved - " + path.toStdString() + " could not be written");
}

bool openGlobalFile(QWidget* parent, Session& session) {
    const QString path =
        openUntil(parent, session, QString::fromLatin1(file_dialogs_texts::kLoadGlobalTitle),
                  qtFileFilter(file_dialogs_texts::kLoadGlobalFilter), {31}, file_dialogs_texts::kGlobalFile);
    if (path.isEmpty())
        return false;
    std::string status;
    return refusedUnlessLoaded(parent, session.globalSettings().openFile(path.toStdString(), status), status);
}

} // namespace quillon
