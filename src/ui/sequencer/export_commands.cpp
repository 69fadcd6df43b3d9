// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sequencer/export_commands.h"

#include <QApplication>
#include <QFileInfo>

#include "ui/app/file_dialogs.h"
#include "ui/widgets/message_box.h"

namespace quillon {

namespace {

namespace export_commands_texts {
const char* const kCubaseTitle = "Create Cubase Patchname File";
const char* const kCubaseFilter = "Cubase Patchname File (*.txt)|*.txt|";
const char* const kCakewalkTitle = "Create Cakewalk Instrument Definition File";
const char* const kCakewalkFilter = "Cakewalk Instrument File (*.ins)|*.ins|";
const char* const kCakewalkDrumTitle = "Cakewalk Instrument File for Drum Map";
const char* const kMidnamTitle = "Create MIDNAM File";
const char* const kMidnamFilter = "MIDI Name Document (*.midnam)|*.midnam|";
const char* const kMidnamName = "Korg 01W.midnam";
const char* const kScriptWritten = " Cubase Patchname File written: ";
const char* const kMidnamWritten = " MIDNAM File written: ";
const char* const kDrumFileWritten = " Cakewalk Drum Map written: ";
} // namespace export_commands_texts

QString pathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// The dialog's file name and folder for a path kept earlier (none: where the last dialog ended).
std::pair<QString, QString> startingAt(const std::string& path) {
    if (path.empty())
        return {};
    const QFileInfo info(QString::fromStdString(path));
    return {info.fileName(), info.path() == QStringLiteral(".") ? QString() : info.absolutePath()};
}

void reportScript(QWidget* parent, Session& session, const ExportResult& result) {
    if (result.written)
        session.setStatus(export_commands_texts::kScriptWritten + session.exports().cubaseScriptPath());
    else
        messageBox(parent, QString::fromStdString(result.message));
}

} // namespace

void updateCubaseScriptFile(QWidget* parent, Session& session) {
    if (session.exports().cubaseScriptPath().size() <= 4) {
        createCubaseScriptFile(parent, session);
        return;
    }
    reportScript(parent, session, session.exports().updateCubaseScript());
}

std::optional<ExportResult> createCubaseScriptFile(QWidget* parent, Session& session) {
    const auto [name, folder] = startingAt(session.exports().cubaseScriptPath());
    const QString path =
        askSaveFileName(parent, session, QString::fromLatin1(export_commands_texts::kCubaseTitle), name,
                        qtFileFilter(export_commands_texts::kCubaseFilter), QStringLiteral("txt"), folder);
    if (path.isEmpty())
        return std::nullopt;
    ExportResult result = session.exports().createCubaseScript(path.toStdString());
    reportScript(parent, session, result);
    return result;
}

std::optional<ExportResult> createCakewalkFile(QWidget* parent, Session& session) {
    const auto [name, folder] = startingAt(session.exports().cakewalkPathOffered());
    const QString path =
        askSaveFileName(parent, session, QString::fromLatin1(export_commands_texts::kCakewalkTitle), name,
                        qtFileFilter(export_commands_texts::kCakewalkFilter), QStringLiteral("ins"), folder);
    if (path.isEmpty())
        return std::nullopt;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ExportResult result = session.exports().writeCakewalkInstruments(path.toStdString());
    QApplication::restoreOverrideCursor();
    messageBox(parent, QString::fromStdString(result.message));
    return result;
}

void createCakewalkDrumFile(QWidget* parent, Session& session, int kit) {
    const auto& last = session.exports().drumInstrumentPath();
    const QString folder = last.empty() ? QString() : QFileInfo(pathText(last)).absolutePath();
    const QString path =
        askSaveFileName(parent, session, QString::fromLatin1(export_commands_texts::kCakewalkDrumTitle), {},
                        qtFileFilter(export_commands_texts::kCakewalkFilter), QStringLiteral("ins"), folder);
    if (path.isEmpty())
        return;
    const ExportResult result = session.exports().writeCakewalkDrumMap(path.toStdString(), kit);
    if (result.written)
        session.setStatus(export_commands_texts::kDrumFileWritten + path.toStdString());
    else
        messageBox(parent, QString::fromStdString(result.message));
}

void createMidnamFile(QWidget* parent, Session& session) {
    const QString path =
        askSaveFileName(parent, session, QString::fromLatin1(export_commands_texts::kMidnamTitle),
                        QString::fromLatin1(export_commands_texts::kMidnamName),
                        qtFileFilter(export_commands_texts::kMidnamFilter), QStringLiteral("midnam"));
    if (path.isEmpty())
        return;
    const ExportResult result = session.exports().writeMidnam(path.toStdString());
    if (result.written)
        session.setStatus(export_commands_texts::kMidnamWritten + path.toStdString());
    else
        messageBox(parent, QString::fromStdString(result.message));
}

} // namespace quillon
