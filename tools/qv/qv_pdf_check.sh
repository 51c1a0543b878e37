#!/usr/bin/env bash
# Compares qv pdf with qpdf on files that LibreOffice, Ghostscript and qpdf write: page counts,
# every decoded stream, and encrypted copies opened with the user and the owner password.
# Exits 77 (skipped) when qpdf is missing.
set -euo pipefail
qv=$1
command -v qpdf > /dev/null || { echo "qpdf is not installed; skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

printf 'First page of the check\n\nMore text\fSecond page\n' > source.txt
files=()
if command -v soffice > /dev/null; then
  soffice -env:UserInstallation="file://$work/profile" --headless --convert-to pdf source.txt > /dev/null 2>&1
  files+=(source.pdf)
fi
if command -v gs > /dev/null; then
  gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -sOutputFile=gs.pdf \
    -c '/Helvetica findfont 14 scalefont setfont 72 720 moveto (Ghostscript page one) show showpage' \
    -c '72 720 moveto (Ghostscript page two) show showpage'
  files+=(gs.pdf)
fi
base=${files[0]:-}
if [ -z "$base" ]; then
  qpdf --empty --pages gs.pdf -- base.pdf 2> /dev/null || { echo "no PDF maker; skipped"; exit 77; }
  base=base.pdf
fi
qpdf --object-streams=generate "$base" objstm.pdf
qpdf --linearize "$base" linear.pdf
qpdf --qdf --object-streams=disable "$base" qdf.pdf
files+=(objstm.pdf linear.pdf qdf.pdf)

failures=0
check_file() {  # FILE [PASSWORD]
  local file=$1 pw=${2:-}
  local qopts=() vopts=()
  if [ -n "$pw" ]; then qopts=(--password="$pw"); vopts=(--password "$pw"); fi
  local expected got
  expected=$(qpdf "${qopts[@]}" --show-npages "$file")
  got=$("$qv" pdf pages "$file" "${vopts[@]}")
  if [ "$expected" != "$got" ]; then
    echo "$file: $got pages, qpdf says $expected" >&2; failures=$((failures + 1))
  fi
  for n in $("$qv" pdf objects "$file" "${vopts[@]}" | grep ': stream' | cut -d: -f1); do
    qpdf "${qopts[@]}" --show-object="$n" --filtered-stream-data "$file" > q.bin 2> /dev/null || continue
    "$qv" pdf decode "$file" "$n" "${vopts[@]}" > v.bin
    if ! cmp -s q.bin v.bin; then
      echo "$file: stream $n decodes differently" >&2; failures=$((failures + 1))
    fi
  done
}
for f in "${files[@]}"; do check_file "$f"; done

# Encrypted copies at every strength open with either password and give qpdf's streams.
for strength in "40" "128 --use-aes=n" "128 --use-aes=y" "256" "256 --cleartext-metadata"; do
  # shellcheck disable=SC2086
  qpdf --allow-weak-crypto --encrypt user owner $strength -- "$base" enc.pdf
  check_file enc.pdf user
  check_file enc.pdf owner
  if "$qv" pdf pages enc.pdf --password wrong 2> err.txt; then
    echo "enc.pdf ($strength): a wrong password opened it" >&2; failures=$((failures + 1))
  fi
  grep -q 'incorrect password' err.txt || { echo "enc.pdf ($strength): $(cat err.txt)" >&2; failures=$((failures + 1)); }
done

[ "$failures" -eq 0 ] && echo "qv pdf check: ok"
exit "$failures"
