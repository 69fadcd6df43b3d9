// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/drums/drum_calibration_window.h"

#include <algorithm>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "session/session.h"

namespace quillon {

namespace {
namespace drum_calibration_texts {
// Window caption and tooltip texts. The tooltips go on each pad column's name, velocity and note
// controls and on the channel list.
const char* const kCaption = "Drum Calibration";
const char* const kNameTip = "Name of Drum Sound";
const char* const kVelocityTip = "Note Velocity Value";
const char* const kNoteTip = "Note Number";
const char* const kChannelTip = "Transmitting channel";
} // namespace drum_calibration_texts

// Preferred height of the note and channel lists. placeList lowers it to the window's height when
// the window is shorter, so a list never reaches past the window's edge.
constexpr int kListHeight = 200;
} // namespace

// A pad's channel or note as a value control; a click opens the pad's list as before.
ValueControl* DrumCalibrationWindow::padValue(std::size_t pad, const QString& name, int maximum,
                                              std::string (*text)(int), int (*field)(const DrumPad&),
                                              std::function<void(int)> apply) {
    // The getter reads the pad from m_drums each time it is called, so the control shows the table
    // as it is now and not as it was when bound. The text function turns a value into its display
    // string, and apply writes a chosen value back. The range runs from 0 to maximum: 15 for a
    // channel, 127 for a note.
    auto* control = new ValueControl(this);
    control->setFrameShape(QFrame::Panel);
    control->setFrameShadow(QFrame::Sunken);
    control->setAlignment(Qt::AlignCenter);
    control->setMinimumWidth(36);
    control->bind({name, 0, maximum, [this, pad, field] { return field(m_drums.pads()[pad]); },
                   [text](int v) { return QString::fromStdString(text(v)); }, std::move(apply)});
    return control;
}

// Builds one column of seven controls per pad, then the status row, then the two hidden lists. It
// registers as an observer before the first refresh, so every later pad change reaches this window
// through padsChanged.
DrumCalibrationWindow::DrumCalibrationWindow(Session& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_drums(session.drumKits()), m_status(new QLabel(this)),
      m_keyName(new QLabel(this)), m_noteList(new QListWidget(this)), m_channelList(new QListWidget(this)) {
    setObjectName(QStringLiteral("DrmCal"));
    setWindowTitle(QString::fromLatin1(drum_calibration_texts::kCaption));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    for (std::size_t p = 0; p < kPadCount; ++p) {
        const int c = static_cast<int>(p);
        PadColumn& col = m_columns[p];
        col.number = new QLabel(QString::number(c + 1), this);
        col.number->setAlignment(Qt::AlignCenter);
        // Only the first nine pads get a computer-key tooltip, numbered 1 to 9.
        if (p < 9)
            col.number->setToolTip(QStringLiteral("Computer Key <%1>").arg(c + 1));
        col.channel = padValue(
            p, QStringLiteral("Pad %1 Channel").arg(c + 1), 15, [](int v) { return padChannelText(v); },
            [](const DrumPad& pad) { return pad.channel; },
            [this, p](int v) { m_drums.choosePadChannel(p, v); });
        col.channel->setObjectName(QStringLiteral("LabCH(%1)").arg(c));
        col.name = new QLineEdit(this);
        col.name->setObjectName(QStringLiteral("NoteName(%1)").arg(c));
        col.name->setToolTip(QString::fromLatin1(drum_calibration_texts::kNameTip));
        // At most 16 characters. The edit handler stores the name as Latin-1, and
        // QString::toLatin1 replaces any character outside that set.
        col.name->setMaxLength(16);
        col.name->setFixedWidth(48);
        col.velocity = new QLabel(this);
        col.velocity->setObjectName(QStringLiteral("Nval(%1)").arg(c));
        col.velocity->setToolTip(QString::fromLatin1(drum_calibration_texts::kVelocityTip));
        col.velocity->setAlignment(Qt::AlignCenter);
        col.velocity->setFrameShape(QFrame::Panel);
        col.velocity->setFrameShadow(QFrame::Sunken);
        col.meter = new QProgressBar(this);
        col.meter->setObjectName(QStringLiteral("um(%1)").arg(c));
        col.meter->setOrientation(Qt::Vertical);
        // The same 0 to 127 range as the strike velocity that padStruck puts on the meter.
        col.meter->setRange(0, 127);
        col.meter->setTextVisible(false);
        col.meter->setMinimumHeight(140);
        // The window filters the meter's events so that a press on any meter clears all of them.
        col.meter->installEventFilter(this);
        col.note = new QLineEdit(this);
        col.note->setObjectName(QStringLiteral("NoteNo(%1)").arg(c));
        col.note->setToolTip(QString::fromLatin1(drum_calibration_texts::kNoteTip));
        col.note->setFixedWidth(48);
        // The validator still lets partly typed text through. The textEdited handler parses each
        // edit with padNoteFromText and drops any text the parser rejects.
        col.note->setValidator(new QIntValidator(0, 127, col.note));
        // With no context menu, a right press reaches eventFilter, which opens the note list for
        // this pad instead.
        col.note->setContextMenuPolicy(Qt::NoContextMenu);
        col.note->installEventFilter(this);
        col.noteName = padValue(
            p, QStringLiteral("Pad %1 Note").arg(c + 1), 127, [](int v) { return noteName(v); },
            [](const DrumPad& pad) { return pad.note; },
            [this, p](int v) { m_drums.setPadNote(p, v, false); });
        col.noteName->setObjectName(QStringLiteral("LabK(%1)").arg(c));
        grid->addWidget(col.number, 0, c);
        grid->addWidget(col.channel, 1, c);
        grid->addWidget(col.name, 2, c);
        grid->addWidget(col.velocity, 3, c);
        grid->addWidget(col.meter, 4, c, Qt::AlignHCenter);
        grid->addWidget(col.note, 5, c);
        grid->addWidget(col.noteName, 6, c);
        // A click on a channel or note-name control opens the matching list beside it.
        connect(col.channel, &ValueControl::clicked, this, [this, p] { openChannelList(p); });
        connect(col.noteName, &ValueControl::clicked, this, [this, p] { openNoteList(p); });
        connect(col.name, &QLineEdit::textEdited, this,
                [this, p](const QString& t) { m_drums.setPadName(p, t.toLatin1().toStdString()); });
        // When the parsed note's decimal form differs from the typed text, the box is rewritten to
        // that number before the note is stored. For example, text the parser reads as 64 but that
        // is not exactly "64" becomes "64".
        connect(col.note, &QLineEdit::textEdited, this, [this, p](const QString& t) {
            const auto note = padNoteFromText(t.toStdString());
            if (!note)
                return;
            if (QString::number(*note) != t)
                m_columns[p].note->setText(QString::number(*note));
            m_drums.setPadNote(p, *note, false); // typed notes are not played
        });
    }
    layout->addLayout(grid);
    auto* bottom = new QHBoxLayout;
    m_status->setObjectName(QStringLiteral("sspan"));
    m_status->setFrameShape(QFrame::Panel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_keyName->setObjectName(QStringLiteral("SSKey"));
    m_keyName->setFrameShape(QFrame::Panel);
    m_keyName->setFrameShadow(QFrame::Sunken);
    m_keyName->setMinimumWidth(60);
    m_keyName->setAlignment(Qt::AlignCenter);
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_keyName);
    layout->addLayout(bottom);

    m_noteList->setObjectName(QStringLiteral("keylist"));
    // 128 entries in note order, so row n is note n. Both the click handler (row to note) and
    // openNoteList (note to row) rely on this.
    for (int n = 0; n < 128; ++n)
        m_noteList->addItem(QString::fromStdString(noteName(n)));
    m_channelList->setObjectName(QStringLiteral("DRchan"));
    m_channelList->setToolTip(QString::fromLatin1(drum_calibration_texts::kChannelTip));
    // Rows follow the order of padChannelChoices. The row index is used directly as the channel
    // value in both directions.
    for (const std::string& c : padChannelChoices())
        m_channelList->addItem(QString::fromStdString(c));
    // Both lists start hidden. The filter closes a list as soon as it loses focus.
    for (QListWidget* list : {m_noteList, m_channelList}) {
        list->setFixedSize(80, kListHeight);
        list->hide();
        list->installEventFilter(this);
    }
    // A picked note ends any learning in progress first, so it is not treated as a pad still
    // waiting for a strike. It then stores the row as the note, using setPadNote's default for the
    // last argument, which typed notes override with false.
    connect(m_noteList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_noteList->hide();
        m_drums.setLearningPad(std::nullopt);
        m_drums.setPadNote(m_listPad, m_noteList->row(item));
    });
    connect(m_channelList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_channelList->hide();
        m_drums.choosePadChannel(m_listPad, m_channelList->row(item));
    });
    m_drums.addObserver(this);
    refresh();
}

