// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <utility>

#include "perform/short_message.h"

namespace quillon {

// A mouse moves far more often than the MIDI wire (about a thousand three-byte messages a second) can
// carry: between two sends only the latest value of each controller, of pitch bend and of after-touch
// is kept, in the order they first changed.
class MessageCoalescer {
public:
    void add(const ShortMessage& m) {
        const auto same = std::find_if(m_pending.begin(), m_pending.end(),
                                       [&m](const ShortMessage& p) { return sameTarget(p, m); });
        if (same != m_pending.end())
            *same = m;
        else
            m_pending.push_back(m);
    }
    void add(const ShortMessages& messages) {
        for (const ShortMessage& m : messages)
            add(m);
    }
    ShortMessages take() { return std::exchange(m_pending, {}); }
    bool empty() const { return m_pending.empty(); }

private:
    static bool sameTarget(const ShortMessage& a, const ShortMessage& b) {
        if (a.status != b.status)
            return false;
        // A controller is one of 128 on its channel; pitch bend and after-touch are one per channel.
        return (a.status & 0xF0) != 0xB0 || a.data1 == b.data1;
    }
    ShortMessages m_pending;
};

} // namespace quillon
