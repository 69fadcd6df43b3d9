// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillon {

// SIGINT, SIGTERM and SIGHUP (Ctrl+C, `kill`, a closed terminal, a logout) ask the program to stop rather
// than kill it: the handler only notes the signal, and writes one byte to `wakeFd` when one is given so an
// event loop wakes up, so the program can finish the file it is writing and close its ports. The same signal
// a second time ends the program at once, for one that no longer listens.
void catchStopSignals(int wakeFd = -1);

// Gives the three signals their default actions back; the wake-up descriptor is no longer written.
void releaseStopSignals();

// The signal that asked the program to stop, or 0.
int stopSignal();

} // namespace quillon
