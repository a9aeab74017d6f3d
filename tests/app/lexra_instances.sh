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

mkdir -p "$WORK/data" "$WORK/runtime"
chmod 700 "$WORK/runtime"
"$PACK" freedict --out "$WORK/data" >/dev/null
start_xvfb || fail "Xvfb did not start"
export XDG_RUNTIME_DIR="$WORK/runtime" QT_QPA_PLATFORM=xcb
cd "$WORK/data"

start_lexra() {
  "$LEXRA" &
  LEXRA_PID=$!
  for _ in $(seq 200); do [ "$(lexra_windows)" -ge 1 ] && return 0; sleep 0.1; done
  fail "no lexra window"
}
wait_status() { wait_lexra_status "$LEXRA" "$1"; }

if "$LEXRA" --status 2>/dev/null; then fail "--status answered without a window"; fi
start_lexra
wait_status " OK"
timeout 20 "$LEXRA" || fail "a second lexra did not exit with 0"
timeout 20 "$LEXRA" walked || fail "lexra walked did not exit with 0"
wait_status " English word"
[ "$(lexra_windows)" = 1 ] || fail "$(lexra_windows) windows are open, not 1"

kill -9 "$LEXRA_PID"
wait "$LEXRA_PID" 2>/dev/null || true
LEXRA_PID=""
[ -n "$(ls -A "$WORK/runtime")" ] || fail "the killed window left no socket file to test with"
start_lexra
wait_status " OK"

"$LEXRA" --new-instance &
SECOND_PID=$!
wait_lexra_windows 2 || fail "--new-instance opened no window of its own"
echo "lexra instances test passed"
