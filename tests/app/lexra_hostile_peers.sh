#!/usr/bin/env bash
# The one-window socket against a hostile local program, with the real
# program on a virtual X server:
#  - 600 idle connections to a window limited to 256 descriptors: the window
#    drops them all and still answers, and "lexra WORD" opens no second
#    window;
#  - a text over the request's cap is looked up in the running window;
#  - a $XDG_RUNTIME_DIR that others may write, with another program
#    listening on the socket's name there, is not used: nothing reaches that
#    program, the private directory serves instead;
#  - when the private directory is not safe either, "lexra WORD" says on
#    stderr why single-window mode is off (and opens a window of its own).
#   lexra_hostile_peers.sh LEXRA LEXRA_PACK SOCKET_PEER
set -euo pipefail
LEXRA=$(realpath "$1")
PACK=$(realpath "$2")
PEER=$(realpath "$3")
WORK=$(mktemp -d)
# shellcheck source=../../tools/lib/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/xvfb.sh"
PIDS=()
stop_all() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  lexra_cleanup
}
trap stop_all EXIT

mkdir -p "$WORK/data" "$WORK/tmp"
mkdir -m 700 "$WORK/runtime"
chmod 700 "$WORK/tmp"
"$PACK" freedict --out "$WORK/data" >/dev/null
start_xvfb || fail "Xvfb did not start"
export XDG_RUNTIME_DIR="$WORK/runtime" TMPDIR="$WORK/tmp" QT_QPA_PLATFORM=xcb
cd "$WORK/data"
SOCKET_NAME="lexra-$(id -un)-_${DISPLAY#:}"
SOCKET_NAME=${SOCKET_NAME%%.*}

# start_window [FD_LIMIT]: a lexra window whose id goes to PIDS.
start_window() {
  (ulimit -n "${1:-1024}" && exec "$LEXRA") &
  PIDS+=($!)
}

# -- A flood of idle connections.
start_window 256
wait_lexra_status "$LEXRA" " OK"
FLOOD=$("$PEER" flood "$XDG_RUNTIME_DIR/$SOCKET_NAME" 600 10) || fail "connections left open: $FLOOD"
echo "$FLOOD"
case "$FLOOD" in *"opened 600 refused 0"*) ;; *) fail "the window refused connections: $FLOOD" ;; esac
[ "$(timeout 5 "$LEXRA" --status)" = " OK" ] || fail "--status got no answer after the flood"
timeout 20 "$LEXRA" walked || fail "lexra walked did not exit with 0 after the flood"
wait_lexra_status "$LEXRA" " English word"
[ "$(lexra_windows)" = 1 ] || fail "$(lexra_windows) windows are open after the flood, not 1"

# -- A text over the cap: cut, looked up there, no second window.
LONG=$(head -c 100000 /dev/zero | tr '\0' a)
timeout 20 "$LEXRA" "$LONG" 2>"$WORK/long.err" || fail "lexra TEXT over the cap did not exit with 0"
grep -q "its first 65498 bytes are looked up" "$WORK/long.err" || fail "no word of the cut: $(cat "$WORK/long.err")"
wait_lexra_status "$LEXRA" " not found"
[ "$(lexra_windows)" = 1 ] || fail "$(lexra_windows) windows are open after a long text, not 1"
for pid in "${PIDS[@]}"; do kill "$pid"; wait "$pid" 2>/dev/null || true; done
PIDS=()
wait_lexra_windows 0 || fail "the window did not close"

# -- A $XDG_RUNTIME_DIR others may write, with a forger on the socket's name.
mkdir -m 1777 "$WORK/shared"
chmod 1777 "$WORK/shared"
export XDG_RUNTIME_DIR="$WORK/shared"
"$PEER" listen "$XDG_RUNTIME_DIR/$SOCKET_NAME" "$WORK/forger.log" &
PIDS+=($!)
for _ in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/$SOCKET_NAME" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$SOCKET_NAME" ] || fail "the forger did not listen"
if "$LEXRA" --status >"$WORK/status.out" 2>/dev/null; then fail "--status answered without a window"; fi
start_window
wait_lexra_status "$LEXRA" " OK"
timeout 20 "$LEXRA" secretword || fail "lexra secretword did not exit with 0"
wait_lexra_status "$LEXRA" " not found"
[ "$(lexra_windows)" = 1 ] || fail "$(lexra_windows) windows are open, not 1"
[ -S "$TMPDIR/lexra-$(id -u)/$SOCKET_NAME" ] || fail "the window does not listen in the private directory"
[ ! -s "$WORK/forger.log" ] || fail "the forger received: $(cat "$WORK/forger.log")"
if grep -q forged "$WORK/status.out"; then fail "--status printed the forged answer"; fi

# -- No safe place at all: said on stderr, a window of its own.
mkdir -p "$WORK/opentmp/lexra-$(id -u)"
chmod 777 "$WORK/opentmp/lexra-$(id -u)"
TMPDIR="$WORK/opentmp" timeout 5 "$LEXRA" --status 2>"$WORK/off-status.err" && fail "--status answered"
grep -q "single-window mode is off: no safe directory for its socket" "$WORK/off-status.err" ||
  fail "--status did not say why: $(cat "$WORK/off-status.err")"
TMPDIR="$WORK/opentmp" "$LEXRA" walked 2>"$WORK/off.err" &
PIDS+=($!)
wait_lexra_windows 2 || fail "no window of its own with single-window mode off"
grep -q "^lexra: single-window mode is off: no safe directory for its socket (\$XDG_RUNTIME_DIR $WORK/shared may be written by others; $WORK/opentmp/lexra-$(id -u) may be written by others)$" "$WORK/off.err" ||
  fail "lexra walked did not say why single-window mode is off: $(cat "$WORK/off.err")"
[ "$(grep -c "single-window mode is off" "$WORK/off.err")" = 1 ] || fail "said more than once: $(cat "$WORK/off.err")"
[ ! -s "$WORK/forger.log" ] || fail "the forger received: $(cat "$WORK/forger.log")"
echo "lexra hostile peers test passed"
