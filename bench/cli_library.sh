#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `quillon-cli library dupes` and `library merge --unique` on a library of 100,000 programs
# (17.2 MB, every tenth a renamed copy) and reports their peak memory.
# Usage: bench/cli_library.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$build/bench/make_collection" 100000 "$dir/collection.1pl"
for _ in 1 2 3; do
    /usr/bin/time -f "dupes: %e s elapsed, %M KB peak memory" \
        "$build/src/quillon-cli" library dupes "$dir/collection.1pl" >/dev/null
done
for _ in 1 2 3; do
    /usr/bin/time -f "merge --unique: %e s elapsed, %M KB peak memory" \
        "$build/src/quillon-cli" library merge "$dir/unique.1pl" "$dir/collection.1pl" --unique >/dev/null
done
