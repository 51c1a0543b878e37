#!/usr/bin/env bash
# A full rewrite of a generated 1,000-page text PDF: qv pdf rewrite side by side with
# `qpdf in.pdf out.pdf` on the same file. Prints the best of three wall times of each and the
# ratio qv/qpdf (the goal is at most 1.5).
# usage: bench/pdf_rewrite/run.sh QV [PAGES]
set -euo pipefail
qv=$1
pages=${2:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$(dirname "$0")/../pdf_fixtures/text_pages.py" "$work/big.pdf" "$pages"

best_ms() {  # command... ; prints the best of three wall times in ms
  local best=""
  for _ in 1 2 3; do
    local start end ms
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

echo "$pages pages, $(stat -c %s "$work/big.pdf") bytes"
qv_ms=$(best_ms "$qv" pdf rewrite "$work/big.pdf" "$work/qv.pdf")
qpdf_ms=$(best_ms qpdf "$work/big.pdf" "$work/qpdf.pdf")
qpdf --check "$work/qv.pdf" > /dev/null || { echo "qv output fails qpdf --check"; exit 1; }
printf '%-24s %6d ms  %9d bytes\n' "qv pdf rewrite" "$qv_ms" "$(stat -c %s "$work/qv.pdf")"
printf '%-24s %6d ms  %9d bytes\n' "qpdf in out" "$qpdf_ms" "$(stat -c %s "$work/qpdf.pdf")"
awk -v a="$qv_ms" -v b="$qpdf_ms" 'BEGIN { if (b < 1) b = 1; printf "ratio qv/qpdf            %6.2f (goal <= 1.50)\n", a / b }'
