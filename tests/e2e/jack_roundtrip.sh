#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end over real RtMidi JACK ports: a JACK server of our own, the standalone Virtual 01W on it, and
# quillon-cli receiving everything and sending a program back. Skips (77) where jackd cannot start.
set -euo pipefail
bin=$1
source "$(dirname "$0")/jack_server.sh" test

"$bin/quillon-virtual-01w" --api jack --name "Virtual 01W" --channel 3 >"$work/virtual.log" 2>&1 &
clients+=($!)
for _ in $(seq 50); do
    "$bin/quillon-cli" ports --api jack | grep -q "JACK: Virtual 01W" && break
    sleep 0.1
done

ports=(--api jack --in "Virtual 01W" --out "Virtual 01W")
# The in-process Virtual 01W starts with the same memory: what comes over JACK must equal it byte for byte.
"$bin/quillon-cli" receive all "$work/expected.01w" --virtual >/dev/null
"$bin/quillon-cli" receive all "$work/jack.01w" "${ports[@]}" --timeout 20
cmp "$work/expected.01w" "$work/jack.01w"

# Banks sent back over JACK, paced at the wire rate, are taken whole: receiving them again gives the same
# bytes (the instrument answers on its own channel, 4, as it did the first time).
"$bin/quillon-cli" receive programs "$work/programs.01b" "${ports[@]}" --timeout 20
"$bin/quillon-cli" send "$work/programs.01b" "${ports[@]}" --chunk 2000
"$bin/quillon-cli" receive programs "$work/again.01b" "${ports[@]}" --timeout 20
cmp "$work/programs.01b" "$work/again.01b"
echo "JACK round trip OK"
