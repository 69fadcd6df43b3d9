// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/name_text.h"

namespace quillon {

namespace {
bool printableAscii(QChar c) {
    return c.unicode() >= 0x20 && c.unicode() <= 0x7E;
}
} // namespace

// Each byte becomes one character, so a 10-byte name gives a 10-character string.
QString nameToText(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string textToName(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString nameForBox(const std::string& bytes) {
    QString text = nameToText(bytes);
    qsizetype end = text.size();
    // Only trailing blanks go: "  AB   " becomes "  AB".
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

NameValidator::NameValidator(std::function<QString()> storedName, QObject* parent)
    : QValidator(parent), m_storedName(std::move(storedName)) {}

QValidator::State NameValidator::validate(QString& input, int&) const {
    QString stored;
    for (QChar c : input) {
        if (printableAscii(c))
            continue;
        // The stored name is fetched only at the first character outside printable ASCII, so plain
        // input never calls it.
        if (stored.isNull())
            stored = m_storedName ? m_storedName() : QString(QLatin1String(""));
        // A character above 0xFF cannot be one byte and is refused; a Latin-1 one passes only if
        // the stored name has it. Refusal is Invalid, so the edit is not taken.
        if (c.unicode() > 0xFF || !stored.contains(c))
            return Invalid;
    }
    return Acceptable;
}

void makeNameBox(QLineEdit* box, int maxLength, std::function<QString()> storedName) {
    box->setMaxLength(maxLength);
    box->setValidator(new NameValidator(std::move(storedName), box));
    box->setAcceptDrops(false);
}

} // namespace quillon
