// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/perform/song_setup_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "perform/song_setup.h"
#include "ui/app/file_dialogs.h"
#include "ui/perform/mixer_window.h"
#include "ui/perform/program_select_window.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/name_text.h"

namespace quillon {

namespace {
namespace song_setup_texts {
const char* const kCaption = "Song Setup";
const char* const kSendAll = "Send All parameters";
const char* const kResetAll = "Reset All parameters";
const char* const kResetQuestion = "Reset the program, volume and pan of all 16 channels?";
const char* const kSave = "Save to file";
const char* const kLoad = "Load from file";
const char* const kSaveTitle = "Save Sequencer Setup";
const char* const kLoadTitle = "Load Sequencer Setup";
const char* const kFilter = "01w Sequencer Setup (*.1sn)|*.1sn|";
const char* const kSuffix = "1sn";
const char* const kNotSaved = "The sequencer setup could not be written to ";
const char* const kNotLoaded = "The sequencer setup could not be read from ";
const char* const kNoValues = "No sequencer setup values found in ";
} // namespace song_setup_texts
// The current channel's program label gets this style and all others get kOtherChannel. showSetup
// applies both again after every change.
const char* const kCurrentChannel = "background: #5ee37a; color: black;";
const char* const kOtherChannel = "background: #62d6e8; color: black;";
} // namespace

SongSetupWindow::SongSetupWindow(SessionEvents& events, QWidget* parent)
    : QDialog(parent), m_events(events), m_session(events.session()) {
    setObjectName(QStringLiteral("songSetup"));
    setWindowTitle(QString::fromLatin1(song_setup_texts::kCaption));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    // Each channel gets one grid row: its number, its program label, a volume control and a pan
    // control.
    for (int ch = 0; ch < kSongChannels; ++ch) {
        const auto k = static_cast<std::size_t>(ch);
        auto* number = new QLabel(QString::number(ch + 1), this);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // This shared setup returns the label, so the program label can be created and set up in
        // one expression.
        const auto makeLabel = [](QLabel* label, const QString& name, int width) {
            label->setObjectName(name);
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Sunken);
            label->setMinimumWidth(width);
            label->setCursor(Qt::PointingHandCursor);
            return label;
        };
        m_programs[k] = makeLabel(new QLabel(this), QStringLiteral("SeqIns(%1)").arg(ch), 170);
        // A QLabel has no click signal, so clicks on the program label are caught in eventFilter.
        m_programs[k]->installEventFilter(this);
        m_volumes[k] = new ValueControl(this);
        m_pans[k] = new ValueControl(this);
        // The volume and pan controls go through the same label setup, since their pointers are
        // also handed out as QLabel.
        makeLabel(m_volumes[k], QStringLiteral("SeqVol(%1)").arg(ch), 40);
        makeLabel(m_pans[k], QStringLiteral("SeqPan(%1)").arg(ch), 40);
        SongSetupControls& song = m_session.songSetup();
        // Each control reads its value from the song setup's stored volumes, shows it within 0 to
        // 127, and writes changes through setVolume for its own channel.
        m_volumes[k]->bind({QStringLiteral("Channel %1 Volume").arg(ch + 1), 0, 127,
                            [&song, k] { return static_cast<int>(song.setup().volumes[k]); },
                            [](int v) { return QString::number(v); },
                            [&song, ch](int v) { song.setVolume(ch, v); }});
        // Pan uses the same range as volume, but its value is shown as the text panText makes.
        m_pans[k]->bind({QStringLiteral("Channel %1 Pan").arg(ch + 1), 0, 127,
                         [&song, k] { return static_cast<int>(song.setup().pans[k]); },
                         [](int v) { return QString::fromStdString(panText(v)); },
                         [&song, ch](int v) { song.setPan(ch, v); }});
        // A click opens the mixer on the channel.
        for (const bool pan : {false, true})
            connect(pan ? m_pans[k] : m_volumes[k], &ValueControl::clicked, this, [this, ch, pan] {
                // The channel is made current before the mixer opens, so the mixer opens on this
                // channel.
                m_session.songSetup().setCurrentChannel(ch);
                openMixer(pan);
            });
        m_volumes[k]->setAlignment(Qt::AlignCenter);
        m_pans[k]->setAlignment(Qt::AlignCenter);
        grid->addWidget(number, ch, 0);
        grid->addWidget(m_programs[k], ch, 1);
        grid->addWidget(m_volumes[k], ch, 2);
        grid->addWidget(m_pans[k], ch, 3);
    }
    auto* buttons = new QVBoxLayout;
    // These object names are the keys button() looks up by, both in the connects below and for
    // callers.
    const std::pair<const char*, const char*> commands[] = {{"SnallC", song_setup_texts::kSendAll},
                                                            {"ResetC", song_setup_texts::kResetAll},
                                                            {"SaveC", song_setup_texts::kSave},
                                                            {"loadC", song_setup_texts::kLoad}};
    for (const auto& [name, caption] : commands) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // With auto-default off, pressing Enter in the dialog does not run one of these commands.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    connect(button("SnallC"), &QPushButton::clicked, this, [this] { m_session.songSetup().sendAll(); });
    connect(button("ResetC"), &QPushButton::clicked, this, [this] {
        // Resetting all 16 channels happens only after the user confirms.
        if (confirm(this, QString::fromLatin1(song_setup_texts::kResetQuestion)))
            m_session.songSetup().resetAll();
    });
    connect(button("SaveC"), &QPushButton::clicked, this, &SongSetupWindow::saveToFile);
    connect(button("loadC"), &QPushButton::clicked, this, &SongSetupWindow::loadFromFile);
    // Any change to the song setup redraws all 16 rows at once.
    connect(&events, &SessionEvents::songSetupWasChanged, this, &SongSetupWindow::showSetup);
    // Bank names can change under the labels (a received bank, a loaded file).
    connect(&events, &SessionEvents::banksReplaced, this, &SongSetupWindow::showSetup);
    // The first fill happens here, so the rows show the stored setup before any change signal
    // arrives.
    showSetup();
}

