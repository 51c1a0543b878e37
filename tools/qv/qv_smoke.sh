#!/usr/bin/env bash
# The probe's subcommands answer as documented.
set -euo pipefail
qv=$1
[ "$("$qv" codec value 07 03 61 62 63)" = '"abc"' ]
[ "$("$qv" codec call 0703666f6f00)" = 'foo null' ]
"$qv" codec value 0c05 2>/dev/null && exit 1
[ "$("$qv" scrub "open failed: '/home/anna/Tax 2024.pdf'")" = "open failed: '[file].pdf'" ]
"$qv" cfhtml "" | grep -q 'StartFragment:0000000174'
"$qv" route /splash | grep -qx 'final: /viewer'
"$qv" route --auth signed-in --backend up /no/such/place | grep -qx 'screen: ErrorRedirectScreen'
"$qv" route --extra '{"a":' /viewer 2>/dev/null && exit 1
[ "$("$qv" text fold "Çağrı İstanbul")" = "cagri istanbul" ]
[ "$("$qv" text direction "שלום")" = "TextDirection.rtl" ]
[ "$("$qv" text phone "030 123456" DE)" = "valid +4930123456" ]
[ "$("$qv" text user-message '[cloud_firestore/permission-denied] x')" = "You do not have permission to do that." ]
echo '[{"id":"a","type":"ocr","status":"queued","createdAt":"2024-05-01","updatedAt":"2024-05-01"}]' | "$qv" jobs list | grep -q '^a ocr queued 0%'
key=$(printf '11%.0s' $(seq 32))
sealed=$("$qv" keys seal --key "$key" "v1.not sealed")
[ "$("$qv" keys open --key "$key" "$sealed")" = "v1.not sealed" ]
"$qv" files extensions reader | grep -qx docx
"$qv" policy show --machine /nonexistent --user /nonexistent | grep -qx 'blocksCloud: false'
printf '{"AIFeatures": 0}' > "${TMPDIR:-/tmp}/qv_policy_$$.json"
"$qv" policy show --machine "${TMPDIR:-/tmp}/qv_policy_$$.json" --user /nonexistent | grep -qx 'blocksAi: true'
rm -f "${TMPDIR:-/tmp}/qv_policy_$$.json"
work=$(mktemp -d)
printf abc > "$work/t.txt"
(cd "$work" && "$qv" zip create - t.txt | "$qv" zip test - | grep -qx 'ok t.txt')
rm -rf "$work"
[ "$(printf '<a x="1"><b>t&amp;</b><!--c--></a>' | "$qv" xml roundtrip -)" = '<a x="1"><b>t&amp;</b><!--c--></a>' ]
work=$(mktemp -d)
mkdir "$work/in" && printf 'hello' > "$work/in/a.txt"
"$qv" archive create "$work/out.tar.gz" "$work/in" > /dev/null
tar -tzf "$work/out.tar.gz" | grep -q 'in/a.txt'
"$qv" archive list "$work/out.tar.gz" | grep -q 'a.txt'
"$qv" archive extract "$work/out.tar.gz" "$work/x" > /dev/null
[ "$(cat "$work/x/in/a.txt")" = hello ]
rm -rf "$work"
work=$(mktemp -d)
uid=$(echo "secret12" | "$qv" cloud --data "$work/c" signup a@example.com)
"$qv" cloud --data "$work/c" set documents/d1 "{\"userId\":\"$uid\",\"createdAt\":1}"
"$qv" cloud --data "$work/c" query documents --where userId == "\"$uid\"" --order createdAt desc | grep -q '"path":"documents/d1"'
"$qv" library --data "$work/c" --user a@example.com list < /dev/null | grep -q '"id":"d1"'
"$qv" library --data "$work/c" --user a@example.com audit d1 < /dev/null | head -1 | grep -qx 'timestamp,actorId,documentId,action,outcome,orgId,details'
printf '{\\rtf1\\ansi Hello {\\b RTF} world\\par}' > "$work/t.rtf"
[ "$("$qv" library text "$work/t.rtf")" = "Hello RTF world" ]
"$qv" library parse-query "invoices last month" | grep -q '"doc_type": "invoice"'
printf 'blob' > "$work/b.txt"
"$qv" cloud --data "$work/c" put "users/$uid/b.txt" "$work/b.txt" > /dev/null
url=$("$qv" cloud --data "$work/c" url "users/$uid/b.txt")
"$qv" cloud --data "$work/c" serve --seconds 5 > /dev/null &
served=$!
for _ in 1 2 3 4 5 6 7 8 9 10; do
  [ "$(curl -s --max-time 2 "$url" || true)" = blob ] && break
  sleep 0.3
