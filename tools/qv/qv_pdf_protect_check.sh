#!/usr/bin/env bash
# Outside checks of `qv pdf protect|labels|attachments`: qpdf and poppler open the protected file
# with its password and report revision 6 and the permissions asked for; page labels equal the
# ones computed from qpdf's JSON; attachments equal pdfdetach's list and saved bytes.
# Exits 77 (skipped) when qpdf, poppler or python3 is missing.
set -euo pipefail
qv=$1
for tool in qpdf pdftotext pdfdetach python3; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed; skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A five-page text document with a page label tree split over two kids.
python3 - <<'PY'
objs = {}
pages = 5
kids = " ".join(f"{10 + i} 0 R" for i in range(pages))
objs[1] = b"<< /Type /Catalog /Pages 2 0 R /PageLabels 3 0 R >>"
objs[2] = f"<< /Type /Pages /Kids [{kids}] /Count {pages} >>".encode()
objs[3] = b"<< /Kids [4 0 R 5 0 R] >>"
objs[4] = b"<< /Limits [0 0] /Nums [0 << /S /r >>] >>"
objs[5] = b"<< /Limits [2 3] /Nums [2 << /S /D /St 7 >> 3 << /S /A /P (App-) /St 26 >>] >>"
objs[6] = b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
for i in range(pages):
    content = f"BT /F1 18 Tf 72 700 Td (Protected page {i + 1}) Tj ET".encode()
    objs[10 + i] = (f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents {20 + i} 0 R "
                    f"/Resources << /Font << /F1 6 0 R >> >> >>").encode()
    objs[20 + i] = b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream"
out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
offsets = {}
for n in sorted(objs):
    offsets[n] = len(out)
    out += f"{n} 0 obj\n".encode() + objs[n] + b"\nendobj\n"
size = max(objs) + 1
xref = len(out)
out += f"xref\n0 {size}\n0000000000 65535 f \n".encode()
for n in range(1, size):
    out += (f"{offsets[n]:010d} 00000 n \n" if n in offsets else "0000000000 65535 f \n").encode()
out += f"trailer\n<< /Size {size} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
open("in.pdf", "wb").write(out)
PY
qpdf --check in.pdf > /dev/null || fail "fixture does not pass qpdf --check"

# --- protect ---
"$qv" pdf protect in.pdf prot.pdf --user upw --owner opw --allow print,copy > /dev/null
qpdf --password=upw --check prot.pdf > /dev/null || fail "qpdf --check with the user password"
qpdf --password=opw --check prot.pdf > /dev/null || fail "qpdf --check with the owner password"
if qpdf --check prot.pdf > /dev/null 2>&1; then fail "protected file opened without a password"; fi
shown=$(qpdf --password=upw --show-encryption prot.pdf)
grep -qx 'R = 6' <<< "$shown" || fail "revision is not 6: $shown"
# print (4) and copy (16) over the reserved bits: 0xfffff0d4
grep -qx 'P = -3884' <<< "$shown" || fail "permissions: $shown"
grep -qx 'print low resolution: allowed' <<< "$shown" || fail "print not allowed: $shown"
grep -qx 'modify anything: not allowed' <<< "$shown" || fail "modify allowed: $shown"
grep -q 'AESv3' <<< "$shown" || fail "not AES-256: $shown"
text=$(pdftotext -upw upw prot.pdf -)
for i in 1 2 3 4 5; do
  grep -q "Protected page $i" <<< "$text" || fail "pdftotext -upw lost page $i"
done
[ "$("$qv" pdf pages prot.pdf --password upw)" = 5 ] || fail "qv reads back the page count with the password"
grep -q 'encrypted: yes' <<< "$("$qv" pdf info prot.pdf --password upw)" || fail "qv does not see the encryption"

# Default: everything allowed, no user password.
"$qv" pdf protect in.pdf open.pdf > /dev/null
qpdf --check open.pdf > /dev/null || fail "empty user password needs no password"
grep -qx 'P = -4' <<< "$(qpdf --show-encryption open.pdf)" || fail "default permissions are not all granted"

