// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sstream>
#include <streambuf>

namespace quillon {

// ALSA and JACK write their own diagnostics to standard error ("ALSA lib seq_hw.c:466 ...", "Cannot connect
// to server socket ..."), a screen of them on a machine without a sequencer or a server. Routes them away
// through the libraries' own hooks, once for the process: the program says in one line of its own what it
// found, and RtMidi's error texts say which system failed.
void keepMidiLibrariesQuiet();

// RtMidi prints a failure to std::cerr from inside its constructors, before an error callback can be set;
// while one of these lives, std::cerr writes into it instead. The text is not needed: the same failure
// comes back as the exception RtMidi throws or through the error callback set afterwards. Short-lived,
// around a constructor only, on the program's thread.
class KeptStandardError {
public:
    KeptStandardError();
    ~KeptStandardError();
    KeptStandardError(const KeptStandardError&) = delete;
    KeptStandardError& operator=(const KeptStandardError&) = delete;

private:
    std::ostringstream m_text;
    std::streambuf* m_previous;
};

} // namespace quillon
