# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the JACK end-to-end tests: a JACK server of our own under a fresh name, a work folder, and a
# cleanup that stops the clients the test started (add their PIDs to `clients`) before the server.
# Exits 77 (skip) where jackd is missing or cannot start.
work=$(mktemp -d)
server="quillon-$1-$$"
export JACK_DEFAULT_SERVER=$server JACK_NO_START_SERVER=1
clients=()
jackd_pid=
# The clients go first: a server stopped right after a client died under it keeps its slot for good.
cleanup() {
    for p in "${clients[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${clients[@]}"; do wait "$p" 2>/dev/null || true; done
    if [ -n "$jackd_pid" ]; then
        kill "$jackd_pid" 2>/dev/null || true
        wait "$jackd_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

if ! command -v jackd >/dev/null || ! command -v jack_wait >/dev/null; then
    echo "SKIP: jackd is not installed"
    exit 77
fi
jackd -n "$server" --no-realtime -d dummy -r 48000 -p 1024 >"$work/jackd.log" 2>&1 &
jackd_pid=$!
if ! jack_wait -w -t 5 >/dev/null 2>&1; then
    echo "SKIP: jackd could not start:"
    cat "$work/jackd.log"
    exit 77
fi
