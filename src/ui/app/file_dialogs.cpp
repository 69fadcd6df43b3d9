#include "ui/app/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "files/bank_files.h"
#include "files/file_io.h"
#include "model/dump_codec.h"
#include "model/dump_format.h"
#include "session/shell_rules.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/name_text.h"

namespace quillon {

namespace {
namespace texts {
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
const char* const kProgramNotLoaded = "Program not loaded!";
const char* const kCombiNotLoaded = "Combination not loaded!";
const char* const kNotAllData = "This is not a 01w DUMP ALL file!";
const char* const kNotSequence = "This is not a 01w SEQUENCE file!";
} // namespace texts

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

// "01W Program (*.01p)" -> "01p"; empty for a filter without one ending of its own ("*.*", "*").
QString suffixOfFilter(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)[ )]"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString getOpenFileName(QWidget* parent, Session& session, const QString& title, const QString& filter) {
    InputSuspended wait(session);
    return remembered(QFileDialog::getOpenFileName(parent, title, lastFolder(), filter));
}
} // namespace

QString askSaveFileName(QWidget* parent, Session& session, const QString& title, const QString& proposedName,
                        const QString& filter, const QString& defaultSuffix, const QString& folder) {
    InputSuspended wait(session);
    const QString start = folder.isEmpty() ? lastFolder() : folder;
    QFileDialog dialog(parent, title, proposedName.isEmpty() ? start : QDir(start).filePath(proposedName),
                       filter);
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt adds the default suffix before it checks whether the file exists, so typing "backup" asks before
    // "backup.01w" is replaced. The suffix follows the chosen file type; "All files" keeps the last one.
    dialog.setDefaultSuffix(defaultSuffix);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
        if (const QString suffix = suffixOfFilter(chosen); !suffix.isEmpty())
            dialog.setDefaultSuffix(suffix);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString path = dialog.selectedFiles().constFirst();
    // A dialog of the desktop may hand the name back as typed: the suffix is added here then, and the final
    // name is checked as the dialog would have checked it.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty() && !dialog.defaultSuffix().isEmpty()) {
        path += QStringLiteral(".") + dialog.defaultSuffix();
        if (QFileInfo::exists(path) &&
            !confirm(parent, QStringLiteral("%1 already exists.\r\nDo you want to replace it?")
                                 .arg(QFileInfo(path).fileName())))
            return {};
    }
    return remembered(path);
}

QString qtFileFilter(const char* filter) {
    const QStringList parts = QString::fromLatin1(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i];
    return filters.join(QStringLiteral(";;"));
}

void openAllDataFile(QWidget* parent, Session& session) {
    const QString path = getOpenFileName(parent, session, QString::fromLatin1(texts::kLoadAllTitle),
                                         qtFileFilter(texts::kLoadAllFilter));
    if (path.isEmpty())
        return;
    const std::string status = session.files().loadDumpFile(path.toStdString(), 0);
    if (!status.empty())
        session.setStatus(status);
}

void saveAllDataFile(QWidget* parent, Session& session) {
    const QString path =
        askSaveFileName(parent, session, QString::fromLatin1(texts::kSaveAllTitle), QString(),
                        qtFileFilter(texts::kSaveAllFilter), QStringLiteral("01w"));
    if (path.isEmpty())
        return;
    if (session.files().saveAllData(path.toStdString()))
        session.setStatus(" Saved - " + path.toStdString() + " - All Data");
    else
        session.setStatus(" Not saved - " + path.toStdString() + " could not be written");
}

void saveRawMessageFile(QWidget* parent, Session& session, const QByteArray& message) {
    const QString title = QStringLiteral("Save RAW Sysex Data - [Size %1 Bytes]").arg(message.size());
    const QString path = askSaveFileName(parent, session, title, QString(),
                                         qtFileFilter(texts::kSaveRawFilter), QStringLiteral("syx"));
    if (path.isEmpty())
        return;
    const auto* data = reinterpret_cast<const Byte*>(message.constData());
    if (!writeFileAtomically(path.toStdString(), ByteView(data, static_cast<std::size_t>(message.size()))))
        session.setStatus(" Not saved - " + path.toStdString() + " could not be written");
}

