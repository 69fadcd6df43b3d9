// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace quillon {

namespace {
QString displayText(const QString& text) {
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
} // namespace

void messageBox(QWidget* parent, const QString& text) {
    QApplication::beep();
    QMessageBox box(QMessageBox::Information, QStringLiteral("Quillon"), displayText(text), QMessageBox::Ok,
                    parent);
    // Object names are the controls' names in the window design, which the UI tests use to find them; they
    // are labels, not identifiers, and keep their original spelling.
    box.setObjectName(QStringLiteral("messageBox"));
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

bool confirm(QWidget* parent, const QString& text) {
    QApplication::beep();
    QMessageBox box(QMessageBox::Question, QStringLiteral(" "), displayText(text),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("MsOK"));
    return box.exec() == QMessageBox::Ok;
}

} // namespace quillon
