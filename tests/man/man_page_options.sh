#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# man_page_options.sh PROGRAM MANPAGE: the manual page names every option the program's --help names, and
# no option the help does not know.
set -euo pipefail
program=$1 page=$2
options() { grep -oE -- '(^|[^a-zA-Z0-9-])--?[a-z][a-z0-9-]*' | grep -oE -- '--?[a-z][a-z0-9-]*' | sort -u; }
help=$(QT_QPA_PLATFORM=offscreen "$program" --help | options)
man=$(sed 's/\\-/-/g; s/\\f[BIR]//g' "$page" | options)
status=0
for o in $help; do
    grep -qxF -- "$o" <<<"$man" || { echo "$page does not describe $o"; status=1; }
done
for o in $man; do
    grep -qxF -- "$o" <<<"$help" || { echo "$page describes $o, which $(basename "$program") --help does not name"; status=1; }
done
exit $status
