#!/usr/bin/env bash
# Opening a 1,000-page text PDF, walking its page tree and loading every object: qv pdf objects
# side by side with qpdf --check's object pass, on the same generated file. Prints the best of
# five wall times and the peak memory of each.
# usage: bench/pdf_open/run.sh QV [PAGES]
set -euo pipefail
qv=$1
pages=${2:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$(dirname "$0")/../pdf_fixtures/text_pages.py" "$work/big.pdf" "$pages"

measure() {  # label command...
  local label=$1; shift
  local best=""
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    local ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  local peak
  peak=$( { /usr/bin/time -f '%M' "$@" > /dev/null; } 2>&1 | tail -n 1)
  printf '%-28s %6d ms  %8d KiB peak\n' "$label" "$best" "$peak"
}

echo "$pages pages, $(stat -c %s "$work/big.pdf") bytes"
measure "qv pdf objects" "$qv" pdf objects "$work/big.pdf"
measure "qpdf --check" qpdf --check "$work/big.pdf"
