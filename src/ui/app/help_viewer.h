// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QTextBrowser>

namespace quillon {

// The user manual, shown in the program's own viewer (Help > Contents).
class HelpViewer : public QDialog {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);
    QTextBrowser* browser() { return m_browser; }

private:
    QTextBrowser* m_browser;
};

} // namespace quillon