// Calibration and learning are state of the shared DrumKits, so both are switched off before the
// window leaves the observer list.
DrumCalibrationWindow::~DrumCalibrationWindow() {
    m_drums.setCalibrating(false);
    m_drums.setLearningPad(std::nullopt);
    m_drums.removeObserver(this);
}

// refresh here picks up pad changes made while the window was hidden.
void DrumCalibrationWindow::showEvent(QShowEvent* event) {
    // The window listens to the keyboard controller for as long as it is open.
    m_drums.setCalibrating(true);
    refresh();
    QDialog::showEvent(event);
}

// Each hide ends listening and learning, closes both lists and saves the pad table, in that order.
void DrumCalibrationWindow::hideEvent(QHideEvent* event) {
    m_drums.setCalibrating(false);
    m_drums.setLearningPad(std::nullopt);
    m_noteList->hide();
    m_channelList->hide();
    m_drums.savePads();
    QDialog::hideEvent(event);
}

// m_filling marks the span in which controls are filled from the table.
void DrumCalibrationWindow::refresh() {
    m_filling = true;
    const DrumPadTable& pads = m_drums.pads();
    for (std::size_t p = 0; p < kPadCount; ++p) {
        PadColumn& col = m_columns[p];
        col.channel->setText(QString::fromStdString(padChannelText(pads[p].channel)));
        // A box the user is typing in keeps its text. This avoids a loop: the edit triggers
        // padsChanged, which calls refresh, which would reset the text and the cursor.
        if (!col.name->hasFocus())
            col.name->setText(QString::fromLatin1(pads[p].name.c_str()));
        if (!col.note->hasFocus())
            col.note->setText(QString::number(pads[p].note));
        col.noteName->setText(QString::fromStdString(noteName(pads[p].note)));
    }
    if (m_noteList->isVisible() && !m_drums.learningPad())
        m_noteList->hide(); // a strike taught the pad
    m_filling = false;
}

