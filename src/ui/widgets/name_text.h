// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QString>
#include <QValidator>
#include <functional>
#include <string>

namespace quillon {

// Names of programs and combinations are single bytes of the instrument's own character set. In a Qt
// string each byte is one character (Latin-1), so a byte of 80h or more shows as itself and comes back
// unchanged; UTF-8 would turn it into "\uFFFD" and store three bytes for it on the next edit.
QString nameToText(const std::string& bytes);
std::string textToName(const QString& text);
// A name as a box shows it: the padding blanks at the end dropped, blanks at the start kept, so the first
// edit in the box does not move the name to the left.
QString nameForBox(const std::string& bytes);

// What may be typed into a name box: printable ASCII, the only characters the instrument shows as typed.
// A character of the stored name outside that range (a name received from the instrument or a file) stays
// allowed, so the rest of such a name can still be edited without losing it.
class NameValidator : public QValidator {
public:
    NameValidator(std::function<QString()> storedName, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    std::function<QString()> m_storedName;
};

// Makes `box` a name box: at most `maxLength` characters, the validator above, and no drops (a file
// dragged over the box goes to the window behind it, which loads it, instead of renaming the item to the
// start of the file's path).
void makeNameBox(QLineEdit* box, int maxLength, std::function<QString()> storedName);

} // namespace quillon
