#include "ui/editors/combi_editor.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QShortcut>
#include <QVBoxLayout>

#include "midi/catalogue.h"
#include "session/item_summary.h"
#include "ui/app/file_dialogs.h"
#include "ui/editors/zones_window.h"
#include "ui/widgets/popup_slider.h"

namespace quillon {

namespace {
const char* const kSwitchNames[4] = {"P", "C", "D", "A"};
// The switch byte's bit of each button: P 0, C 3, D 1, A 2.
constexpr int kSwitchBit[4] = {0, 3, 1, 2};
const char* const kModes[3] = {"ON", "OFF", "EXT"};

int modeCode(TimbreMode m) {
    return m == TimbreMode::On ? 0 : m == TimbreMode::Off ? 1 : 2;
}
int signedFrom(Byte b) {
    return b > 50 ? b - 256 : b;
}
} // namespace

CombiEditor::CombiEditor(SessionEvents& events, QWidget* parent)
    : QDialog(parent), m_events(events), m_session(events.session()), m_velocities(new ZonesView(true, this)),
      m_keys(new ZonesView(false, this)), m_name(new QLineEdit(this)), m_bankLabel(new QLabel(this)),
      m_slider(new PopupSlider(this)) {
    setObjectName(QStringLiteral("Combi"));
    setWindowTitle(QStringLiteral("Combination Edit"));
    auto* layout = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    m_bankLabel->setObjectName(QStringLiteral("BnkLab"));
    m_bankLabel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    m_name->setObjectName(QStringLiteral("scnam"));
    m_name->setToolTip(QStringLiteral("CombinationName"));
    m_name->setMaxLength(10);
    auto* write = new QPushButton(QStringLiteral("Write"), this);
    write->setObjectName(QStringLiteral("WriComC"));
    write->setToolTip(QStringLiteral("Write Combination to 01W"));
    connect(write, &QPushButton::clicked, this, &CombiEditor::writeRequested);
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_session.setNameBox(t.toStdString()); });
    header->addWidget(m_bankLabel);
    header->addWidget(m_name);
    header->addWidget(write);
    header->addStretch();
    const char* fxCaptions[3] = {"FX 1", "FX 2", "Routing"};
    for (int i = 0; i < 3; ++i) {
        header->addWidget(new QLabel(QString::fromLatin1(fxCaptions[i]), this));
        m_fx[static_cast<std::size_t>(i)] = new QLabel(this);
        m_fx[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("FXLab(%1)").arg(i));
        m_fx[static_cast<std::size_t>(i)]->setCursor(Qt::PointingHandCursor);
        m_fx[static_cast<std::size_t>(i)]->installEventFilter(this);
        header->addWidget(m_fx[static_cast<std::size_t>(i)]);
    }
    layout->addLayout(header);

    auto* grid = new QGridLayout;
    const char* headings[] = {"",       "Programs", "Mode", "Channel", "P",         "C", "D",      "A",
                              "Volume", "",         "Pan",  "",        "Transpose", "",  "Detune", ""};
    for (int c = 0; c < 16; ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(headings[c]), this), 0, c);
    auto slider = [this](int min, int max) {
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setRange(min, max);
        s->setMinimumWidth(90);
        return s;
    };
    for (int t = 0; t < 8; ++t) {
        Row& r = m_rows[static_cast<std::size_t>(t)];
        const int line = t + 1;
        grid->addWidget(new QLabel(QString::number(t + 1), this), line, 0);
        r.program = new QPushButton(this);
        r.program->setObjectName(QStringLiteral("InsNam(%1)").arg(t));
        r.program->setToolTip(QStringLiteral("Inst %1 sound").arg(t + 1));
        r.program->setMinimumWidth(170);
        r.mode = new QPushButton(this);
        r.mode->setObjectName(QStringLiteral("mods(%1)").arg(t));
        r.mode->setToolTip(QStringLiteral("Mode Switch OFF/ON/EXTERNAL"));
        r.channel = new QPushButton(this);
        r.channel->setObjectName(QStringLiteral("InsCh(%1)").arg(t));
        r.channel->setToolTip(QStringLiteral("Midi channel (%1) - Click to increment").arg(t + 1));
        r.channel->installEventFilter(this);
        for (QPushButton* b : {r.program, r.mode, r.channel})
            b->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(r.program, line, 1);
        grid->addWidget(r.mode, line, 2);
        grid->addWidget(r.channel, line, 3);
        for (int k = 0; k < 4; ++k) {
            auto* b = new QPushButton(QString::fromLatin1(kSwitchNames[k]), this);
            b->setCheckable(true);
            b->setFixedWidth(28);
            r.switches[static_cast<std::size_t>(k)] = b;
            grid->addWidget(b, line, 4 + k);
            connect(b, &QPushButton::clicked, this, [this, t] {
                int byte = 0;
                for (int s = 0; s < 4; ++s)
                    if (m_rows[static_cast<std::size_t>(t)]
                            .switches[static_cast<std::size_t>(s)]
                            ->isChecked())
                        byte |= 1 << kSwitchBit[s];
                edit(t, TimbreField::Switches, byte);
            });
        }
        r.volume = slider(0, 127);
        r.pan = slider(0, 15);
        r.transpose = slider(-24, 24);
        r.detune = slider(-50, 50);
        r.volumeText = new QLabel(this);
        r.panText = new QLabel(this);
        r.transposeText = new QLabel(this);
        r.detuneText = new QLabel(this);
        const std::pair<QSlider*, QLabel*> columns[] = {{r.volume, r.volumeText},
                                                        {r.pan, r.panText},
                                                        {r.transpose, r.transposeText},
                                                        {r.detune, r.detuneText}};
        for (int c = 0; c < 4; ++c) {
            grid->addWidget(columns[c].first, line, 8 + 2 * c);
            grid->addWidget(columns[c].second, line, 9 + 2 * c);
            columns[c].second->setMinimumWidth(34);
        }
        connect(r.volume, &QSlider::valueChanged, this,
                [this, t](int v) { edit(t, TimbreField::Volume, v); });
        connect(r.pan, &QSlider::valueChanged, this, [this, t](int v) { edit(t, TimbreField::Pan, v); });
        connect(r.transpose, &QSlider::valueChanged, this,
                [this, t](int v) { edit(t, TimbreField::Transpose, v); });
        connect(r.detune, &QSlider::valueChanged, this,
                [this, t](int v) { edit(t, TimbreField::Detune, v); });
        connect(r.mode, &QPushButton::clicked, this, [this, t] {
            const Byte b = timbreByte(m_session.model().currentCombi, t, TimbreField::ModeChannel);
            const int next = (modeCode(timbreMode(b)) + 1) % 3;
            edit(t, TimbreField::ModeChannel, next * 16 + timbreChannel(b));
        });
        connect(r.channel, &QPushButton::clicked, this, [this, t] {
            const CombiRecord& c = m_session.model().currentCombi;
            const int from = timbreChannel(timbreByte(c, t == 0 ? 0 : t - 1, TimbreField::ModeChannel));
            if (from >= 15)
                return;
            const Byte b = timbreByte(c, t, TimbreField::ModeChannel);
            edit(t, TimbreField::ModeChannel, modeCode(timbreMode(b)) * 16 + from + 1);
        });
        connect(r.program, &QPushButton::clicked, this, [this, t] {
            select(t);
            const CombiRecord& c = m_session.model().currentCombi;
            const bool ext = timbreMode(timbreByte(c, t, TimbreField::ModeChannel)) == TimbreMode::Ext;
            auto* label = m_rows[static_cast<std::size_t>(t)].volumeText; // the slider opens beside the row
            m_slider->open(label, 0, ext ? 127 : 199, timbreByte(c, t, TimbreField::Program),
                           [this, t](int v) { edit(t, TimbreField::Program, v); });
        });
    }
    layout->addLayout(grid);
    auto* zones = new QHBoxLayout;
    auto* velBox = new QGroupBox(QStringLiteral("Velocity Zones"), this);
    (new QVBoxLayout(velBox))->addWidget(m_velocities);
    auto* keyBox = new QGroupBox(QStringLiteral("Keyboard Zones"), this);
    (new QVBoxLayout(keyBox))->addWidget(m_keys);
    zones->addWidget(velBox);
    zones->addWidget(keyBox);
    layout->addLayout(zones);
    // Zones from notes played on the keyboard controller.
    auto* zoneButtons = new QHBoxLayout;
    auto* byVelocity = new QPushButton(QStringLiteral("Velocity zone from the keyboard"), this);
    byVelocity->setObjectName(QStringLiteral("SSCommand1"));
    byVelocity->setToolTip(QStringLiteral("Set Velocity Zones using Keyboard Controller"));
    auto* byKey = new QPushButton(QStringLiteral("Key zone from the keyboard"), this);
    byKey->setObjectName(QStringLiteral("SSCommand2"));
    byKey->setToolTip(QStringLiteral("Set Keyboard Zones using Keyboard Controller"));
    zoneButtons->addWidget(byVelocity);
    zoneButtons->addWidget(byKey);
    zoneButtons->addStretch();
    layout->addLayout(zoneButtons);
    for (auto [button, kind] :
         {std::pair{byVelocity, ZoneCapture::Kind::Velocity}, std::pair{byKey, ZoneCapture::Kind::Key}})
        connect(button, &QPushButton::clicked, this, [this, kind] {
            ZonesWindow zonesWindow(m_events, kind, this);
            zonesWindow.selectTimbre(m_current);
            zonesWindow.exec();
        });
    for (ZonesView* z : {m_velocities, m_keys}) {
        const bool velocity = z == m_velocities;
        connect(z, &ZonesView::rowPicked, this, &CombiEditor::select);
        connect(z, &ZonesView::bottomMoved, this, [this, velocity](int t, int v) {
            edit(t, velocity ? TimbreField::VelocityBottom : TimbreField::KeyBottom, v);
        });
        connect(z, &ZonesView::topMoved, this, [this, velocity](int t, int v) {
            edit(t, velocity ? TimbreField::VelocityTop : TimbreField::KeyTop, v);
        });
    }
    connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this,
            [this] { m_session.undoCombiEdit(); });
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Z")), this), &QShortcut::activated, this,
            [this] { m_session.redoCombiEdit(); });
    connect(&m_events, &SessionEvents::combiWasEdited, this, &CombiEditor::refresh);
    connect(&m_events, &SessionEvents::combiBufferReceived, this, &CombiEditor::refresh);
    refresh();
}

