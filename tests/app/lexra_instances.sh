#!/usr/bin/env bash
# One window per user and display, with the real program on a virtual X
# server: a second start raises the running window and exits 0, "lexra WORD"
# looks WORD up there, a window killed outright leaves a socket file that
# does not block the next start, and --new-instance opens a window of its own.
#   lexra_instances.sh LEXRA LEXRA_PACK
set -euo pipefail
LEXRA=$(realpath "$1")
PACK=$(realpath "$2")
WORK=$(mktemp -d)
# shellcheck source=../../tools/lib/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/xvfb.sh"
SECOND_PID=""
trap '[ -n "$SECOND_PID" ] && kill "$SECOND_PID" 2>/dev/null; lexra_cleanup' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$WORK/data" "$WORK/runtime"
chmod 700 "$WORK/runtime"
"$PACK" freedict --out "$WORK/data" >/dev/null
start_xvfb || fail "Xvfb did not start"
export XDG_RUNTIME_DIR="$WORK/runtime" QT_QPA_PLATFORM=xcb
cd "$WORK/data"

windows() { xdotool search --onlyvisible --name '^Lexra 8\.1 $' 2>/dev/null | wc -l; }
start_lexra() {
  "$LEXRA" &
  LEXRA_PID=$!
  for _ in $(seq 200); do [ "$(windows)" -ge 1 ] && return 0; sleep 0.1; done
  fail "no lexra window"
}
wait_status() {
  local status=""
  for _ in $(seq 100); do
    status=$("$LEXRA" --status 2>/dev/null || true)
    [ "$status" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the status line reads '$status', not '$1'"
}

if "$LEXRA" --status 2>/dev/null; then fail "--status answered without a window"; fi
start_lexra
wait_status " OK"
timeout 20 "$LEXRA" || fail "a second lexra did not exit with 0"
timeout 20 "$LEXRA" walked || fail "lexra walked did not exit with 0"
wait_status " English word"
[ "$(windows)" = 1 ] || fail "$(windows) windows are open, not 1"

kill -9 "$LEXRA_PID"
wait "$LEXRA_PID" 2>/dev/null || true
LEXRA_PID=""
[ -n "$(ls -A "$WORK/runtime")" ] || fail "the killed window left no socket file to test with"
start_lexra
wait_status " OK"

"$LEXRA" --new-instance &
SECOND_PID=$!
for _ in $(seq 200); do [ "$(windows)" = 2 ] && break; sleep 0.1; done
[ "$(windows)" = 2 ] || fail "--new-instance opened no window of its own"
echo "lexra instances test passed"
