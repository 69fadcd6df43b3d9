// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPrinter>

#include "ui/app/session_events.h"

namespace quillon {

// The patch view: the names of a library, a bank or a drum kit as plain text, to read, print or save as a
// PDF file.
class PatchViewWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit PatchViewWindow(SessionEvents& events, QWidget* parent = nullptr);

    QPlainTextEdit* textBox() { return m_text; }
    // A library window's entries: the caption becomes "Patch View - " and the library window's caption.
    void showText(const QString& caption, const std::string& text);
    // "Program Bank A" ... "Combination Bank D", "Drum Kit A1" ... "Drum Kit B2".
    void showProgramBank(int bank);
    void showCombiBank(int bank);
    void showDrumKit(int kit);
    // Prints the text with the box's font; a printer of PDF format writes the file.
    void print(QPrinter& printer);
    bool printToPdf(const QString& path);

private:
    SessionEvents& m_events;
    Session& m_session;
    QPlainTextEdit* m_text;
    QPrinter m_printer;
};

} // namespace quillon
