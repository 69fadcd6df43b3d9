#include "ui/app/help_viewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QVBoxLayout>

namespace quillon {

namespace {

// Installed, the manual and its pictures lie in share/quillon/manual (QUILLON_MANUAL_DIR, relative to the
// folder of the executable, so the installation can move); a build run where it was built shows the copy
// compiled into it.
QString manualFolder() {
#ifdef QUILLON_MANUAL_DIR
    const QDir installed(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(QUILLON_MANUAL_DIR)));
    if (installed.exists(QStringLiteral("manual.md")))
        return installed.absolutePath();
#endif
    return QStringLiteral(":/docs");
}

} // namespace

HelpViewer::HelpViewer(QWidget* parent) : QDialog(parent), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Quillon Help"));
    resize(720, 640);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    const QString folder = manualFolder();
    m_browser->setSearchPaths({folder});
    QFile manual(QDir(folder).filePath(QStringLiteral("manual.md")));
    if (manual.open(QIODevice::ReadOnly))
        m_browser->setMarkdown(QString::fromUtf8(manual.readAll()));
    else
        m_browser->setPlainText(QStringLiteral("The manual is missing from this build."));
}

} // namespace quillon
