// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/session_events.h"

#include <QMetaObject>
#include <QPointer>

namespace quillon {

SessionEvents::SessionEvents(Session& session, QObject* parent) : QObject(parent), m_session(session) {
    registerWith(this);
    m_auditionTimer.setSingleShot(true);
    connect(&m_auditionTimer, &QTimer::timeout, this, [this] { m_session.auditioning().sendDue(); });
    QPointer<SessionEvents> self(this);
    m_session.midi().setWakeHandler([this] {
        // Any thread: queue one pump at a time on the GUI thread.
        if (!m_pumpQueued.exchange(true))
            QMetaObject::invokeMethod(this, &SessionEvents::pumpNow, Qt::QueuedConnection);
    });
}

SessionEvents::~SessionEvents() {
    m_session.midi().setWakeHandler({});
    registerWith(nullptr);
}

void SessionEvents::registerWith(SessionEvents* events) {
    m_session.setObserver(events);
    m_session.instrument().setObserver(events);
    m_session.editBuffers().setObserver(events);
    m_session.browser().setObserver(events);
    m_session.transfers().setObserver(events);
    m_session.programEditing().setObserver(events);
    m_session.combiEditing().setObserver(events);
    m_session.performance().setObserver(events);
    m_session.auditioning().setObserver(events);
    m_session.songSetup().setObserver(events);
    m_session.instrumentSelector().setObserver(events);
}

void SessionEvents::auditionWaiting(AuditionThrottle::TimePoint due) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - AuditionThrottle::Clock::now());
    m_auditionTimer.start(static_cast<int>(std::max<long long>(0, wait.count())));
}

void SessionEvents::songSetupChanged() {
    emit songSetupWasChanged();
}
void SessionEvents::instrumentSelectionChanged() {
    emit instrumentSelectionWasChanged();
}

void SessionEvents::pumpNow() {
    m_pumpQueued = false;
    m_session.pumpMidi();
}

void SessionEvents::statusChanged(const std::string& text) {
    emit statusTextChanged(QString::fromStdString(text));
}
void SessionEvents::receiveChanged() {
    emit receiveStateChanged();
}
void SessionEvents::showMessage(const std::string& text) {
    emit messageRequested(QString::fromStdString(text));
}
void SessionEvents::deviceIdentified(const DeviceIdentity&) {
    emit instrumentIdentified();
}
void SessionEvents::programLoaded() {
    emit programBufferReceived();
}
void SessionEvents::combiLoaded() {
    emit combiBufferReceived();
}
void SessionEvents::banksChanged() {
    emit banksReplaced();
}
void SessionEvents::modeChangeReceived(Mode mode) {
    emit modeChangeArrived(mode);
}
void SessionEvents::rawMessageOffered(const Bytes& m) {
    emit rawSaveOffered(
        QByteArray(reinterpret_cast<const char*>(m.data()), static_cast<qsizetype>(m.size())));
}
void SessionEvents::zoneNotePlayed(int key, int velocity) {
    emit zonePicked(key, velocity);
}

void SessionEvents::modeChanged(Mode mode, bool changed) {
    emit modeSwitched(mode, changed);
}
void SessionEvents::modeSwitching(Mode mode) {
    emit modeSwitchComing(mode);
}
void SessionEvents::keyboardVelocity(int velocity) {
    emit keyboardVelocityPlayed(velocity);
}
void SessionEvents::playingChanged() {
    emit playingStateChanged();
}
void SessionEvents::keyboardNoteLit(int note, bool on) {
    emit keyboardNoteChanged(note, on);
}
void SessionEvents::bankShown(int bank) {
    emit bankShownChanged(bank);
}
void SessionEvents::entryChosen(int number) {
    emit entryWasChosen(number);
}

void SessionEvents::programEdited() {
    emit programWasEdited();
}

void SessionEvents::combiEdited() {
    emit combiWasEdited();
}
void SessionEvents::pullItemSelected(int number) {
    emit pullItemWasSelected(number);
}
void SessionEvents::pullProgress(int counter, const std::string& name) {
    emit pullAdvanced(counter, QString::fromStdString(name));
}
void SessionEvents::pullFinished() {
    emit pullDone();
}

} // namespace quillon
