// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window tests share: a Quillon started on the built-in Virtual 01W in a data folder of its own,
// stand-ins that answer its message windows and file dialogs directly, and a catcher for the other modal
// windows it opens.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "midi/port_catalog.h"
#include "session/session.h"
#include "ui/app/main_window.h"
#include "ui/widgets/message_box.h"
#include "virtual01w/virtual_01w_device.h"

namespace quillon {

// The Virtual 01W behind a port that is paced as a cable is: bulk data leaves at the wire rate.
class CableBackend : public VirtualMidiBackend {
public:
    using VirtualMidiBackend::VirtualMidiBackend;
    std::string portPrefix() const override { return "Cable: "; }
};

// A Quillon as a musician starts it, on the built-in Virtual 01W (behind a paced cable when `cable`), in a
// data folder of its own; the ports of `others` come before it in the lists, as the system's do.
struct App {
    explicit App(const std::string& commandLine = "", Virtual01WOptions options = {}, bool cable = false,
                 std::vector<std::shared_ptr<MidiBackend>> others = {}) {
        folder = QDir::temp().filePath(
            QStringLiteral("quillon-ui-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        device = std::make_shared<Virtual01WDevice>(Virtual01W(0), options);
        auto catalog = std::make_shared<PortCatalog>();
        for (const auto& backend : others)
            catalog->addBackend(backend);
        if (cable)
            catalog->addBackend(std::make_shared<CableBackend>(device));
        else
            catalog->addBackend(std::make_shared<VirtualMidiBackend>(device));
        session = std::make_unique<Session>(folder.toStdString(), catalog);
        window = std::make_unique<MainWindow>(*session, commandLine);
        sent = std::make_shared<std::vector<Bytes>>();
        auto log = sent;
        session->midi().setSentHook([log](ByteView m) { log->emplace_back(m.begin(), m.end()); });
    }
    ~App() {
        window.reset();
        session.reset();
        QDir(folder).removeRecursively();
    }
    bool start() {
        QSignalSpy started(window.get(), &MainWindow::startupFinished);
        window->show();
        return started.wait(5000);
    }
    // A SysEx message with this function code went out.
    bool sentCode(Byte code) const {
        return std::any_of(sent->begin(), sent->end(),
                           [code](const Bytes& m) { return m.size() > 5 && m[0] == 0xF0 && m[4] == code; });
    }
    std::filesystem::path file(const char* name) const {
        return std::filesystem::path(folder.toStdString()) / name;
    }

    static inline int count = 0;
    QString folder;
    std::shared_ptr<Virtual01WDevice> device;
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> window;
    std::shared_ptr<std::vector<Bytes>> sent;
};

// Stands in for the dialogs while it lives, handing what it does not answer to the ones it replaced.
class DialogsStandIn : public Dialogs {
public:
    DialogsStandIn() : m_previous(setDialogs(this)) {}
    ~DialogsStandIn() override { setDialogs(m_previous); }
    DialogsStandIn(const DialogsStandIn&) = delete;
    DialogsStandIn& operator=(const DialogsStandIn&) = delete;

    QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override {
        return m_previous->openFileName(parent, title, folder, filter);
    }
    QString saveFileName(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                         const QString& defaultSuffix) override {
        return m_previous->saveFileName(parent, title, start, filter, defaultSuffix);
    }
    void message(QWidget* parent, const QString& text) override { m_previous->message(parent, text); }
    bool question(QWidget* parent, const QString& text) override {
        return m_previous->question(parent, text);
    }

protected:
    // A name typed into a save dialog without an ending gets the default one, as the dialog adds it.
    static QString withSuffix(const QString& path, const QString& defaultSuffix) {
        if (QFileInfo(path).suffix().isEmpty() && !defaultSuffix.isEmpty())
            return path + QStringLiteral(".") + defaultSuffix;
        return path;
    }

private:
    Dialogs* m_previous;
};

// Answers the message windows with OK, keeping their texts as shown.
class MessageCatcher : public DialogsStandIn {
public:
    void message(QWidget*, const QString& text) override { texts << text; }
    bool question(QWidget*, const QString& text) override {
        texts << text;
        return true;
    }
    QStringList texts;
};

// Answers the next file dialog as a user does: chooses `name` and confirms. Keeps the dialog's title.
class FileDialogAnswer : public DialogsStandIn {
public:
    explicit FileDialogAnswer(QString name) : m_name(std::move(name)) {}
    QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override {
        if (answered)
            return DialogsStandIn::openFileName(parent, title, folder, filter);
        take(title);
        return m_name;
    }
    QString saveFileName(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                         const QString& defaultSuffix) override {
        if (answered)
            return DialogsStandIn::saveFileName(parent, title, start, filter, defaultSuffix);
        take(title);
        return withSuffix(m_name, defaultSuffix);
    }
    bool answered = false;
    QString title;

private:
    void take(const QString& dialogTitle) {
        answered = true;
        title = dialogTitle;
    }
    QString m_name;
};

// Closes every modal window that opens (message boxes, file dialogs, transfer windows), keeping what it saw:
// the class name and title of each, and the text of each message box.
class ModalCloser : public QObject {
public:
    ModalCloser() {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            seen << QString::fromLatin1(modal->metaObject()->className()) + QStringLiteral(":") +
                        modal->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                texts << box->text();
                box->done(QMessageBox::Cancel);
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            } else {
                modal->close();
            }
        });
        m_timer.start(10);
    }
    QStringList seen;
    QStringList texts;

private:
    QTimer m_timer;
};

} // namespace quillon
