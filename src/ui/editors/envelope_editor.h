// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QLabel>
#include <map>
#include <vector>

#include "ui/app/session_events.h"
#include "ui/editors/envelope_view.h"

namespace quillon {

class ValueLabel;

// The filter, amplifier and pitch envelope editors: the envelope as a graph whose handles the mouse drags
// (the values go out when a handle is let go), the envelope's values, and the parameters around it.
class EnvelopeEditor : public QDialog {
    Q_OBJECT
public:
    EnvelopeEditor(SessionEvents& events, EnvelopeKind kind, int group, QWidget* parent = nullptr);
    EnvelopeView* graph() { return m_graph; }
    QLabel* valueLabel(int index) const;
    void refresh();
    // False for the second oscillator's envelopes while the program is not in DOUBLE mode.
    bool editable() const;

signals:
    void valueClicked(ValueLabel* label, const QPoint& where);

private:
    SessionEvents& m_events;
    Session& m_session;
    EnvelopeKind m_kind;
    int m_group;
    EnvelopeView* m_graph;
    std::map<int, QLabel*> m_values;
    std::map<int, ValueLabel*> m_extras;
    std::vector<QLabel*> m_secondOscillator; // captions shown only in DOUBLE mode
};

} // namespace quillon
