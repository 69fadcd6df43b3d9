// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate/audition_throttle.h"

namespace quillon {

Bytes AuditionThrottle::send(Bytes message, TimePoint now) {
    m_wireFreeAt = now + wireTime(message.size());
    return message;
}

std::optional<Bytes> AuditionThrottle::select(Bytes message, TimePoint now) {
    if (!m_waiting && (!m_wireFreeAt || now >= *m_wireFreeAt))
        return send(std::move(message), now);
    m_waiting = std::move(message);
    return std::nullopt;
}

std::optional<Bytes> AuditionThrottle::due(TimePoint now) {
    if (!m_waiting || (m_wireFreeAt && now < *m_wireFreeAt))
        return std::nullopt;
    Bytes message = std::move(*m_waiting);
    m_waiting.reset();
    return send(std::move(message), now);
}

std::optional<AuditionThrottle::TimePoint> AuditionThrottle::dueAt() const {
    if (!m_waiting)
        return std::nullopt;
    return m_wireFreeAt.value_or(TimePoint{});
}

} // namespace quillon
