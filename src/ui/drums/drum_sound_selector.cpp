// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/drums/drum_sound_selector.h"

#include <QVBoxLayout>

#include "session/session.h"
#include "ui/widgets/column_list.h"

namespace quillon {

DrumSoundSelector::DrumSoundSelector(Session& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_list(new QListWidget(this)), m_play(new QPushButton(this)) {
    setObjectName(QStringLiteral("DrumSel"));
    m_list->setObjectName(QStringLiteral("DrumList"));
    m_list->setResizeMode(QListView::Adjust);
    m_play->setObjectName(QStringLiteral("DrumPlay"));
    m_play->setText(QStringLiteral("Play"));
    m_play->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_play);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0)
            m_session.drumKits().edit(m_position, DrumField::Sound, row);
    });
    connect(m_play, &QPushButton::pressed, this, [this] { m_session.drumKits().noteOn(m_position); });
    connect(m_play, &QPushButton::released, this, [this] { m_session.drumKits().noteOff(m_position); });
    resize(640, 420);
}

// Opens the dialog on one drum. The list is rebuilt only when its row count differs from the size
// of the drum sound name table, so reopening it for another drum keeps the filled list.
void DrumSoundSelector::openFor(int position) {
    m_position = position;
    const DrumKits& drums = m_session.drumKits();
    const DrumKits::DrumTexts t = drums.texts(position);
    setWindowTitle(QStringLiteral("Select Drum Sound [") + QString::fromStdString(t.number) +
                   QStringLiteral("]"));
    // Setting the current row below fires currentRowChanged. While m_filling is true, the
    // constructor's handler ignores that change, so opening the dialog never edits the drum.
    m_filling = true;
    const NameTable& names = m_session.tables().drumSounds;
    if (m_list->count() != static_cast<int>(names.size())) {
        m_list->clear();
        for (const std::string& n : names)
            m_list->addItem(QString::fromStdString(n));
        fitCellsToEntries(m_list);
    }
    // The drum's sound number is used directly as a row index. The same index decides which entry
    // is bold and which row becomes current.
    const int sound = drums.value(position, DrumField::Sound);
    for (int i = 0; i < m_list->count(); ++i) {
        QFont f = m_list->item(i)->font();
        f.setBold(i == sound);
        m_list->item(i)->setFont(f);
    }
    // A sound number past the end of the list leaves no row current. For example, with 10 names a
    // stored sound of 12 clears the selection instead of pointing at a wrong entry.
    if (sound < m_list->count()) {
        m_list->setCurrentRow(sound);
        m_list->scrollToItem(m_list->currentItem());
    } else {
        m_list->setCurrentRow(-1);
    }
    m_filling = false;
    // The play button's caption names the drum's key from the same texts as the title.
    m_play->setText(QStringLiteral("Play ") + QString::fromStdString(t.key));
    show();
    raise();
}

} // namespace quillon
