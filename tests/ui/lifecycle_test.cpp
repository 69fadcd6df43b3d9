// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include "files/working_files.h"
#include "support/ports.h"
#include "ui/app/data_folder_lock.h"
#include "ui/app/main_window.h"
#include "ui/app/stop_signal_notifier.h"
#include "ui/widgets/message_box.h"
#include "virtual01w/virtual_01w_device.h"

namespace quillon {

namespace {

// A Quillon on the built-in Virtual 01W with a data folder of its own.
struct App {
    explicit App(const QString& folderName) : folder(folderName.toStdString()) {
        auto catalog =
            test::catalogOf({std::make_shared<VirtualMidiBackend>(std::make_shared<Virtual01WDevice>())});
        session = std::make_unique<Session>(folder, catalog);
    }
    bool start() {
        window = std::make_unique<MainWindow>(*session, "");
        QSignalSpy started(window.get(), &MainWindow::startupFinished);
        window->show();
        return started.wait(5000);
    }
    bool has(const char* name) const { return std::filesystem::exists(folder / name); }

    std::filesystem::path folder;
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> window;
};

// Answers the folder-in-use question with the button of this object name, keeping its text.
class FolderQuestionAnswer : public QObject {
public:
    explicit FolderQuestionAnswer(const QString& button) {
        connect(&m_timer, &QTimer::timeout, this, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            texts << box->text();
            if (auto* b = box->findChild<QPushButton*>(button))
                b->click();
            else
                box->reject();
        });
        m_timer.start(20);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

} // namespace

class LifecycleTest : public QObject {
    Q_OBJECT
private slots:
    // A kill or a logout arriving while a message window waits for the user: the window is cancelled
    // and the program shuts down as File > Exit does, writing its working files.
    void stopSignalShutsDownAsExitDoes() {
        QTemporaryDir dir;
        App app(dir.path());
        QVERIFY(app.start());
        const ProgramRecord edited = app.session->model().programs[0][9];
        app.session->model().programs[2][3] = edited;
        StopSignalNotifier stopSignals;
        QPointer<QWidget> window = app.window.get();
        connect(&stopSignals, &StopSignalNotifier::stopRequested, window,
                [window] { closeLikeExit(window); });

        bool boxReturned = false;
        bool boxUpWhenSignalled = false;
        QTimer::singleShot(0, window, [&] {
            messageBox(window, QStringLiteral("Waiting for an answer"));
            boxReturned = true;
        });
        QTimer::singleShot(100, window, [&] {
            boxUpWhenSignalled = QApplication::activeModalWidget() != nullptr;
            std::raise(SIGTERM);
        });
        QTRY_VERIFY_WITH_TIMEOUT(boxReturned && !window->isVisible(), 5000);
        QVERIFY(boxUpWhenSignalled);
        QVERIFY(app.has("01w.dat"));
        QVERIFY(app.has("Quillon.ini"));
        auto restored = std::make_unique<DataModel>();
        readWorkingFiles(*restored, app.folder, "");
        QVERIFY(restored->programs[2][3] == edited);
    }

    // A second Quillon on a folder in use names the process that holds it and, started read-only,
    // leaves the first one's working files alone; or it quits.
    void secondStartIsReadOnlyOrQuits() {
        QTemporaryDir dir;
        const QString lockPath = QDir(dir.path()).filePath(QString::fromLatin1(kDataFolderLockFile));
        QLockFile first(lockPath);
        QVERIFY(first.tryLock(0));

        const struct {
            const char* button;
            FolderAccess access;
        } cases[] = {{"readOnly", FolderAccess::ReadOnly}, {"quit", FolderAccess::Quit}};
        for (const auto& c : cases) {
            FolderQuestionAnswer answer(QString::fromLatin1(c.button));
            QLockFile second(lockPath);
            QCOMPARE(claimDataFolder(second, dir.path()), c.access);
            QCOMPARE(answer.texts.size(), 1);
            QVERIFY2(answer.texts[0].contains(
                         QStringLiteral("process %1").arg(QCoreApplication::applicationPid())),
                     qPrintable(answer.texts[0]));
        }

        App app(dir.path());
        app.session->setReadOnly(true);
        QVERIFY(app.start());
        app.window->close();
        QVERIFY(!app.has("01w.dat"));
        QVERIFY(!app.has("01wprg2.dat"));
        QVERIFY(first.isLocked());
    }

    // The lock of a run that crashed (its process is gone) is taken over without a question.
    void staleLockIsTakenOver() {
        QTemporaryDir dir;
        const QString lockPath = QDir(dir.path()).filePath(QString::fromLatin1(kDataFolderLockFile));
        const pid_t crashed = ::fork();
        if (crashed == 0) {
            QLockFile lock(lockPath);
            ::_exit(lock.tryLock(0) ? 0 : 1); // gone without unlocking
        }
        int status = -1;
        QCOMPARE(::waitpid(crashed, &status, 0), crashed);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY(QFileInfo::exists(lockPath));

        FolderQuestionAnswer answer(QStringLiteral("quit"));
        QLockFile lock(lockPath);
        QCOMPARE(claimDataFolder(lock, dir.path()), FolderAccess::Owner);
        QVERIFY(answer.texts.isEmpty());
        QVERIFY(lock.isLocked());
    }
};

} // namespace quillon

QTEST_MAIN(quillon::LifecycleTest)
#include "lifecycle_test.moc"