void CombiEditor::edit(int timbre, TimbreField field, int stored) {
    if (m_session.suppressEvents)
        return;
    select(timbre);
    m_session.editTimbreField(timbre, field, stored);
}

void CombiEditor::select(int timbre) {
    m_current = std::clamp(timbre, 0, 7);
    for (int t = 0; t < 8; ++t)
        m_rows[static_cast<std::size_t>(t)].program->setStyleSheet(
            t == m_current ? QStringLiteral("color: #1f8a2a; font-weight: bold;")
                           : QStringLiteral("color: #1b7f95;"));
}

void CombiEditor::refresh() {
    const DataModel& m = m_session.model();
    const CombiRecord& c = m.currentCombi;
    const NameTables& tables = m_session.tables();
    const EventsSuppressed quiet(m_session.suppressEvents); // filling the controls sends nothing
    setWindowTitle(QStringLiteral("Combination [ ") + QString::fromStdString(m_session.bankLabel()) +
                   QStringLiteral(" ] - ") + QString::fromStdString(recordName(c)));
    m_bankLabel->setText(QString::fromStdString(m_session.bankLabel()));
    if (!m_name->hasFocus())
        m_name->setText(QString::fromStdString(recordName(c)).trimmed());
    std::array<std::pair<int, int>, 8> velocities{}, keys{};
    for (int t = 0; t < 8; ++t) {
        Row& r = m_rows[static_cast<std::size_t>(t)];
        const TimbreSummary s = timbreSummary(c, t, m.programs, m.combiBank, tables);
        const Byte modeChannel = timbreByte(c, t, TimbreField::ModeChannel);
        r.program->setText(QString::fromStdString(s.program));
        r.mode->setText(QString::fromLatin1(kModes[modeCode(timbreMode(modeChannel))]));
        r.channel->setText(QString::number(timbreChannel(modeChannel) + 1));
        const Byte switches = timbreByte(c, t, TimbreField::Switches);
        for (int k = 0; k < 4; ++k)
            r.switches[static_cast<std::size_t>(k)]->setChecked((switches >> kSwitchBit[k]) & 1);
        r.volume->setValue(timbreByte(c, t, TimbreField::Volume));
        r.pan->setValue(std::min<int>(timbreByte(c, t, TimbreField::Pan), 15));
        r.transpose->setValue(signedFrom(timbreByte(c, t, TimbreField::Transpose)));
        r.detune->setValue(signedFrom(timbreByte(c, t, TimbreField::Detune)));
        r.volumeText->setText(QString::number(s.volume));
        r.panText->setText(QString::fromStdString(s.pan));
        r.transposeText->setText(QString::number(r.transpose->value()));
        r.detuneText->setText(QString::number(r.detune->value()));
        velocities[static_cast<std::size_t>(t)] = {timbreByte(c, t, TimbreField::VelocityBottom),
                                                   timbreByte(c, t, TimbreField::VelocityTop)};
        keys[static_cast<std::size_t>(t)] = {timbreByte(c, t, TimbreField::KeyBottom),
                                             timbreByte(c, t, TimbreField::KeyTop)};
    }
    m_velocities->setZones(velocities);
    m_keys->setZones(keys);
    EffectsBlock fx;
    std::copy_n(c.begin() + kCombiEffectsOffset, kEffectsSize, fx.begin());
    const auto summary = effectSummary(fx, tables);
    for (std::size_t i = 0; i < 3; ++i)
        m_fx[i]->setText(QString::fromStdString(summary[i]));
    select(m_current);
}

