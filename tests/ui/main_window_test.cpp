#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "files/file_io.h"
#include "model/all_data.h"
#include "model/working_files.h"
#include "ui/app/main_window.h"

namespace quillon {

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithNoWorkingFilesAndWritesThemOnClose();
    void loadsTheFileNamedOnTheCommandLine();
};

void MainWindowTest::startsWithNoWorkingFilesAndWritesThemOnClose() {
    const QString folder =
        QDir::temp().filePath(QStringLiteral("quillon-ui-%1").arg(QCoreApplication::applicationPid()));
    QDir(folder).removeRecursively();
    auto model = std::make_unique<DataModel>();
    {
        MainWindow window(*model, folder.toStdString(), "");
        QSignalSpy started(&window, &MainWindow::startupFinished);
        window.show();
        QVERIFY(started.wait(5000));
        QCOMPARE(model->mode, Mode::Program);
        QCOMPARE(model->programs[3], initialProgramBank());
        setRecordName(model->programs[3][42], "Kept Sound");
        window.close();
    }
    auto restored = std::make_unique<DataModel>();
    readWorkingFiles(*restored, folder.toStdString(), "");
    QCOMPARE(recordName(restored->programs[3][42]), std::string("Kept Sound"));
    QVERIFY(QFile::exists(folder + QStringLiteral("/01w.dat")));
    QDir(folder).removeRecursively();
}

void MainWindowTest::loadsTheFileNamedOnTheCommandLine() {
    const QString folder =
        QDir::temp().filePath(QStringLiteral("quillon-ui2-%1").arg(QCoreApplication::applicationPid()));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    auto source = std::make_unique<DataModel>();
    setRecordName(source->programs[1][3], "From File");
    const std::string file = (folder + QStringLiteral("/my sounds.01w")).toStdString();
    QVERIFY(writeFileAtomically(file, buildAllData(*source)));

    auto model = std::make_unique<DataModel>();
    MainWindow window(*model, folder.toStdString(), "\"" + file + "\"");
    QSignalSpy started(&window, &MainWindow::startupFinished);
    window.show();
    QVERIFY(started.wait(5000));
    QCOMPARE(recordName(model->programs[1][3]), std::string("From File "));
    QVERIFY(window.statusText().contains(QStringLiteral("- All Data")));
    QDir(folder).removeRecursively();
}

} // namespace quillon

QTEST_MAIN(quillon::MainWindowTest)
#include "main_window_test.moc"
