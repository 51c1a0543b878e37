#!/usr/bin/env bash
# The probe's subcommands answer as documented.
set -euo pipefail
qv=$1
[ "$("$qv" codec value 07 03 61 62 63)" = '"abc"' ]
[ "$("$qv" codec call 0703666f6f00)" = 'foo null' ]
"$qv" codec value 0c05 2>/dev/null && exit 1
[ "$("$qv" scrub "open failed: '/home/anna/Tax 2024.pdf'")" = "open failed: '[file].pdf'" ]
"$qv" cfhtml "" | grep -q 'StartFragment:0000000174'
echo "qv smoke: ok"
