#include "ui/app/help_viewer.h"

#include <QFile>
#include <QVBoxLayout>

namespace quillon {

HelpViewer::HelpViewer(QWidget* parent) : QDialog(parent), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Quillon Help"));
    resize(720, 640);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    QFile manual(QStringLiteral(":/docs/manual.md"));
    if (manual.open(QIODevice::ReadOnly))
        m_browser->setMarkdown(QString::fromUtf8(manual.readAll()));
    else
        m_browser->setPlainText(QStringLiteral("The manual is missing from this build."));
}

} // namespace quillon
