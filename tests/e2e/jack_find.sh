#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quillon-cli find over real RtMidi JACK ports: the standalone Virtual 01W, answering slowly on channel 5,
# among a MIDI loop, a silent port and another Korg. Skips (77) where jackd cannot start.
set -euo pipefail
bin=$1
source "$(dirname "$0")/jack_server.sh" find

start() {
    "$bin/quillon-virtual-01w" --api jack "$@" >>"$work/devices.log" 2>&1 &
    clients+=($!)
}
start --name "Thru Box" --loop
start --name "Empty Port" --silent
start --name "Other Synth" --other-device
start --name "Virtual 01W" --channel 5 --slow
for _ in $(seq 50); do
    [ "$("$bin/quillon-cli" ports --api jack | grep -c "JACK: ")" -ge 8 ] && break
    sleep 0.1
done

status=0
"$bin/quillon-cli" find --api jack >"$work/out" 2>"$work/err" || status=$?
fail() {
    echo "FAIL: $1"
    echo "--- standard output:"; cat "$work/out"
    echo "--- standard error:"; cat "$work/err"
    exit 1
}
[ "$status" -eq 0 ] || fail "find exited with $status"
# The 01W's JACK ports: its output (our input) and its input (our output), with the channel and model.
expected=$(printf '01W\tJACK: Virtual 01W-01:Virtual 01W\tJACK: Virtual 01W:Virtual 01W\tchannel 5\tKorg 01W 0 ROM 1.0 Soft Ver.1.2')
[ "$(cat "$work/out")" = "$expected" ] || fail "not the Virtual 01W's pair and channel"
grep -qx "JACK: Thru Box:Thru Box is wired back to JACK: Thru Box-01:Thru Box: a MIDI loop" "$work/err" ||
    fail "the loop is not named"
grep -qx "Korg, another model, on JACK: Other Synth-01:Other Synth" "$work/err" || fail "the other Korg is not named"
if grep -q "Empty Port" "$work/out" "$work/err"; then fail "the silent port was taken for something"; fi
echo "JACK find OK"
