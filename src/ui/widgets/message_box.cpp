// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/message_box.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <utility>

namespace quillon {

namespace {

QString displayText(const QString& text) {
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// "01W Program (*.01p)" -> "01p"; empty for a filter without one ending of its own ("*.*", "*").
QString suffixOfFilter(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)[ )]"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

class DesktopDialogs : public Dialogs {
public:
    QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, title, folder, filter);
    }

    QString saveFileName(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                         const QString& defaultSuffix) override {
        QFileDialog dialog(parent, title, start, filter);
        dialog.setObjectName(QStringLiteral("saveDialog"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt adds the default suffix before it checks whether the file exists, so typing "backup" asks
        // before "backup.01w" is replaced. The suffix follows the chosen file type; "All files" keeps the
        // last one.
        dialog.setDefaultSuffix(defaultSuffix);
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
            if (const QString suffix = suffixOfFilter(chosen); !suffix.isEmpty())
                dialog.setDefaultSuffix(suffix);
        });
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        QString path = dialog.selectedFiles().constFirst();
        // A dialog of the desktop may hand the name back as typed: the suffix is added here then, and the
        // final name is checked as the dialog would have checked it.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty() && !dialog.defaultSuffix().isEmpty()) {
            path += QStringLiteral(".") + dialog.defaultSuffix();
            if (QFileInfo::exists(path) &&
                !confirm(parent, QStringLiteral("%1 already exists.\r\nDo you want to replace it?")
                                     .arg(QFileInfo(path).fileName())))
                return {};
        }
        return path;
    }

    void message(QWidget* parent, const QString& text) override {
        QApplication::beep();
        QMessageBox box(QMessageBox::Information, QStringLiteral("Quillon"), text, QMessageBox::Ok, parent);
        // The UI tests find the box by its object name.
        box.setObjectName(QStringLiteral("messageBox"));
        box.setDefaultButton(QMessageBox::Ok);
        box.exec();
    }

    bool question(QWidget* parent, const QString& text) override {
        QApplication::beep();
        QMessageBox box(QMessageBox::Question, QStringLiteral(" "), text,
                        QMessageBox::Ok | QMessageBox::Cancel, parent);
        box.setObjectName(QStringLiteral("MsOK"));
        return box.exec() == QMessageBox::Ok;
    }
};

DesktopDialogs g_desktop;
Dialogs* g_dialogs = &g_desktop;

} // namespace

Dialogs& dialogs() {
    return *g_dialogs;
}

Dialogs* setDialogs(Dialogs* replacement) {
    return std::exchange(g_dialogs, replacement ? replacement : &g_desktop);
}

void messageBox(QWidget* parent, const QString& text) {
    dialogs().message(parent, displayText(text));
}

bool confirm(QWidget* parent, const QString& text) {
    return dialogs().question(parent, displayText(text));
}

} // namespace quillon
