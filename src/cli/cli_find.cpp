// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_find.h"

#include "cli/cli_midi.h"
#include "midi/instrument_search.h"

namespace quillon {

int findInstrument(const CliOptions& o, std::ostream& out, std::ostream& err, const CliContext& context) {
    if (o.positional.size() != 1) {
        err << kCliUsage;
        return kExitBadInput;
    }
    std::shared_ptr<PortCatalog> catalog = context.ports;
    if (!catalog) {
        catalog = std::make_shared<PortCatalog>();
        std::vector<std::string> unavailable;
        addSystemPorts(*catalog, o.api, unavailable);
        for (const std::string& why : unavailable)
            err << "not available: " << why << "\n";
    }
    const SearchResult result = searchInstrument(*catalog);
    for (const FoundInstrument& found : result.instruments)
        out << "01W\t" << found.inputName << "\t" << found.outputName << "\tchannel " << found.channel() + 1
            << "\t" << found.identity.description << "\n";
    for (const std::string& note : result.notes)
        err << note << "\n";
    if (result.instruments.size() != 1)
        err << searchSummary(result) << "\n";
    return result.instruments.empty() ? kExitRefused : kExitOk;
}

} // namespace quillon