void CombiEditor::Combi_Activate() {
    m_session.SendModeChange(instrument_mode::kCombiEdit);
    refresh();
    m_session.editorStale = false;
}

QMenu* CombiEditor::buildContextMenu() {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const DataModel& m = m_session.model();
    const QString name = QString::fromStdString(recordName(m.currentCombi));
    connect(menu->addAction(QStringLiteral("&Write")), &QAction::triggered, this,
            &CombiEditor::writeRequested);
    connect(menu->addAction(QStringLiteral("&New")), &QAction::triggered, this,
            [this] { m_session.newItem(); });
    connect(menu->addAction(QStringLiteral("&Save ") + name), &QAction::triggered, this,
            [this] { Save_Single_Item(this, m_session); });
    connect(menu->addAction(QStringLiteral("&Load  Combination")), &QAction::triggered, this,
            [this] { Load_Single_Item(this, m_session); });
    connect(menu->addAction(QStringLiteral("&Copy ") + name), &QAction::triggered, this,
            [this] { m_session.model().combiClipboard = m_session.model().currentCombi; });
    QAction* paste = menu->addAction(
        QStringLiteral("&Paste ") +
        (m.combiClipboard ? QString::fromStdString(recordName(*m.combiClipboard)) : QString()));
    paste->setEnabled(m.combiClipboard.has_value());
    connect(paste, &QAction::triggered, this, [this] { m_session.paste(); });
    menu->addSeparator();
    QAction* undo = menu->addAction(QStringLiteral("&Undo"));
    undo->setEnabled(m_session.canUndoCombiEdit());
    connect(undo, &QAction::triggered, this, [this] { m_session.undoCombiEdit(); });
    QAction* redo = menu->addAction(QStringLiteral("&Redo"));
    redo->setEnabled(m_session.canRedoCombiEdit());
    connect(redo, &QAction::triggered, this, [this] { m_session.redoCombiEdit(); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("&Receive Current Combi")), &QAction::triggered, this,
            [this] { m_session.RequestCurrent(); });
    connect(menu->addAction(QStringLiteral("&Transmit ") + name), &QAction::triggered, this,
            [this] { m_session.SendCurrent(); });
    connect(menu->addAction(QStringLiteral("&Exit")), &QAction::triggered, this, &QWidget::hide);
    return menu;
}

void CombiEditor::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Combi_Activate();
}

void CombiEditor::contextMenuEvent(QContextMenuEvent* event) {
    buildContextMenu()->popup(event->globalPos());
}

bool CombiEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (QLabel* l : m_fx)
            if (watched == l) {
                emit effectsRequested();
                return true;
            }
        // The right button on a channel sets it to the global channel.
        auto* mouse = static_cast<QMouseEvent*>(event);
        for (int t = 0; t < 8; ++t)
            if (watched == m_rows[static_cast<std::size_t>(t)].channel &&
                mouse->button() == Qt::RightButton) {
                const Byte b = timbreByte(m_session.model().currentCombi, t, TimbreField::ModeChannel);
                edit(t, TimbreField::ModeChannel,
                     modeCode(timbreMode(b)) * 16 + m_session.model().globalChannel);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quillon
