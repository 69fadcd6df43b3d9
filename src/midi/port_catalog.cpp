// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/port_catalog.h"

#include <optional>

namespace quillon {

void PortCatalog::addBackend(std::shared_ptr<MidiBackend> backend) {
    m_backends.push_back(std::move(backend));
}

namespace {
template <typename Names>
std::vector<PortRef> collect(const std::vector<std::shared_ptr<MidiBackend>>& backends, Names names) {
    std::vector<PortRef> ports;
    for (const auto& b : backends) {
        const std::vector<std::string> list = names(*b);
        const std::string prefix = b->portPrefix();
        for (std::size_t i = 0; i < list.size(); ++i)
            ports.push_back({b, i, prefix + list[i]});
    }
    return ports;
}
} // namespace

std::vector<PortRef> PortCatalog::inputs() const {
    return collect(m_backends, [](MidiBackend& b) { return b.inputNames(); });
}

std::vector<PortRef> PortCatalog::outputs() const {
    return collect(m_backends, [](MidiBackend& b) { return b.outputNames(); });
}

// The match is a case-sensitive substring and the first hit wins; an empty part matches position 0
// whenever any port exists.
std::optional<std::size_t> findPort(const std::vector<PortRef>& ports, const std::string& part) {
    for (std::size_t i = 0; i < ports.size(); ++i)
        if (ports[i].name.find(part) != std::string::npos)
            return i;
    return std::nullopt;
}

} // namespace quillon
