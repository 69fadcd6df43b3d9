#include "ui/app/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "files/file_io.h"
#include "model/dump_format.h"
#include "ui/widgets/message_box.h"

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
const char* const kNotAllData = "This is not a 01w DUMP ALL file!";
const char* const kNotSequence = "This is not a 01w SEQUENCE file!";
} // namespace texts

// Keeps MIDI input waiting while a dialog is open, and resumes it however the dialog ends.
class InputSuspended {
public:
    explicit InputSuspended(Session& s) : m_session(s) { m_session.midi().SuspendInput(); }
    ~InputSuspended() { m_session.midi().ResumeInput(); }
    InputSuspended(const InputSuspended&) = delete;
    InputSuspended& operator=(const InputSuspended&) = delete;

private:
    Session& m_session;
};

QString withExtension(QString path, const QString& extension) {
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".") + extension;
    return path;
}
} // namespace

QString qtFileFilter(const char* filter) {
    const QStringList parts = QString::fromLatin1(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i];
    return filters.join(QStringLiteral(";;"));
}

void Load_All_Data(QWidget* parent, Session& session) {
    QString path;
    {
        InputSuspended wait(session);
        path = QFileDialog::getOpenFileName(parent, QString::fromLatin1(texts::kLoadAllTitle), QString(),
                                            qtFileFilter(texts::kLoadAllFilter));
    }
    if (path.isEmpty())
        return;
    const std::string status = session.Load_Dump_File(path.toStdString(), 0);
    if (!status.empty())
        session.setStatus(status);
}

void Save_All_Data(QWidget* parent, Session& session) {
    QString path;
    {
        InputSuspended wait(session);
        path = withExtension(QFileDialog::getSaveFileName(parent, QString::fromLatin1(texts::kSaveAllTitle),
                                                          QString(), qtFileFilter(texts::kSaveAllFilter)),
                             QStringLiteral("01w"));
    }
    if (path.isEmpty())
        return;
    if (session.Save_All_Data(path.toStdString()))
        session.setStatus(" Saved - " + path.toStdString() + " - All Data");
    else
        session.setStatus(" Not saved - " + path.toStdString() + " could not be written");
}

void Save_Raw_Message(QWidget* parent, Session& session, const QByteArray& message) {
    QString path;
    {
        InputSuspended wait(session);
        const QString title = QStringLiteral("Save RAW Sysex Data - [Size %1 Bytes]").arg(message.size());
        path = withExtension(
            QFileDialog::getSaveFileName(parent, title, QString(), qtFileFilter(texts::kSaveRawFilter)),
            QStringLiteral("syx"));
    }
    if (path.isEmpty())
        return;
    const auto* data = reinterpret_cast<const Byte*>(message.constData());
    if (!writeFileAtomically(path.toStdString(), ByteView(data, static_cast<std::size_t>(message.size()))))
        session.setStatus(" Not saved - " + path.toStdString() + " could not be written");
}

std::optional<Bytes> Load_Raw_Message(QWidget* parent, Session& session, int kind) {
    const Byte wanted = kind == 3 ? fn::kAllData : fn::kSequencer;
    for (;;) {
        QString path;
        {
            InputSuspended wait(session);
            path = QFileDialog::getOpenFileName(
                parent, QString::fromLatin1(texts::kLoadRawTitle), QString(),
                qtFileFilter(kind == 3 ? texts::kLoadRawFilterAll : texts::kLoadRawFilterSeq));
        }
        if (path.isEmpty())
            return std::nullopt;
        auto bytes = readWholeFile(path.toStdString(), std::uintmax_t{1} << 20);
        if (bytes && functionOf(*bytes) == wanted && (*bytes)[0] == kSysexStart)
            return bytes;
        MeSBOX(parent, QString::fromLatin1(kind == 3 ? texts::kNotAllData : texts::kNotSequence));
        // The all-data loader asks again; a sequencer file of the wrong kind is still what was chosen.
        if (kind == 4 && bytes)
            return bytes;
    }
}

} // namespace quillon
