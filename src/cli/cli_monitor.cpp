// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_monitor.h"

#include <chrono>

#include "cli/cli_midi.h"
#include "midi/midi_log.h"
#include "platform/stop_signals.h"

namespace quillon {

int monitorInput(const CliOptions& o, std::ostream& out, std::ostream& err, const CliContext& context) {
    // The verb takes no file or other positional argument beyond its own name; any extra word ends
    // with the usage text.
    if (o.positional.size() != 1) {
        err << kCliUsage;
        return kExitBadInput;
    }
    const auto catalog = midiPortsFor(o, context, err);
    const auto inputs = catalog->inputs();
    if (inputs.empty()) {
        err << "quillon-cli: no MIDI input found (see quillon-cli ports)\n";
        return kExitNoMidi;
    }
    // Without --in the first input in the catalog's order is used; otherwise findPort picks one
    // whose name matches the given text, or nothing.
    const auto in = o.in.empty() ? std::optional<std::size_t>(0) : findPort(inputs, o.in);
    if (!in) {
        err << "quillon-cli: no MIDI input matches \"" << o.in << "\" (see quillon-cli ports)\n";
        return kExitBadInput;
    }
    const PortRef& port = inputs[*in];
    std::string error;
    const auto input = port.backend->openInput(port.index, error);
    if (!input) {
        err << "quillon-cli: the MIDI input " << port.name << " could not be opened"
            << (error.empty() ? "" : ": ") << error << "\n";
        return kExitNoMidi;
    }
    if (context.terminal)
        err << "Listening on " << port.name << "; Ctrl+C ends it.\n";

    // A stop callback in the context takes precedence over the process-wide signal flag, so a
    // caller of runCli can end the loop without sending a signal.
    const auto stopped = [&] { return context.stopRequested ? context.stopRequested() : stopSignal() != 0; };
    MidiLog log;
    std::uint64_t next = 0;
    while (!stopped()) {
        // Waits at most 50 ms, so a stop is noticed within that time even when no message arrives.
        input->queue().waitFor(std::chrono::milliseconds(50));
        for (const std::string& text : input->queue().takeErrors())
            err << "quillon-cli: " << port.name << ": " << text << "\n";
        while (auto m = input->queue().pop())
            log.passed(MidiDirection::In, port.name, *m);
        // `next` is the first sequence number not yet printed; an entry that find no longer
        // returns is skipped, but `next` still moves past it, so no line is printed twice.
        for (; next < log.nextSequence(); ++next)
            if (const MidiLogEntry* e = log.find(next); e && (!o.sysexOnly || e->kind == MessageKind::Sysex))
                out << logLine(log, *e) << "\n";
        // Flushed on every pass so that a program reading the output through a pipe sees each line
        // as it arrives.
        out.flush();
    }
    return kExitOk;
}

} // namespace quillon
