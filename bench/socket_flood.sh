#!/usr/bin/env bash
# What idle connections cost the one-window socket: a window on a virtual X
# server, limited to 1,024 descriptors as on a usual desktop, gets COUNT
# (2,000) connections that never send a byte. Prints how many were taken,
# how long "lexra --status" then takes (5 runs while the flood still holds
# its connections), when the window had dropped them all, and the window's
# open descriptors and socket file afterwards. Goal: --status answers within
# 1 s and every connection is dropped.
#   bench/socket_flood.sh build/app/lexra build/tools/lexra-pack build/tests/app/socket_peer [COUNT]
set -euo pipefail
LEXRA=$(realpath "$1")
PACK=$(realpath "$2")
PEER=$(realpath "$3")
COUNT=${4:-2000}
WORK=$(mktemp -d)
# shellcheck source=../tools/lib/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../tools/lib/xvfb.sh"
trap lexra_cleanup EXIT
"$PACK" freedict --out "$WORK/data" >/dev/null
start_xvfb
export XDG_RUNTIME_DIR="$WORK/runtime" QT_QPA_PLATFORM=xcb
mkdir -m 700 "$XDG_RUNTIME_DIR"
cd "$WORK/data"
(ulimit -n 1024 && exec "$LEXRA") &
LEXRA_PID=$!
for _ in $(seq 100); do [ "$("$LEXRA" --status 2>/dev/null)" = " OK" ] && break; sleep 0.1; done
SOCKET=$(find "$XDG_RUNTIME_DIR" -type s -name 'lexra-*')
[ -n "$SOCKET" ] || { echo "the window made no socket" >&2; exit 1; }

ms_now() { echo $(($(date +%s%N) / 1000000)); }
status_run() {  # prints the milliseconds and the answer of one --status
  local start answer
  start=$(ms_now)
  answer=$("$LEXRA" --status 2>&1 || true)
  echo "$(($(ms_now) - start)) ms: '$answer'"
}

echo "before: --status $(status_run); window descriptors: $(find "/proc/$LEXRA_PID/fd" -mindepth 1 | wc -l)"
"$PEER" flood "$SOCKET" "$COUNT" 15 >"$WORK/flood.out" &
FLOOD_PID=$!
for _ in $(seq 300); do grep -q opened "$WORK/flood.out" && break; sleep 0.05; done
echo "flood: $(head -n1 "$WORK/flood.out")"
echo "window descriptors while flooded: $(find "/proc/$LEXRA_PID/fd" -mindepth 1 | wc -l)"
for run in 1 2 3 4 5; do echo "after $COUNT idle connections, run $run: --status $(status_run)"; done
wait "$FLOOD_PID" && all=yes || all=no
echo "flood: $(tail -n1 "$WORK/flood.out") (all dropped: $all)"
echo "window descriptors afterwards: $(find "/proc/$LEXRA_PID/fd" -mindepth 1 | wc -l)"
if [ -S "$SOCKET" ]; then echo "socket file: still there"; else echo "socket file: gone"; fi
echo "afterwards: --status $(status_run)"