// Worked example: the window is 300 high, the list 200, and the label's top is at 120 with a
// bottom at 150. Then 150 + 200 > 300, so y = 120 - 200 = -80, which is clamped to 0.
void DrumCalibrationWindow::placeList(QListWidget* list, QWidget* at) {
    // Under the label where there is room, above it otherwise: the list is a child of the window and
    // would be cut off at its edge.
    list->setFixedHeight(std::min(kListHeight, height()));
    const QPoint top = mapFromGlobal(at->mapToGlobal(QPoint(0, 0)));
    int y = top.y() + at->height();
    if (y + list->height() > height())
        y = top.y() - list->height();
    // The list's height is at most the window's height, so the clamp bounds never cross. In a
    // window shorter than 200 the range is just 0.
    y = std::clamp(y, 0, height() - list->height());
    // The max with 0 keeps the clamp valid when the window is narrower than the 80-wide list.
    const int x = std::clamp(top.x(), 0, std::max(0, width() - list->width()));
    list->move(x, y);
    list->show();
    list->raise();
    // The focus is needed: the FocusOut caught in eventFilter is what closes the list when the
    // user clicks elsewhere.
    list->setFocus();
}

// An out-of-range pad is clamped to the last one. Learning is switched on only after the list is
// shown, so the next strike teaches this pad.
void DrumCalibrationWindow::openNoteList(std::size_t pad) {
    m_listPad = std::min(pad, kPadCount - 1);
    m_channelList->hide();
    m_noteList->setCurrentRow(m_drums.pads()[m_listPad].note);
    placeList(m_noteList, m_columns[m_listPad].noteName);
    m_drums.setLearningPad(m_listPad);
}

// Opening the channel list cancels any note learning started from the note list.
void DrumCalibrationWindow::openChannelList(std::size_t pad) {
    m_listPad = std::min(pad, kPadCount - 1);
    m_noteList->hide();
    m_drums.setLearningPad(std::nullopt);
    m_channelList->setCurrentRow(m_drums.pads()[m_listPad].channel);
    placeList(m_channelList, m_columns[m_listPad].channel);
}

// The status always shows the strike. Every pad whose note matches gets the velocity, so pads
// sharing a note all light up, and a note on no pad moves no meter.
void DrumCalibrationWindow::padStruck(const PadStrike& strike) {
    m_status->setText(QString::fromStdString(padStrikeText(strike)));
    const DrumPadTable& pads = m_drums.pads();
    for (std::size_t p = 0; p < kPadCount; ++p)
        if (pads[p].note == strike.note) {
            m_columns[p].meter->setValue(strike.velocity);
            m_columns[p].velocity->setText(QString::number(strike.velocity));
        }
}

// Empties every meter and velocity label. A press on the window or on any meter triggers this.
void DrumCalibrationWindow::clearMeters() {
    for (PadColumn& col : m_columns) {
        col.meter->setValue(0);
        col.velocity->clear();
    }
}

void DrumCalibrationWindow::mousePressEvent(QMouseEvent* event) {
    clearMeters();
    QDialog::mousePressEvent(event);
}

// Each pad's meter and note box are compared with the watched object.
bool DrumCalibrationWindow::eventFilter(QObject* watched, QEvent* event) {
    for (std::size_t p = 0; p < kPadCount; ++p) {
        PadColumn& col = m_columns[p];
        if (watched == col.meter && event->type() == QEvent::MouseButtonPress)
            clearMeters();
        if (watched == col.note) {
            if (event->type() == QEvent::Enter)
                m_keyName->setText(col.noteName->text());
            if (event->type() == QEvent::MouseButtonPress &&
                static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                openNoteList(p);
                return true;
            }
        }
    }
    // A list that loses focus hides. Losing the note list also ends learning, so a later strike no
    // longer teaches the pad.
    if ((watched == m_noteList || watched == m_channelList) && event->type() == QEvent::FocusOut) {
        static_cast<QWidget*>(watched)->hide();
        if (watched == m_noteList)
            m_drums.setLearningPad(std::nullopt);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quillon
