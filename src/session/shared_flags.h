// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillon {

// The flags every part of the session reads and several set.
struct SharedFlags {
    // Controls are being filled from data: whatever they report is neither stored nor sent.
    bool suppressEvents = false;
    // The editors show an older edit buffer than the model holds and fill themselves again when shown.
    bool editorStale = false;
    // No instrument: requests are answered from the banks kept here.
    bool offline = false;
};

// Sets the suppress-events flag (or clears it) for a scope and puts the previous value back however the scope
// ends, so that code filling controls from data stores and sends nothing.
class EventsSuppressed {
public:
    explicit EventsSuppressed(bool& flag, bool suppressed = true) : m_flag(flag), m_was(flag) {
        flag = suppressed;
    }
    explicit EventsSuppressed(SharedFlags& flags, bool suppressed = true)
        : EventsSuppressed(flags.suppressEvents, suppressed) {}
    ~EventsSuppressed() { m_flag = m_was; }
    EventsSuppressed(const EventsSuppressed&) = delete;
    EventsSuppressed& operator=(const EventsSuppressed&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

} // namespace quillon