# An encrypted input is refused; bad arguments are usage errors.
status=0; "$qv" pdf protect open.pdf again.pdf > /dev/null 2> err.txt || status=$?
[ "$status" = 1 ] || fail "encrypted input: exit $status"
grep -q 'protect takes a plaintext document' err.txt || fail "encrypted input message: $(cat err.txt)"
[ ! -e again.pdf ] || fail "a refused protection wrote its output"
status=0; "$qv" pdf protect in.pdf x.pdf --allow print,fly > /dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "unknown permission: exit $status"
status=0; "$qv" pdf protect in.pdf > /dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "missing output: exit $status"

# --- labels: computed from qpdf's JSON ranges ---
qpdf --json --json-key=pagelabels in.pdf > labels.json
python3 - "$(qpdf --show-npages in.pdf)" > expected-labels.txt <<'PY'
import json, sys
pages = int(sys.argv[1])
ranges = sorted((e["index"], e["label"]) for e in json.load(open("labels.json"))["pagelabels"])
def roman(n):
    out = ""
    for v, t in [(1000, "M"), (900, "CM"), (500, "D"), (400, "CD"), (100, "C"), (90, "XC"), (50, "L"),
                 (40, "XL"), (10, "X"), (9, "IX"), (5, "V"), (4, "IV"), (1, "I")]:
        while n >= v:
            out += t; n -= v
    return out
for i in range(pages):
    current = [r for r in ranges if r[0] <= i]
    if not current:
        print(i + 1); continue
    start, label = current[-1]
    n = i - start + label.get("/St", 1)
    style = label.get("/S")
    prefix = label.get("/P", "u:")[2:]
    body = {"/D": str(n), "/R": roman(n), "/r": roman(n).lower(),
            "/A": chr(65 + (n - 1) % 26) * ((n - 1) // 26 + 1),
            "/a": chr(97 + (n - 1) % 26) * ((n - 1) // 26 + 1)}.get(style, "")
    print(prefix + body)
PY
"$qv" pdf labels in.pdf > labels.txt
cmp -s labels.txt expected-labels.txt || fail "labels differ: $(paste -d' ' labels.txt expected-labels.txt | tr '\n' ';')"
[ "$(tr '\n' ' ' < labels.txt)" = "i ii 7 App-Z App-AA " ] || fail "labels: $(tr '\n' ' ' < labels.txt)"

# --- attachments: qpdf attaches, pdfdetach and qv list and save the same ---
printf 'plain text attachment\n' > notes.txt
head -c 5000 /dev/urandom > blob.bin
printf 'sneaky\n' > sneaky.txt
qpdf in.pdf --add-attachment notes.txt -- --add-attachment blob.bin -- \
  --add-attachment sneaky.txt --key=sneaky --filename=../escape.txt -- att.pdf
"$qv" pdf attachments att.pdf > ours.txt
pdfdetach -list att.pdf | tail -n +2 | sed 's/^[0-9]*: //' > detach-names.txt
cut -f1 ours.txt > our-names.txt
cmp -s our-names.txt detach-names.txt || fail "attachment names differ: $(cat ours.txt) vs $(cat detach-names.txt)"
grep -qx "$(printf 'blob.bin\t5000')" ours.txt || fail "blob size: $(cat ours.txt)"
mkdir -p saved detached
"$qv" pdf attachments att.pdf --save-all saved > /dev/null
[ ! -e escape.txt ] || fail "an attachment name chose a path outside the folder"
# pdfdetach itself follows the "../" name, so it saves into a folder one level further down.
mkdir -p detached/inner
pdfdetach -saveall -o detached/inner att.pdf
mv detached/inner/* detached/
cmp -s saved/notes.txt detached/notes.txt || fail "notes.txt bytes differ"
cmp -s saved/blob.bin detached/blob.bin || fail "blob.bin bytes differ"
cmp -s saved/blob.bin blob.bin || fail "blob.bin is not the attached file"
[ "$(find saved -type f | wc -l)" = 3 ] || fail "saved files: $(ls saved)"
cmp -s "saved/$(ls saved | grep escape)" sneaky.txt || fail "sanitised attachment not saved: $(ls saved)"

# Protection keeps attachments readable with the password.
"$qv" pdf protect att.pdf att-prot.pdf --user k > /dev/null
qpdf --password=k --check att-prot.pdf > /dev/null || fail "protected attachments file fails qpdf --check"
[ "$(pdfdetach -upw k -list att-prot.pdf | head -1)" = "3 embedded files" ] || fail "pdfdetach -upw on protected file"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "qv pdf protect/labels/attachments: all checks passed"