std::optional<Bytes> openRawMessageFile(QWidget* parent, Session& session, int kind) {
    const Byte wanted = kind == 3 ? fn::kAllData : fn::kSequencer;
    for (;;) {
        const QString path =
            getOpenFileName(parent, session, QString::fromLatin1(texts::kLoadRawTitle),
                            qtFileFilter(kind == 3 ? texts::kLoadRawFilterAll : texts::kLoadRawFilterSeq));
        if (path.isEmpty())
            return std::nullopt;
        auto bytes = readWholeFile(path.toStdString(), std::uintmax_t{1} << 20);
        if (bytes && functionOf(*bytes) == wanted && (*bytes)[0] == kSysexStart)
            return bytes;
        messageBox(parent, QString::fromLatin1(kind == 3 ? texts::kNotAllData : texts::kNotSequence));
        // The all-data loader asks again; a sequencer file of the wrong kind is still what was chosen.
        if (kind == 4 && bytes)
            return bytes;
    }
}

namespace {
// An open dialog that asks again until a file of one of `lengths` is chosen; empty when cancelled.
QString openUntil(QWidget* parent, Session& session, const QString& title, const QString& filter,
                  std::initializer_list<qint64> lengths) {
    for (;;) {
        const QString path = getOpenFileName(parent, session, title, filter);
        if (path.isEmpty())
            return {};
        for (qint64 length : lengths)
            if (QFileInfo(path).size() == length)
                return path;
    }
}

void writeOrSay(Session& session, const QString& path, ByteView bytes) {
    if (path.isEmpty())
        return;
    if (writeFileAtomically(path.toStdString(), bytes))
        session.setStatus(" Saved - " + path.toStdString());
    else
        session.setStatus(" Not saved - " + path.toStdString() + " could not be written");
}

QString bankLetter(int bank) {
    return QString(QChar('A' + std::clamp(bank, 0, 3)));
}
} // namespace

void openBanksFile(QWidget* parent, Session& session) {
    const bool combi = session.model().mode == Mode::Combi;
    const int p = session.browser().currentBank();
    const QString filter = combi ? QStringLiteral("Combi Banks (*.01a);;Combi Single Bank to %1 "
                                                  "(*.1cb);;Sysex Prg Banks (*.syx);;All files (*.*)")
                                       .arg(bankLetter(p))
                                 : QStringLiteral("Program Banks 01w (*.01b);;Program Single Bank to %1 "
                                                  "(*.1pb);;Sysex Prg Banks (*.syx);;All files (*.*)")
                                       .arg(bankLetter(p));
    const qint64 pair = combi ? 29265 : 39322;
    const qint64 single = combi ? 12800 : 17200;
    const QString path =
        openUntil(parent, session,
                  QString::fromLatin1(combi ? texts::kLoadCombiBanksTitle : texts::kLoadProgramBanksTitle),
                  filter, {pair, single});
    if (path.isEmpty())
        return;
    const int target = QFileInfo(path).size() == pair ? p / 2 : p;
    const std::string status = session.files().loadDumpFile(path.toStdString(), target);
    if (!status.empty())
        session.setStatus(status);
    session.browser().chooseBank(p);
}

void saveBanksFile(QWidget* parent, Session& session) {
    const bool combi = session.model().mode == Mode::Combi;
    const int k = session.browser().currentBank() / 2;
    const QString filter =
        combi ? QStringLiteral(
                    "Combi Bank (*.01a);;Combi Single Bank %1 (*.1cb);;Sysex (*.syx);;All files (*.*)")
                    .arg(bankLetter(k))
              : QStringLiteral(
                    "Program Bank (*.01b);;Program Single Bank %1 (*.1pb);;Sysex (*.syx);;All files (*.*)")
                    .arg(bankLetter(k));
    const QString path = askSaveFileName(
        parent, session,
        QString::fromLatin1(combi ? texts::kSaveCombiBanksTitle : texts::kSaveProgramBanksTitle), QString(),
        filter, combi ? QStringLiteral("01a") : QStringLiteral("01b"));
    if (path.isEmpty())
        return;
    const Bytes bytes = combi ? combiBanksFile(session.model(), k, path.toStdString())
                              : programBanksFile(session.model(), k, path.toStdString());
    writeOrSay(session, path, bytes);
}

