// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_find.h"

#include "cli/cli_midi.h"
#include "midi/instrument_search.h"
#include "midi/rtmidi/rtmidi_backend.h"

namespace quillon {

int findInstrument(const CliOptions& o, std::ostream& out, std::ostream& err, const CliContext& context) {
    if (o.positional.size() != 1) {
        err << kCliUsage;
        return kExitBadInput;
    }
    // A catalog lent by the caller is searched as given; otherwise one is built from the system
    // ports of the API chosen by --api.
    std::shared_ptr<PortCatalog> catalog = context.ports;
    if (!catalog) {
        catalog = std::make_shared<PortCatalog>();
        // A missing system is said in the one line the other commands use; the search leaves out the
        // Virtual 01W, so none remains in its place.
        std::vector<std::string> unavailable;
        std::vector<MidiSystemState> systems;
        addSystemPorts(*catalog, o.api, unavailable, &systems);
        if (const std::string notice = missingSystemsNotice(systems, false); !notice.empty())
            err << notice << "\n";
        for (const MidiSystemState& s : systems)
            if (!s.usable && catalog->outputs().empty())
                err << (s.api == RtMidiApi::Alsa ? "No ALSA sequencer" : "No JACK server") << "\n";
    }
    const SearchResult result = searchInstrument(*catalog);
    for (const FoundInstrument& found : result.instruments)
        out << "01W\t" << found.inputName << "\t" << found.outputName << "\tchannel " << found.channel() + 1
            << "\t" << found.identity.description << "\n";
    for (const std::string& note : result.notes)
        err << note << "\n";
    // The summary is printed only for none or several instruments; the exit status is kExitRefused
    // only when none answered.
    if (result.instruments.size() != 1)
        err << searchSummary(result) << "\n";
    return result.instruments.empty() ? kExitRefused : kExitOk;
}

} // namespace quillon
