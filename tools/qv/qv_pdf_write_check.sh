#!/usr/bin/env bash
# qv pdf touch and rewrite against the reference tools: on files Ghostscript and qpdf write, every
# output passes qpdf --check, keeps the page count (pdfinfo) and the pdftotext text, a touched file
# starts with the original bytes and carries the new Producer, and a deterministic rewrite is
# repeatable. Exits 77 (skipped) when qpdf, pdfinfo, pdftotext or gs is missing.
# usage: qv_pdf_write_check.sh QV
set -euo pipefail
qv=$1
for tool in qpdf pdfinfo pdftotext gs; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed; skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cat > in.ps <<'PS'
/Helvetica findfont 14 scalefont setfont
72 720 moveto (Harbour report, page one) show
72 700 moveto (A second line of text) show showpage
72 720 moveto (Page two of the write check) show showpage
72 720 moveto (Page three) show showpage
PS
gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -o gs.pdf in.ps
qpdf --object-streams=generate gs.pdf objstm.pdf
qpdf --qdf --object-streams=disable gs.pdf qdf.pdf
qpdf --linearize gs.pdf linear.pdf
# A file without an Info dictionary: touch has to add one.
qpdf --empty --pages gs.pdf -- noinfo.pdf

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

pages() { pdfinfo "$1" | awk '/^Pages:/ {print $2}'; }

check_output() {  # ORIGINAL OUTPUT LABEL
  local original=$1 out=$2 label=$3
  local report
  if ! report=$(qpdf --check "$out" 2>&1); then
    fail "$label: qpdf --check failed"; echo "$report"; return
  fi
  if grep -qi warning <<< "$report"; then
    fail "$label: qpdf --check warns"; echo "$report"
  fi
  [ "$(pages "$original")" = "$(pages "$out")" ] || fail "$label: page count $(pages "$out") != $(pages "$original")"
  cmp -s <(pdftotext "$original" -) <(pdftotext "$out" -) || fail "$label: pdftotext text differs"
}

for file in gs.pdf objstm.pdf qdf.pdf linear.pdf noinfo.pdf; do
  base=${file%.pdf}
  "$qv" pdf touch "$file" "$base-touch.pdf" > touch.log || { fail "$file: touch exited $?"; continue; }
  grep -q "^wrote $base-touch.pdf ($(stat -c %s "$base-touch.pdf") bytes)$" touch.log || fail "$file: touch output line"
  check_output "$file" "$base-touch.pdf" "$file touch"
  size=$(stat -c %s "$file")
  cmp -s "$file" <(head -c "$size" "$base-touch.pdf") || fail "$file: original is not a prefix after touch"
  pdfinfo "$base-touch.pdf" | grep -q '^Producer: *Quorvel$' || fail "$file: touch did not set Producer"
  pdfinfo "$base-touch.pdf" | grep -q '^ModDate:' || fail "$file: touch did not set ModDate"

  for form in "" --classic; do
    out="$base-rewrite${form}.pdf"
    "$qv" pdf rewrite "$file" "$out" $form > /dev/null || { fail "$file: rewrite $form exited $?"; continue; }
    check_output "$file" "$out" "$file rewrite $form"
    # A touched file rewritten in full is again a valid single-revision file.
    "$qv" pdf rewrite "$base-touch.pdf" "again.pdf" $form > /dev/null || fail "$file: rewrite of touched file"
    check_output "$file" again.pdf "$file touch+rewrite $form"
  done
  head -c 8 "$base-rewrite--classic.pdf" | grep -q '^%PDF-1.4' || fail "$file: classic header"
  if grep -aq '/ObjStm' "$base-rewrite--classic.pdf"; then fail "$file: classic rewrite has object streams"; fi

  "$qv" pdf rewrite "$file" det1.pdf --deterministic > /dev/null
  "$qv" pdf rewrite "$file" det2.pdf --deterministic > /dev/null
  cmp -s det1.pdf det2.pdf || fail "$file: deterministic rewrites differ"
done

# Bad arguments exit 2, an unreadable input 1.
status=0; "$qv" pdf rewrite gs.pdf out.pdf --bogus > /dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "bad option exited $status"
status=0; "$qv" pdf touch missing.pdf out.pdf > /dev/null 2>&1 || status=$?
[ "$status" = 1 ] || fail "missing input exited $status"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "qv pdf touch/rewrite: all checks passed"
