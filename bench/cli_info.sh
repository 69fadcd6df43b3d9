#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `quillon-cli info` on a 100,000-program library (17.2 MB) and reports its peak memory.
# Usage: bench/cli_info.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
file=$(mktemp --suffix=.1pl)
trap 'rm -f "$file"' EXIT
"$build/bench/make_library" 100000 "$file"
for _ in 1 2 3; do
    /usr/bin/time -f "%e s elapsed, %M KB peak memory" "$build/src/quillon-cli" info "$file" >/dev/null
done
