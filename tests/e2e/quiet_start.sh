#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Started where there is neither an ALSA sequencer nor a JACK server, quillon-cli and quillon say so in one
# line of their own on standard error, and none of the MIDI libraries' own messages gets there.
# Usage: quiet_start.sh BIN_DIR [quillon]  (the second argument when the GUI program was built)
set -euo pipefail
bin=$1
gui=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A configuration ALSA cannot read makes its sequencer unavailable even where /dev/snd/seq exists, and a
# server name nobody runs does the same for JACK, whatever else runs on the machine.
export ALSA_CONFIG_PATH="$work/no-alsa.conf"
export JACK_DEFAULT_SERVER="quillon-absent-$$" JACK_NO_START_SERVER=1
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
line="No ALSA sequencer and no JACK server: using the Virtual 01W"
noise='ALSA lib|snd_|MidiOutAlsa|MidiInAlsa|MidiOutJack|MidiInJack|JackShm|Cannot connect|jack server|server socket|request channel'
failed=0

check() {
    local name=$1 file=$2
    if ! grep -qxF "$line" "$file"; then
        echo "FAIL: $name does not say \"$line\" on standard error:"
        cat "$file"
        failed=1
    fi
    if grep -Eq "$noise" "$file"; then
        echo "FAIL: $name lets the MIDI libraries' messages through:"
        grep -E "$noise" "$file"
        failed=1
    fi
}

"$bin/quillon-cli" ports >"$work/ports.out" 2>"$work/ports.err"
check "quillon-cli ports" "$work/ports.err"
# Nothing but the one line: the port list itself goes to standard output.
if [ "$(wc -l <"$work/ports.err")" -ne 1 ]; then
    echo "FAIL: quillon-cli ports writes more than one line to standard error:"
    cat "$work/ports.err"
    failed=1
fi
grep -q "Virtual 01W" "$work/ports.out" || { echo "FAIL: the Virtual 01W is not listed"; failed=1; }

if [ "$gui" = quillon ]; then
    QT_QPA_PLATFORM=offscreen timeout 60 "$bin/quillon" --data-dir "$work/data" --quit-after-startup \
        >/dev/null 2>"$work/gui.err"
    check "quillon" "$work/gui.err"
fi
[ "$failed" -eq 0 ] && echo "quiet start OK"
exit "$failed"