QPushButton* SongSetupWindow::button(const char* objectName) {
    // The button is found by object name among this dialog's children. A name that is not in the
    // list gives null.
    return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

MixerWindow* SongSetupWindow::mixer() {
    // The mixer is created on first use as a child of this dialog. QPointer turns null if the
    // window is destroyed, so the next call makes a new one.
    if (!m_mixer)
        m_mixer = new MixerWindow(m_events, this);
    return m_mixer;
}

ProgramSelectWindow* SongSetupWindow::programSelect() {
    // The program select window is created on first use in the same way as the mixer.
    if (!m_programSelect)
        m_programSelect = new ProgramSelectWindow(m_events, this);
    return m_programSelect;
}

// Every row is relabelled from the song setup: program name, current-channel colour, volume text
// and pan text.
void SongSetupWindow::showSetup() {
    const SongSetupControls& song = m_session.songSetup();
    for (int ch = 0; ch < kSongChannels; ++ch) {
        const auto k = static_cast<std::size_t>(ch);
        m_programs[k]->setText(nameToText(song.programLabel(ch)));
        m_programs[k]->setStyleSheet(
            QString::fromLatin1(ch == song.currentChannel() ? kCurrentChannel : kOtherChannel));
        m_volumes[k]->setText(QString::fromStdString(song.volumeText(ch)));
        m_pans[k]->setText(QString::fromStdString(song.panText(ch)));
    }
}

void SongSetupWindow::openMixer(bool pan) {
    MixerWindow* window = mixer();
    // The mixer shows pan when the pan control was clicked, and level when the volume control was
    // clicked.
    window->setShows(pan ? MixerWindow::Shows::Pan : MixerWindow::Shows::Level);
    window->show();
    window->raise();
}

void SongSetupWindow::saveToFile() {
    const QString path = askSaveFileName(this, m_session, QString::fromLatin1(song_setup_texts::kSaveTitle),
                                         QString(), qtFileFilter(song_setup_texts::kFilter),
                                         QString::fromLatin1(song_setup_texts::kSuffix));
    // An empty path means the file dialog was cancelled, so nothing is written.
    if (path.isEmpty())
        return;
    if (!m_session.songSetup().save(path.toStdString()))
        messageBox(this, QString::fromLatin1(song_setup_texts::kNotSaved) + path);
}

void SongSetupWindow::loadFromFile() {
    const QString path = askOpenFileName(this, m_session, QString::fromLatin1(song_setup_texts::kLoadTitle),
                                         qtFileFilter(song_setup_texts::kFilter));
    if (path.isEmpty())
        return;
    const auto taken = m_session.songSetup().load(path.toStdString());
    // An empty result means the file could not be read. A count of zero means it was read but gave
    // no values. Any other count shows no message.
    if (!taken)
        messageBox(this, QString::fromLatin1(song_setup_texts::kNotLoaded) + path);
    else if (*taken == 0)
        messageBox(this, QString::fromLatin1(song_setup_texts::kNoValues) + path);
}

void SongSetupWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Each time this dialog becomes the active window, the song setup's enter() runs again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_session.songSetup().enter();
}

void SongSetupWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Hiding the song setup also hides its mixer. The program select window stays as it is.
    if (m_mixer)
        m_mixer->hide();
}

bool SongSetupWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release counts as a click. Presses and other buttons pass through.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int ch = 0; ch < kSongChannels; ++ch) {
            const auto k = static_cast<std::size_t>(ch);
            if (watched == m_programs[k]) {
                m_session.songSetup().setCurrentChannel(ch);
                ProgramSelectWindow* window = programSelect();
                // show() raises no show event for a window that is already visible. The explicit
                // refresh() covers that case, so the lists follow the newly chosen channel.
                window->show();
                window->refresh();
                window->raise();
                window->activateWindow();
                // Returning true consumes the click, so the label handles it no further.
                return true;
            }
        }
    }
    // Other objects and event types are handled by the base class.
    return QDialog::eventFilter(watched, event);
}

} // namespace quillon
