// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/last_command_window.h"

#include <QVBoxLayout>

#include "presentation/last_command_text.h"

namespace quillon {

LastCommandWindow::LastCommandWindow(QWidget* parent) : QDialog(parent), m_text(new QLineEdit(this)) {
    setObjectName(QStringLiteral("LastCom"));
    setWindowTitle(QStringLiteral("Edit Sysex Command"));
    setModal(false);
    m_text->setReadOnly(true);
    m_text->setMinimumWidth(420);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    m_text->setFont(mono);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
}

void LastCommandWindow::showCommand(ByteView message) {
    m_text->setText(QString::fromStdString(lastCommandText(message)));
}

} // namespace quillon
