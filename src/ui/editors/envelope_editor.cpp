// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/envelope_editor.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/editor_rules.h"
#include "ui/editors/value_label.h"

namespace quillon {

namespace {
const char* const kFilterCaptions[] = {" Attack Time", " Attack Level",  " Decay Time",   " Break Point",
                                       " Slope Time",  " Sustain Level", " Release Time", " Release Level"};
const char* const kPitchCaptions[] = {" Start Level", " Attack Time",  " Attack Level",
                                      " Decay Time",  " Release Time", " Release Level"};

struct Extra {
    int group; // relative: 0 this oscillator, -1 common, 2 the other oscillator
    int index;
    const char* caption;
};
} // namespace

// Builds the graph, a row of the envelope's values in graph order and a grid of nearby parameters.
// It then links graph drags and releases to those labels and to the session, and calls refresh()
// last so every control starts from the current program.
EnvelopeEditor::EnvelopeEditor(SessionEvents& events, EnvelopeKind kind, int group, QWidget* parent)
    : QDialog(parent), m_events(events), m_session(events.session()), m_kind(kind), m_group(group),
      m_graph(new EnvelopeView(this)) {
    // The title shows the group counted from one, so group 0 appears as "VDF 1" or "VDA 1".
    const QString number = QString::number(group + 1);
    switch (kind) {
    case EnvelopeKind::Filter:
        setObjectName(QStringLiteral("VDF"));
        setWindowTitle(QStringLiteral("VDF ") + number + QStringLiteral(" - Program (") +
                       QStringLiteral(")"));
        break;
    case EnvelopeKind::Amplifier:
        setObjectName(QStringLiteral("VDA"));
        setWindowTitle(QStringLiteral("VDA ") + number + QStringLiteral(" - Program (") +
                       QStringLiteral(")"));
        break;
    case EnvelopeKind::Pitch:
        setObjectName(QStringLiteral("PEG"));
        setWindowTitle(QStringLiteral("Pitch EG"));
        // The pitch envelope is always read and edited as group -1, whatever group was passed, so
        // editable() is always true for it.
        m_group = -1;
        break;
    }
    const auto space = envelopeSpace(kind);
    // Height gets a fifth more room than the graph's space, so a 600 by 200 space would ask for at
    // least 600 by 240 pixels.
    m_graph->setMinimumSize(static_cast<int>(space.first), static_cast<int>(space.second * 1.2));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_graph, 1);

    // The envelope's values, in the graph's order.
    const EnvelopeGraph g = envelopeGraph(kind, m_group, m_session.model().currentProgram);
    auto* values = new QGridLayout;
    // Captions are picked by position i, so a filter or amplifier graph can have at most eight
    // values and a pitch graph six. Labels are stored by parameter index so drags and refresh()
    // can find them.
    for (std::size_t i = 0; i < g.indexes.size(); ++i) {
        const char* caption = kind == EnvelopeKind::Pitch ? kPitchCaptions[i] : kFilterCaptions[i];
        auto* label = new ValueLabel(m_group, g.indexes[i], this);
        values->addWidget(new QLabel(QString::fromLatin1(caption), this), 0, static_cast<int>(i));
        values->addWidget(label, 1, static_cast<int>(i));
        m_values[g.indexes[i]] = label;
        connect(label, &ValueLabel::clicked, this, &EnvelopeEditor::valueClicked);
    }
    layout->addLayout(values);

