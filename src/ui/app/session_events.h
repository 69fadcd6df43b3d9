// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>

#include "session/auditioning.h"
#include "session/bank_browser.h"
#include "session/combi_editing.h"
#include "session/instrument_link.h"
#include "session/instrument_selector.h"
#include "session/performance.h"
#include "session/program_editing.h"
#include "session/session.h"
#include "session/song_setup_controls.h"

namespace quillon {

// Turns the session's notifications into Qt signals that any window can connect to, and takes MIDI input
// on the event loop: a backend's thread only asks for a pump, which then runs on the GUI thread.
class SessionEvents : public QObject,
                      public SessionObserver,
                      public InstrumentObserver,
                      public EditBufferObserver,
                      public BrowserObserver,
                      public TransfersObserver,
                      public ProgramEditingObserver,
                      public CombiEditingObserver,
                      public PerformanceObserver,
                      public AuditioningObserver,
                      public SongSetupObserver,
                      public InstrumentSelectorObserver {
    Q_OBJECT
public:
    explicit SessionEvents(Session& session, QObject* parent = nullptr);
    ~SessionEvents() override;
    Session& session() { return m_session; }

    // Takes everything pending now (also used by tests instead of waiting for the loop).
    void pumpNow();

signals:
    void statusTextChanged(const QString& text);
    void receiveStateChanged();
    void messageRequested(const QString& text);
    void instrumentIdentified();
    void programBufferReceived();
    void combiBufferReceived();
    void banksReplaced();
    void modeChangeArrived(quillon::Mode mode);
    void rawSaveOffered(const QByteArray& message);
    void zonePicked(int key, int velocity);
    void modeSwitched(quillon::Mode mode, bool changed);
    void modeSwitchComing(quillon::Mode mode);
    void keyboardVelocityPlayed(int velocity);
    void playingStateChanged();
    void keyboardNoteChanged(int note, bool on);
    void bankShownChanged(int bank);
    void entryWasChosen(int number);
    void programWasEdited();
    void combiWasEdited();
    void pullItemWasSelected(int number);
    void pullAdvanced(int counter, const QString& name);
    void pullDone();
    void songSetupWasChanged();
    void instrumentSelectionWasChanged();
    // Told by the windows that change them: the Genetics windows' lists, a library's entries.
    void breedingListsChanged();
    void libraryEntriesChanged();

private:
    void statusChanged(const std::string& text) override;
    void receiveChanged() override;
    void showMessage(const std::string& text) override;
    void deviceIdentified(const DeviceIdentity&) override;
    void programLoaded() override;
    void combiLoaded() override;
    void banksChanged() override;
    void modeChangeReceived(Mode mode) override;
    void rawMessageOffered(const Bytes& message) override;
    void zoneNotePlayed(int key, int velocity) override;
    void modeChanged(Mode mode, bool changed) override;
    void modeSwitching(Mode mode) override;
    void keyboardVelocity(int velocity) override;
    void playingChanged() override;
    void keyboardNoteLit(int note, bool on) override;
    void bankShown(int bank) override;
    void entryChosen(int number) override;
    void programEdited() override;
    void combiEdited() override;
    void pullItemSelected(int number) override;
    void pullProgress(int counter, const std::string& name) override;
    void pullFinished() override;
    void songSetupChanged() override;
    void instrumentSelectionChanged() override;

    // Every part of the session reports here (or, with nullptr, to no one).
    void registerWith(SessionEvents* events);

    // AuditioningObserver
    void auditionWaiting(AuditionThrottle::TimePoint due) override;

    Session& m_session;
    std::atomic<bool> m_pumpQueued{false};
    QTimer m_auditionTimer;
};

} // namespace quillon
