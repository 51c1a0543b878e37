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

python3 - "$work/big.pdf" "$pages" <<'PY'
import sys, zlib
path, pages = sys.argv[1], int(sys.argv[2])
objects = {1: b"<< /Type /Catalog /Pages 2 0 R >>", 3: b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}
kids = []
for i in range(pages):
    page, content = 4 + 2 * i, 5 + 2 * i
    text = b"".join(b"BT /F1 11 Tf 72 %d Td (Page %d line %d of the benchmark text) Tj ET\n" % (760 - 14 * k, i + 1, k)
                    for k in range(50))
    data = zlib.compress(text)
    objects[content] = b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(data) + data + b"\nendstream"
    objects[page] = b"<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 3 0 R >> >> /Contents %d 0 R >>" % content
    kids.append(b"%d 0 R" % page)
objects[2] = b"<< /Type /Pages /Count %d /Kids [%s] >>" % (pages, b" ".join(kids))
out = bytearray(b"%PDF-1.7\n")
offsets = {}
for number in sorted(objects):
    offsets[number] = len(out)
    out += b"%d 0 obj\n" % number + objects[number] + b"\nendobj\n"
size = max(objects) + 1
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % size
for number in range(1, size):
    out += b"%010d 00000 n \n" % offsets[number]
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (size, xref)
open(path, "wb").write(out)
PY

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
