// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QLineEdit>

#include "model/records.h"

namespace quillon {

// "Edit Sysex Command": the last message sent, in hexadecimal.
class LastCommandWindow : public QDialog {
    Q_OBJECT
public:
    explicit LastCommandWindow(QWidget* parent = nullptr);
    void showCommand(ByteView message);
    QString text() const { return m_text->text(); }

private:
    QLineEdit* m_text;
};

} // namespace quillon
