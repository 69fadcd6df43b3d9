// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

namespace quillon {

// The message window: the text, "OK", a beep. Parts of a text are separated by CR LF.
void messageBox(QWidget* parent, const QString& text);
// The question window: true for "OK", false for "Cancel".
bool confirm(QWidget* parent, const QString& text);

// The modal windows that ask the user: the file dialogs and the message windows. Everything the program
// asks goes through the one in use, the desktop's unless a test has put its own in place to answer
// directly.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // An existing file, the dialog starting in `folder`; empty when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    // A file to save into, the dialog starting at `start` (a folder, or the proposed file in it). A name
    // typed without an ending gets `defaultSuffix`, or that of the file type chosen, before the dialog
    // checks whether the file exists. Empty when cancelled.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& start,
                                 const QString& filter, const QString& defaultSuffix) = 0;
    // The text as it is shown (lines separated by LF).
    virtual void message(QWidget* parent, const QString& text) = 0;
    virtual bool question(QWidget* parent, const QString& text) = 0;
};

Dialogs& dialogs();
// `replacement` answers from now on (nullptr: the desktop's dialogs); returns the one it replaced, which a
// replacement may hand on to what it does not answer itself.
Dialogs* setDialogs(Dialogs* replacement);

} // namespace quillon