    // In the Pitch list, group -1 stays common and any other group g becomes oscillator g - 1, so
    // 1 and 2 pick the first and second oscillator. The other kinds ignore group and use m_group.
    std::vector<Extra> extras;
    if (kind == EnvelopeKind::Filter)
        extras = {
            {0, 11, "VDF Cutoff"},   {0, 14, "EG Intensity"}, {0, 16, "EG Time VelSn"}, {0, 17, " Vel Sense"},
            {0, 13, "KBD Tracking"}, {0, 15, "EGTime KbTr"},  {0, 12, " Key :"},        {0, 57, "Mode:"},
            {0, 39, " AT :"},        {0, 40, "DT:"},          {0, 41, "ST:"},           {0, 42, "RT:"},
            {0, 43, " AT :"},        {0, 44, "DT:"},          {0, 45, "ST:"},           {0, 46, "RT:"}};
    else if (kind == EnvelopeKind::Amplifier)
        extras = {{0, 29, "Velocity Sense"},
                  {0, 31, "EG Time VelSn"},
                  {0, 28, "KBD Tracking"},
                  {0, 30, "EG Time KbTr"},
                  {0, 27, " Key :"},
                  {0, 58, "Mode:"},
                  {0, 47, " AT :"},
                  {0, 48, "DT:"},
                  {0, 49, "ST:"},
                  {0, 50, "RT:"},
                  {0, 51, " AT :"},
                  {0, 52, "DT:"},
                  {0, 53, "ST:"},
                  {0, 54, "RT:"}};
    else
        extras = {{-1, 16, " Level Vel.Sen"}, {-1, 17, " Time Vel.Sen"}, {1, 55, " Emphasis 1"},
                  {1, 56, " Intensity 1"},    {2, 55, " Emphasis 2"},    {2, 56, " Intensity 2"}};
    // Each extra takes a caption cell over a value cell, eight to a line; the 16 filter extras
    // fill grid rows 0 to 3.
    auto* more = new QGridLayout;
    int column = 0, row = 0;
    for (const Extra& e : extras) {
        const int g2 = kind == EnvelopeKind::Pitch ? (e.group == -1 ? -1 : e.group - 1) : m_group;
        auto* label = new ValueLabel(g2, e.index, this);
        auto* caption = new QLabel(QString::fromLatin1(e.caption), this);
        more->addWidget(caption, row * 2, column);
        more->addWidget(label, row * 2 + 1, column);
        // One map holds every group, keyed by (group + 1) * 1000 + index: group -1 index 16 gives
        // 16, and group 1 index 55 gives 2055. Keys stay distinct only while indexes are below
        // 1000.
        m_extras[(g2 + 1) * 1000 + e.index] = label;
        // The second oscillator's captions are kept so refresh() can hide them along with their
        // labels.
        if (kind == EnvelopeKind::Pitch && g2 == 1)
            m_secondOscillator.push_back(caption);
        connect(label, &ValueLabel::clicked, this, &EnvelopeEditor::valueClicked);
        if (++column == 8) {
            column = 0;
            ++row;
        }
    }
    layout->addLayout(more);
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    connect(exit, &QPushButton::clicked, this, &QDialog::hide);
    layout->addWidget(exit, 0, Qt::AlignRight);

    // While a handle moves only the value texts follow it; nothing reaches the program until the
    // handle is let go.
    connect(m_graph, &EnvelopeView::dragged, this, [this](const EnvelopeGraph& dragged) {
        for (std::size_t i = 0; i < dragged.indexes.size(); ++i)
            m_values[dragged.indexes[i]]->setText(QString::number(dragged.values[i]));
    });
    // The graph is redrawn from the program after each value sent: work from a copy of what was let go.
    connect(m_graph, &EnvelopeView::released, this, [this](int handle, EnvelopeGraph released) {
        if (!editable())
            return;
        // Each parameter moved by the handle is found by its position in the released graph and
        // sent as its own edit. Each edit raises programWasEdited, which redraws the graph from
        // the program.
        for (int index : handleParameters(m_kind, handle)) {
            const auto it = std::find(released.indexes.begin(), released.indexes.end(), index);
            m_session.programEditing().editProgramParameter(
                m_group, index, released.values[static_cast<std::size_t>(it - released.indexes.begin())]);
        }
    });
    // A local edit or a newly received program buffer both redraw the graph and every label.
    connect(&m_events, &SessionEvents::programWasEdited, this, &EnvelopeEditor::refresh);
    connect(&m_events, &SessionEvents::programBufferReceived, this, &EnvelopeEditor::refresh);
    refresh();
}

// Gives null for an index that is not one of the graph's values.
QLabel* EnvelopeEditor::valueLabel(int index) const {
    const auto it = m_values.find(index);
    return it == m_values.end() ? nullptr : it->second;
}

bool EnvelopeEditor::editable() const {
    // Any group other than 1 is always editable; group 1 only while the second oscillator plays.
    return m_group != 1 || secondOscillatorPlays(m_session.model().currentProgram);
}

void EnvelopeEditor::refresh() {
    const ProgramRecord& p = m_session.model().currentProgram;
    // The second oscillator's envelopes go away with its sound when the program leaves DOUBLE mode.
    if (!editable())
        hide();
    const EnvelopeGraph g = envelopeGraph(m_kind, m_group, p);
    m_graph->setGraph(g);
    for (std::size_t i = 0; i < g.indexes.size(); ++i)
        m_values[g.indexes[i]]->setText(QString::number(g.values[i]));
    for (auto& [key, label] : m_extras) {
        // Each extra label is filled from the program by its own group and index, not the editor's
        // group.
        label->setText(
            QString::fromStdString(shownText(p, label->group(), label->index(), m_session.tables())));
        // The second oscillator's emphasis is there only in DOUBLE mode.
        if (m_kind == EnvelopeKind::Pitch && label->group() == 1)
            label->setVisible(secondOscillatorPlays(p));
    }
    // These captions follow the same DOUBLE-mode rule as the second oscillator's labels above.
    for (QLabel* caption : m_secondOscillator)
        caption->setVisible(secondOscillatorPlays(p));
}

} // namespace quillon
