// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/help_viewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <vector>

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

// The pictures of the larger windows are wider than the viewer: they are shown scaled to fit, so the text
// beside them never needs a sideways scroll.
void fitPictures(QTextBrowser* browser, int width) {
    QTextDocument* document = browser->document();
    struct Picture {
        int position, length;
        QTextImageFormat format;
    };
    std::vector<Picture> pictures; // changed after the walk: a changed format would move the fragments
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (format.isValid())
                pictures.push_back({fragment.position(), fragment.length(), format});
        }
    for (Picture& p : pictures) {
        const QVariant data = browser->loadResource(QTextDocument::ImageResource, QUrl(p.format.name()));
        const QImage image =
            data.typeId() == QMetaType::QImage ? data.value<QImage>() : QImage::fromData(data.toByteArray());
        if (image.isNull() || image.width() <= width)
            continue;
        p.format.setWidth(width);
        p.format.setHeight(static_cast<double>(image.height()) * width / image.width());
        QTextCursor cursor(document);
        cursor.setPosition(p.position);
        cursor.setPosition(p.position + p.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(p.format);
    }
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
    if (manual.open(QIODevice::ReadOnly)) {
        m_browser->setMarkdown(QString::fromUtf8(manual.readAll()));
        fitPictures(m_browser, 660);
    } else
        m_browser->setPlainText(QStringLiteral("The manual is missing from this build."));
}

} // namespace quillon
