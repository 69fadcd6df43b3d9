#include "ui/app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStatusBar>
#include <QTimer>

#include "model/working_files.h"

namespace quillon {

MainWindow::MainWindow(DataModel& model, std::filesystem::path dataFolder, std::string fileArgument,
                       QWidget* parent)
    : QMainWindow(parent), m_model(model), m_dataFolder(std::move(dataFolder)),
      m_fileArgument(std::move(fileArgument)), m_status(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Quillon %1").arg(QStringLiteral(QUILLON_VERSION)));
    statusBar()->addWidget(m_status, 1);
    resize(760, 520);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_startScheduled)
        return;
    m_startScheduled = true;
    QTimer::singleShot(0, this, &MainWindow::runStartup);
}

void MainWindow::runStartup() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_model.mode = Mode::None;
    const std::string status = readWorkingFiles(m_model, m_dataFolder, m_fileArgument);
    m_model.mode = Mode::Program;
    m_status->setText(QString::fromStdString(status));
    m_started = true;
    QApplication::restoreOverrideCursor();
    emit startupFinished();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Only a started session has data worth keeping; a window closed before its start-up ran must not
    // overwrite the files it never read.
    if (m_started)
        Save_Working_Files(m_model, m_dataFolder);
    event->accept();
}

} // namespace quillon
