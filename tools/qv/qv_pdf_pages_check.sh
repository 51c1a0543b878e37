#!/usr/bin/env bash
# qv pdf merge and split against qpdf and poppler: inputs written by Ghostscript, the merged file's
# page count and text equal to the inputs' in order, each split page's text equal to that page's.
# Exits 77 (skipped) when a tool is missing.
set -euo pipefail
qv=$1
for tool in gs qpdf pdfinfo pdftotext; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed; skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

make_pdf() {  # OUT TEXT...
  local out=$1 program=
  shift
  for text in "$@"; do
    program+="/Helvetica findfont 14 scalefont setfont 72 720 moveto ($text) show showpage "
  done
  gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -sOutputFile="$out" -c "$program"
}
pages() { pdfinfo "$1" | sed -n 's/^Pages: *//p'; }
words() { tr -s '\f\n ' ' '; }

make_pdf a.pdf "Alpha one" "Alpha two"
make_pdf b.pdf "Beta one"
make_pdf c.pdf "Gamma one" "Gamma two" "Gamma three"
# A file qpdf rewrites with object streams, so the inputs are not all alike.
qpdf --object-streams=generate c.pdf c-objstm.pdf

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$qv" pdf merge merged.pdf a.pdf b.pdf c-objstm.pdf > merge.out
[ "$(wc -l < merge.out)" -eq 1 ] || fail "merge printed $(wc -l < merge.out) lines"
qpdf --check merged.pdf > /dev/null || fail "qpdf --check merged.pdf"
[ "$(pages merged.pdf)" = 6 ] || fail "merged page count $(pages merged.pdf)"
expected=$( { pdftotext -layout a.pdf -; pdftotext -layout b.pdf -; pdftotext -layout c.pdf -; } | words)
got=$(pdftotext -layout merged.pdf - | words)
[ "$got" = "$expected" ] || fail "merged text: '$got' instead of '$expected'"

"$qv" pdf split merged.pdf parts > split.out
[ "$(wc -l < split.out)" -eq 6 ] || fail "split printed $(wc -l < split.out) lines"
for i in 1 2 3 4 5 6; do
  part=$(printf 'parts/page-%04d.pdf' "$i")
  [ -f "$part" ] || { fail "missing $part"; continue; }
  qpdf --check "$part" > /dev/null || fail "qpdf --check $part"
  [ "$(pages "$part")" = 1 ] || fail "$part page count"
  [ "$(pdftotext -layout "$part" - | words)" = "$(pdftotext -layout -f "$i" -l "$i" merged.pdf - | words)" ] ||
    fail "$part text"
done

# Bad arguments and unreadable input.
status=0; "$qv" pdf merge only-out.pdf 2> /dev/null || status=$?
[ "$status" = 2 ] || fail "merge without inputs exited $status"
status=0; "$qv" pdf merge out.pdf missing.pdf 2> /dev/null || status=$?
[ "$status" = 1 ] || fail "merge of a missing file exited $status"
printf 'not a pdf at all, just some text\n' > bad.pdf
status=0; "$qv" pdf split bad.pdf bad-parts 2> /dev/null || status=$?
[ "$status" = 1 ] || fail "split of a broken file exited $status"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "qv pdf merge/split: all checks passed"