void saveSingleItemFile(QWidget* parent, Session& session) {
    const Bytes message = session.editBuffers().currentItemDump();
    if (message.empty())
        return;
    const bool combi = session.model().mode == Mode::Combi;
    if (functionOf(message) != (combi ? fn::kCombi : fn::kProgram)) {
        messageBox(parent, QString::fromLatin1(combi ? texts::kCombiNotLoaded : texts::kProgramNotLoaded));
        return;
    }
    // The item's name is the proposed file name, made safe: "Brass/Str" must not become a folder and a file.
    const QString proposed = nameToText(proposedFileName(session.browser().nameBox()));
    const QString path = askSaveFileName(
        parent, session,
        QString::fromLatin1(combi ? texts::kSaveSingleCombiTitle : texts::kSaveSingleProgramTitle), proposed,
        qtFileFilter(combi ? texts::kSingleCombiFilter : texts::kSingleProgramFilter),
        combi ? QStringLiteral("01c") : QStringLiteral("01p"));
    writeOrSay(session, path, message);
}

void openSingleItemFile(QWidget* parent, Session& session) {
    const bool combi = session.model().mode == Mode::Combi;
    const QString path =
        openUntil(parent, session,
                  QString::fromLatin1(combi ? texts::kLoadSingleCombiTitle : texts::kLoadSingleProgramTitle),
                  qtFileFilter(combi ? texts::kSingleCombiFilter : texts::kLoadSingleProgramFilter),
                  {combi ? 153 : 203});
    if (path.isEmpty())
        return;
    const std::string status = session.files().loadDumpFile(path.toStdString(), 0);
    if (!status.empty())
        session.setStatus(status);
}

void saveDrumKitsFile(QWidget* parent, Session& session, int kit) {
    const QString path =
        askSaveFileName(parent, session, QStringLiteral("Save Drum Kits"), QString(),
                        QStringLiteral("Single Drum Kit (*.drk);;All Drum Kits (*.01d);;Sysex (*.syx)"),
                        QStringLiteral("drk"), QString::fromStdString(session.dataFolder().string()));
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    DataModel& m = session.model();
    // Any other ending would give an empty file: nothing is written then.
    if (suffix == QLatin1String("drk"))
        writeOrSay(session, path, drumKitFile(m.drums, kit));
    else if (suffix == QLatin1String("01d") || suffix == QLatin1String("syx"))
        writeOrSay(session, path, buildDrumKitsDump(m.drums, m.globalChannel));
    else
        session.setStatus(" Not saved - drum kits are saved as .drk, .01d or .syx");
}

bool openDrumKitsFile(QWidget* parent, Session& session, int kit) {
    const QString path = openUntil(parent, session, QStringLiteral("Load Drum Kits"),
                                   QStringLiteral("All files (*)"), {420, 1927});
    if (path.isEmpty())
        return false;
    const auto bytes = readWholeFile(path.toStdString(), 1927);
    if (!bytes)
        return false;
    if (bytes->size() == 420)
        return loadDrumKitFile(session.model().drums, kit, *bytes);
    session.feedReceived(*bytes); // all four kits, exactly as if the instrument had sent them
    return false;
}

bool import05WKitFile(QWidget* parent, Session& session, int kit) {
    const QString path =
        openUntil(parent, session, QStringLiteral("Load Drum Kits"), QStringLiteral("All files (*)"), {420});
    if (path.isEmpty())
        return false;
    const auto bytes = readWholeFile(path.toStdString(), 420);
    return bytes && quillon::import05WKit(session.model().drums, kit, *bytes);
}

} // namespace quillon
