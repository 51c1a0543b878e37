#!/usr/bin/env bash
# End-to-end check of the real runner and module: single instance, forwarding to the first
# instance, malformed forwarded messages, a killed instance, session end and a missing module.
set -euo pipefail

exe=$1
work=$(mktemp -d)
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
socket="$XDG_RUNTIME_DIR/quorvel/com.quorvel.app.single_instance.sock"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; for f in "$work"/*.log; do echo "--- $f"; cat "$f"; done; exit 1; }

# Waits (up to 20 s of polling) until a command succeeds.
wait_for() {
  for _ in $(seq 1 200); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

start_first() {
  QUORVEL_LAUNCH_PROBE=1 "$exe" "$@" >"$work/first.log" 2>&1 &
  first=$!
  pids+=("$first")
  wait_for test -S "$socket" || fail "first instance never listened"
  wait_for grep -q "^QUORVEL_PROBE run_app " "$work/first.log" || fail "module never started"
}

start_first "$work/opened-at-start.pdf"
wait_for grep -q "opened-at-start.pdf" "$work/first.log" || fail "launch argument did not reach the module"

# A second start hands its file over and ends quickly with 0.
begin=$(date +%s%N)
"$exe" "$work/report-e2e.pdf" >"$work/second.log" 2>&1 || fail "second start exit code $?"
elapsed_ms=$(( ($(date +%s%N) - begin) / 1000000 ))
[ "$elapsed_ms" -lt 3500 ] || fail "second start took ${elapsed_ms} ms"
wait_for grep -q "OpenFiles\] .*report-e2e.pdf" "$work/first.log" || fail "first instance did not receive openFiles"

# No arguments: just raises the first window.
"$exe" >"$work/third.log" 2>&1 || fail "argument-less second start failed"

# Malformed and oversized forwarded messages are ignored with a log line, never a crash.
python3 - "$socket" <<'PY'
import socket, struct, sys
s = socket.socket(socket.AF_UNIX); s.connect(sys.argv[1])
s.sendall(struct.pack('<QI', 0x5A3E9C40, 0x7FFFFFFF)); s.close()
s = socket.socket(socket.AF_UNIX); s.connect(sys.argv[1])
s.sendall(b'\x01\x02\x03'); s.close()
s = socket.socket(socket.AF_UNIX); s.connect(sys.argv[1])
s.sendall(struct.pack('<QI', 0x1234, 3) + b'abc'); print(s.recv(1)); s.close()
PY
wait_for grep -q "Forwarded message ignored: frame larger than allowed" "$work/first.log" || fail "no log line for an oversized message"
kill -0 "$first" || fail "first instance died on malformed input"

# A killed instance leaves its lock and socket behind; the next start must not be blocked.
kill -9 "$first"
wait "$first" 2>/dev/null || true
[ -S "$socket" ] || fail "expected a stale socket"
start_first
"$exe" "$work/after-kill.pdf" || fail "forwarding after a stale socket failed"
wait_for grep -q "OpenFiles\] .*after-kill.pdf" "$work/first.log" || fail "restarted instance did not receive openFiles"

# Session end: the module is asked to exit and the runner ends with 0.
kill -TERM "$first"
code=0
wait "$first" || code=$?
[ "$code" -eq 0 ] || fail "session end exit code $code"
grep -q "Session end: answered" "$work/first.log" || fail "module did not answer the session end"

# A missing module: exit code 1 and a clear message.
mkdir "$work/bare"
cp "$exe" "$work/bare/quorvel"
code=0
mkdir -m 700 "$work/runtime2"
XDG_RUNTIME_DIR="$work/runtime2" "$work/bare/quorvel" >"$work/bare.log" 2>&1 || code=$?
[ "$code" -eq 1 ] || fail "missing module exit code $code"
grep -q "application module .* is missing" "$work/bare.log" || fail "no clear message for a missing module"

echo "runner end-to-end: ok"
