// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/perform/mixer_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "perform/song_setup.h"
#include "ui/editors/value_label.h"

namespace quillon {

namespace {
namespace mixer_texts {
const char* const kLevel = "Level";
const char* const kPan = "Pan";
// The trailing space lets setShows append kVol or kPan, so the button reads "Reset Vol" in Level
// mode and "Reset Pan" in Pan mode.
const char* const kReset = "Reset ";
const char* const kVol = "Vol";
const char* const kResetBoth = "Reset Vol + Pan";
} // namespace mixer_texts
// Passed to every channel's ValueLabel together with that channel's index.
constexpr int kValueLabelGroup = 1;
} // namespace

// Builds one column per song channel (number, a 0-127 slider and a value label) beside a side
// column holding the mode list and both reset buttons, then enters Level mode, which fills every
// slider from the song setup.
MixerWindow::MixerWindow(SessionEvents& events, QWidget* parent)
    : QDialog(parent), m_session(events.session()), m_choice(new QListWidget(this)),
      m_reset(new QPushButton(this)),
      m_resetBoth(new QPushButton(QString::fromLatin1(mixer_texts::kResetBoth), this)) {
    setObjectName(QStringLiteral("Chn16"));
    setWindowTitle(QString::fromLatin1(mixer_texts::kLevel));
    m_choice->setObjectName(QStringLiteral("ParList"));
    m_choice->addItems({QString::fromLatin1(mixer_texts::kLevel), QString::fromLatin1(mixer_texts::kPan)});
    m_choice->setMaximumWidth(90);
    m_choice->setMaximumHeight(48);
    m_reset->setObjectName(QStringLiteral("ResetCom"));
    m_resetBoth->setObjectName(QStringLiteral("ResetAllCom"));

    auto* grid = new QGridLayout;
    for (int ch = 0; ch < kSongChannels; ++ch) {
        const auto k = static_cast<std::size_t>(ch);
        auto* number = new QLabel(QString::number(ch + 1), this);
        number->setAlignment(Qt::AlignCenter);
        auto* slider = new QSlider(Qt::Vertical, this);
        slider->setObjectName(QStringLiteral("Vs(%1)").arg(ch));
        slider->setRange(0, 127);
        slider->setMinimumHeight(160);
        auto* value = new ValueLabel(kValueLabelGroup, ch, this);
        value->setObjectName(QStringLiteral("ChnVal(%1)").arg(ch));
        value->setMinimumWidth(36);
        grid->addWidget(number, 0, ch);
        grid->addWidget(slider, 1, ch, Qt::AlignHCenter);
        grid->addWidget(value, 2, ch);
        m_sliders[k] = slider;
        m_values[k] = value;
        // Every slider change goes through sliderMoved, which ignores the changes that showValues
        // itself makes.
        connect(slider, &QSlider::valueChanged, this, [this, ch](int v) { sliderMoved(ch, v); });
        // Clicking a value label moves its slider to whatever steppedValue gives for the current
        // value within the slider's range; the resulting valueChanged then reaches sliderMoved
        // exactly as a drag would.
        connect(value, &ValueLabel::clicked, this, [slider] {
            slider->setValue(steppedValue(slider->value(), slider->minimum(), slider->maximum()));
        });
        // The text function reads m_shows on each call, so the label follows the current mode: a
        // plain number in Level mode and panText in Pan mode.
        bindToSlider(value, slider, QString(), [this](int v) {
            return m_shows == Shows::Level ? QString::number(v) : QString::fromStdString(panText(v));
        });
    }
    auto* side = new QVBoxLayout;
    side->addWidget(m_choice);
    side->addWidget(m_reset);
    side->addWidget(m_resetBoth);
    side->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addLayout(grid, 1);

    // Row 1 means Pan; any other row, including -1 when nothing is selected, means Level.
    connect(m_choice, &QListWidget::currentRowChanged, this,
            [this](int row) { setShows(row == 1 ? Shows::Pan : Shows::Level); });
    // Resets only the quantity now shown; Reset Vol + Pan below does both.
    connect(m_reset, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (m_shows == Shows::Level)
            m_session.songSetup().resetVolumes();
        else
            m_session.songSetup().resetPans();
        QApplication::restoreOverrideCursor();
    });
    connect(m_resetBoth, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_session.songSetup().resetVolumes();
        m_session.songSetup().resetPans();
        QApplication::restoreOverrideCursor();
    });
    // The window refreshes only while it is visible; a hidden window keeps its old slider
    // positions until showValues runs again, for example through setShows.
    connect(&events, &SessionEvents::songSetupWasChanged, this, [this] {
        if (isVisible())
            showValues();
    });
    // The list starts with no row selected, so this call selects row 0 without a signal and fills
    // the sliders.
    setShows(Shows::Level);
}

void MixerWindow::setShows(Shows shows) {
    m_shows = shows;
    const bool level = shows == Shows::Level;
    const QString caption = QString::fromLatin1(level ? mixer_texts::kLevel : mixer_texts::kPan);
    setWindowTitle(caption);
    // The row is set only when it differs, and with signals blocked, so setCurrentRow cannot
    // re-enter setShows through currentRowChanged.
    if (m_choice->currentRow() != (level ? 0 : 1)) {
        const QSignalBlocker quiet(m_choice);
        m_choice->setCurrentRow(level ? 0 : 1);
    }
    m_reset->setText(QString::fromLatin1(mixer_texts::kReset) +
                     QString::fromLatin1(level ? mixer_texts::kVol : mixer_texts::kPan));
    // Each label's name follows the mode, e.g. "Channel 3 Pan" for the third channel in Pan mode.
    for (int ch = 0; ch < kSongChannels; ++ch)
        m_values[static_cast<std::size_t>(ch)]->rename(
            QStringLiteral("Channel %1 %2").arg(ch + 1).arg(caption));
    showValues();
}

void MixerWindow::showValues() {
    // setValue emits valueChanged; while m_filling is set, sliderMoved returns at once, so
    // refilling never writes the shown values back to the setup.
    m_filling = true;
    const SongSetupControls& song = m_session.songSetup();
    for (int ch = 0; ch < kSongChannels; ++ch) {
        const auto k = static_cast<std::size_t>(ch);
        const bool level = m_shows == Shows::Level;
        m_sliders[k]->setValue(level ? song.setup().volumes[k] : song.setup().pans[k]);
        m_values[k]->setText(QString::fromStdString(level ? song.volumeText(ch) : song.panText(ch)));
    }
    m_filling = false;
}

// Writes the moved slider's value into the volume or pan of its channel, according to the current
// mode.
void MixerWindow::sliderMoved(int channel, int value) {
    if (m_filling)
        return;
    if (m_shows == Shows::Level)
        m_session.songSetup().setVolume(channel, value);
    else
        m_session.songSetup().setPan(channel, value);
    // The label text comes from the setup after the change, so it shows the setup's own text for
    // the stored value rather than the raw slider number.
    const auto k = static_cast<std::size_t>(channel);
    m_values[k]->setText(QString::fromStdString(m_shows == Shows::Level
                                                    ? m_session.songSetup().volumeText(channel)
                                                    : m_session.songSetup().panText(channel)));
}

} // namespace quillon