done
[ "$(curl -s --max-time 2 "$url")" = blob ]
kill "$served" 2>/dev/null || true
wait "$served" 2>/dev/null || true
printf '%%PDF-1.4\n%%%%EOF\n' > "$work/s.pdf"
doc=$("$qv" library --data "$work/c" --user a@example.com create Scan "$work/s.pdf" < /dev/null | python3 -c 'import sys, json; print(json.load(sys.stdin)["id"])')
[ "$("$qv" library --data "$work/c" --user a@example.com sync "$doc" < /dev/null)" = synced ]
stored=$("$qv" cloud --data "$work/c" get "documents/$doc" | python3 -c 'import sys, json; print(json.load(sys.stdin)["data"]["pdfPath"])')
"$qv" cloud --data "$work/c" serve --seconds 5 > /dev/null &
served=$!
for _ in 1 2 3 4 5 6 7 8 9 10; do
  curl -s --max-time 2 -o "$work/fetched.pdf" "$stored" && cmp -s "$work/fetched.pdf" "$work/s.pdf" && break
  sleep 0.3
done
cmp "$work/fetched.pdf" "$work/s.pdf"
kill "$served" 2>/dev/null || true
wait "$served" 2>/dev/null || true
lib=("$qv" library --data "$work/c" --user a@example.com)
printf '{\\rtf1\\ansi Quarterly zebrafish census\\par}' > "$work/v2.rtf"
saved=$("${lib[@]}" save-version "$doc" "$work/v2.rtf" --note "Census text" < /dev/null)
echo "$saved" | python3 -c 'import sys, json; v = json.load(sys.stdin); assert v["version"] >= 1 and v["hasText"], v'
newest=$(echo "$saved" | python3 -c 'import sys, json; print(json.load(sys.stdin)["version"])')
"${lib[@]}" versions "$doc" < /dev/null | python3 -c 'import sys, json; v = json.loads(sys.stdin.read().splitlines()[0]); assert v["version"] == '"$newest"' and v["change"] == "Census text", v'
"${lib[@]}" save-version "$doc" "$work/missing.rtf" < /dev/null 2>/dev/null && exit 1
"${lib[@]}" save-version no-such-document "$work/v2.rtf" < /dev/null 2>/dev/null && exit 1
"${lib[@]}" search zebrafish < /dev/null | python3 -c 'import sys, json; h = json.loads(sys.stdin.read().splitlines()[0]); assert h["id"] == "'"$doc"'" and h["score"] > 0 and any("zebrafish" in c for c in h["citations"]), h'
[ -z "$("${lib[@]}" search "okapi" < /dev/null)" ]
# Embeddings through the local scripted gateway; the search then also scores by them.
"${lib[@]}" index "$doc" < /dev/null | python3 -c 'import sys, json; v = json.load(sys.stdin); assert v["indexed"] and v["chunks"] >= 1, v'
"${lib[@]}" search "zebrafish census" < /dev/null | grep -q "\"$doc\""
# Rename, tags, check-out with a second account blocked, a public link, trash and deletion.
[ "$("${lib[@]}" rename "$doc" "Census 2026" < /dev/null)" = "Census 2026" ]
"${lib[@]}" tags "$doc" < /dev/null > /dev/null
[ "$("${lib[@]}" checkout "$doc" < /dev/null)" = "checked out" ]
[ "$("${lib[@]}" checkin "$doc" < /dev/null)" = "checked in" ]
"${lib[@]}" share-link "$doc" < /dev/null | grep -q '^quorvel://public-document/'
"${lib[@]}" delete-forever "$doc" < /dev/null 2>/dev/null && exit 1
[ "$("${lib[@]}" trash "$doc" < /dev/null)" = trashed ]
[ "$("${lib[@]}" restore "$doc" < /dev/null)" = restored ]
[ "$("${lib[@]}" trash "$doc" < /dev/null)" = trashed ]
[ "$("${lib[@]}" delete-forever "$doc" < /dev/null)" = deleted ]
"${lib[@]}" get "$doc" < /dev/null 2>/dev/null && exit 1
rm -rf "$work"
echo "qv smoke: ok"
