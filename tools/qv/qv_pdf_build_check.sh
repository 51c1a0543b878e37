#!/usr/bin/env bash
# Checks `qv pdf demo-build` against reference tools: qpdf accepts the file, poppler renders a
# non-blank first page and extracts the demo's text with its accented words.
# Usage: qv_pdf_build_check.sh QV_BINARY. Exits 77 (skip) when a tool is missing.
set -euo pipefail

qv=${1:?usage: qv_pdf_build_check.sh QV_BINARY}
for tool in qpdf pdftoppm pdftotext python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skip: $tool not installed"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$qv" pdf demo-build "$work/demo.pdf" >"$work/out.txt" || fail "demo-build exited with $?"
grep -q "wrote" "$work/out.txt" || fail "demo-build printed no summary"
[[ -s "$work/demo.pdf" ]] || fail "no output file"
ls "$work" | grep -qv -e '^demo.pdf$' -e '^out.txt$' && fail "temporary files left beside the output"

qpdf --check "$work/demo.pdf" >"$work/check.txt" 2>&1 || { cat "$work/check.txt" >&2; fail "qpdf --check"; }
grep -q "No syntax or stream encoding errors found" "$work/check.txt" || fail "qpdf reported problems"
[[ "$(qpdf --show-npages "$work/demo.pdf")" == 2 ]] || fail "expected two pages"

# Page 1 at 50 dpi must have plenty of non-white pixels (shapes, text and the image).
pdftoppm -r 50 -f 1 -l 1 "$work/demo.pdf" "$work/page" 2>"$work/render.txt" || fail "pdftoppm"
[[ -s "$work/render.txt" ]] && { cat "$work/render.txt" >&2; fail "pdftoppm reported errors"; }
ppm=$(ls "$work"/page*.ppm | head -n 1)
python3 - "$ppm" <<'PY' || fail "page 1 renders blank"
import sys
data = open(sys.argv[1], "rb").read()
# P6 header: magic, width, height, maxval, each followed by white space.
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace():
        pos += 1
    start = pos
    while not data[pos:pos + 1].isspace():
        pos += 1
    fields.append(data[start:pos])
pixels = data[pos + 1:]
assert fields[0] == b"P6", fields[0]
count = sum(1 for i in range(0, len(pixels) - 2, 3) if pixels[i:i + 3] != b"\xff\xff\xff")
total = len(pixels) // 3
print(f"non-white pixels: {count} of {total}")
sys.exit(0 if count > total // 50 else 1)
PY

pdftotext -enc UTF-8 "$work/demo.pdf" "$work/demo.txt" || fail "pdftotext"
for word in "Quorvel demo" "Café" "Müller" "€" "déjà" "Naïve" "Über" "groß"; do
    grep -qF "$word" "$work/demo.txt" || fail "text lacks '$word'"
done
# The second page shows page 1 through a form, so its text comes out again.
pdftotext -enc UTF-8 -f 2 -l 2 "$work/demo.pdf" - | grep -qF "Quorvel demo" || fail "page 2 lacks the imported page"

echo "qv pdf demo-build: ok"
