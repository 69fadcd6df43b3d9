// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/library/patch_view_window.h"

#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include "library/patch_view.h"
#include "ui/sequencer/export_commands.h"
#include "ui/widgets/name_text.h"

namespace quillon {

namespace {
namespace patch_view_texts {
const char* const kCaption = "Patch View";
const char* const kCaptionWith = "Patch View - ";
// The four kit captions, indexed 0 to 3 as the buttons pass them to showDrumKit. Each is the
// button label, the window caption and the heading for patchViewLines, so a kit index must stay
// below 4.
const char* const kKits[] = {"Drum Kit A1", "Drum Kit A2", "Drum Kit B1", "Drum Kit B2"};
} // namespace patch_view_texts

// Names as the instrument shows them: one byte a character.
std::vector<std::string> bankNames(const auto& bank) {
    // Abbreviated function template: any iterable bank of records works, and the names keep the
    // bank's order.
    std::vector<std::string> names;
    for (const auto& r : bank)
        names.push_back(recordName(r));
    return names;
}
} // namespace

// m_session is bound once from events.session(), so the window always shows and exports that one
// session's model.
PatchViewWindow::PatchViewWindow(SessionEvents& events, QWidget* parent)
    : QMainWindow(parent), m_events(events), m_session(events.session()), m_text(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("PatchView"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QString::fromLatin1(patch_view_texts::kCaption));
    m_text->setObjectName(QStringLiteral("Text1"));
    // The box is only filled by showText and by the two export actions, never typed into.
    m_text->setReadOnly(true);
    m_text->setFont(QFont(QStringLiteral("Monospace")));
    // Without wrapping, each line of a listing stays one line, so its columns stay aligned in the
    // monospace font.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* buttons = new QGridLayout;
    // Builds a 3 by 4 grid: row 0 holds the program banks, row 1 the combination banks and row 2
    // the drum kits, with b as the column. b is captured by value, so for b = 2 the buttons read
    // "Program Bank C", "Combination Bank C" and "Drum Kit B1" and call their handlers with 2.
    for (int b = 0; b < 4; ++b) {
        auto* program = new QPushButton(QStringLiteral("Program Bank %1").arg(QChar('A' + b)), central);
        program->setObjectName(QStringLiteral("PrgBank(%1)").arg(b));
        connect(program, &QPushButton::clicked, this, [this, b] { showProgramBank(b); });
        buttons->addWidget(program, 0, b);
        auto* combi = new QPushButton(QStringLiteral("Combination Bank %1").arg(QChar('A' + b)), central);
        combi->setObjectName(QStringLiteral("CmbBank(%1)").arg(b));
        connect(combi, &QPushButton::clicked, this, [this, b] { showCombiBank(b); });
        buttons->addWidget(combi, 1, b);
        auto* kit = new QPushButton(QString::fromLatin1(patch_view_texts::kKits[b]), central);
        kit->setObjectName(QStringLiteral("DrumKit(%1)").arg(b));
        connect(kit, &QPushButton::clicked, this, [this, b] { showDrumKit(b); });
        buttons->addWidget(kit, 2, b);
    }
    layout->addLayout(buttons);
    // Stretch factor 1 gives the text box all the extra height and leaves the buttons at their
    // natural size.
    layout->addWidget(m_text, 1);
    setCentralWidget(central);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    // Adds a File menu entry with an object name and returns it, so the connect around each call
    // can attach the handler.
    const auto item = [file](const char* name, const char* caption) {
        QAction* a = file->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    connect(item("mnuFont", "Fo&nt"), &QAction::triggered, this, [this] {
        bool ok = false;
        // The dialog starts from the current font; on cancel ok stays false and the font is left
        // alone.
        const QFont font = QFontDialog::getFont(&ok, m_text->font(), this);
        if (ok)
            m_text->setFont(font);
    });
    connect(item("mnuPrintSetup", "Print Setup"), &QAction::triggered, this, [this] {
        // The dialog edits the member printer in place, so its settings carry over to later Print
        // commands.
        QPageSetupDialog dialog(&m_printer, this);
        dialog.exec();
    });
    connect(item("mnuPrint", "&Print"), &QAction::triggered, this, [this] {
        QPrintDialog dialog(&m_printer, this);
        // Prints only when the user accepts the dialog; the dialog's choices are already stored in
        // m_printer.
        if (dialog.exec() == QDialog::Accepted)
            print(m_printer);
    });
    // Both always ask where to write, and show what they wrote here (the script even when it could not be
    // written, so the user sees what would have gone to the sequencer).
    connect(item("mnuPatchCubase", "Create Cubase Pachname File"), &QAction::triggered, this, [this] {
        // An empty result from the export leaves the box as it was.
        if (const auto script = createCubaseScriptFile(this, m_session))
            m_text->setPlainText(nameToText(script->text));
    });
    connect(item("mnuPatchCakewalk", "Create Cakewalk Instrument Definition File"), &QAction::triggered, this,
            [this] {
                if (const auto instruments = createCakewalkFile(this, m_session))
                    m_text->setPlainText(nameToText(Exports::patchViewText(instruments->text)));
            });
    // Exit only hides the window, so the text, font and printer settings are still there when it
    // is shown again.
    connect(item("mnuExit", "E&xit"), &QAction::triggered, this, &QWidget::hide);
    resize(560, 640);
}

// Replaces both the title and the whole contents of the box.
void PatchViewWindow::showText(const QString& caption, const std::string& text) {
    setWindowTitle(QString::fromLatin1(patch_view_texts::kCaptionWith) + caption);
    m_text->setPlainText(nameToText(text));
}

void PatchViewWindow::showProgramBank(int bank) {
    // The caption is also the heading passed to patchViewText. bank indexes programs without a
    // check; the buttons pass only 0 to 3.
    const QString caption = QStringLiteral("Program Bank %1").arg(QChar('A' + bank));
    showText(caption, patchViewText(caption.toStdString(),
                                    bankNames(m_session.model().programs[static_cast<std::size_t>(bank)])));
}

void PatchViewWindow::showCombiBank(int bank) {
    const QString caption = QStringLiteral("Combination Bank %1").arg(QChar('A' + bank));
    showText(caption, patchViewText(caption.toStdString(),
                                    bankNames(m_session.model().combis[static_cast<std::size_t>(bank)])));
}

// The drum entries are one flat sequence of kits kDrumKitSize long. Kit k covers [k·kDrumKitSize,
// (k+1)·kDrumKitSize), so kit 2 starts at 2·kDrumKitSize. That slice is copied out and listed with
// the drum sound table and its size.
void PatchViewWindow::showDrumKit(int kit) {
    const auto& drums = m_session.model().drums;
    const auto first =
        drums.begin() + static_cast<std::ptrdiff_t>(kit) * static_cast<std::ptrdiff_t>(kDrumKitSize);
    const std::vector<DrumKitEntry> entries(first, first + static_cast<std::ptrdiff_t>(kDrumKitSize));
    const auto& sounds = m_session.tables().drumSounds;
    showText(QString::fromLatin1(patch_view_texts::kKits[kit]),
             patchViewLines(patch_view_texts::kKits[kit], drumKitPatchLines(entries, sounds, sounds.size())));
}

// Builds a fresh document from the box's current text and font, so the printout matches what is
// shown, including a font chosen from the Font menu.
void PatchViewWindow::print(QPrinter& printer) {
    QTextDocument document;
    document.setDefaultFont(m_text->font());
    document.setPlainText(m_text->toPlainText());
    document.print(&printer);
}

// Uses a local high-resolution printer, not m_printer, so Print Setup choices do not apply.
// Success means the file exists with a nonzero size; QFileInfo gives 0 for a missing file, so the
// result is false.
bool PatchViewWindow::printToPdf(const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    print(printer);
    return QFileInfo(path).size() > 0;
}

} // namespace quillon
