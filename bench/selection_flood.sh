#!/usr/bin/env bash
# Measures what a flood of selection owner changes costs the real lexra on a
# virtual X server (Xvfb), with the real dictionary and lexra in the
# background watching the clipboard and the selection. For the clipboard and
# for the selection (PRIMARY), with a flooder that never answers and with
# one that refuses every request (bench/selection_flood.cpp), each with a
# fresh lexra:
#   a flood of 10 s of owner changes, then a word copied (or selected) by
#   the next owner;
# with the goals: the word answered within 1 s of its copy, lexra's peak
# memory over the flood under 10 MB above what it used before, and the next
# owner receiving under 100 requests (in the 5 s after its copy).
# The floods run at 45,000 changes a second, then as fast as the server
# takes them (RATES="45000 0": 0 is as fast as it goes).
# LEXRA=path/to/lexra measures another build of the program;
# SECONDS_OF_FLOOD=N floods for N seconds.
# Run from the repository root after a Release build:  bench/selection_flood.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD:-$ROOT/build}
LEXRA=$(realpath "${LEXRA:-$BUILD/app/lexra}")  # another binary to compare with
SECONDS_OF_FLOOD=${SECONDS_OF_FLOOD:-10}
RATES=${RATES:-45000 0}
WORK=$(mktemp -d)
# shellcheck source=../tools/lib/xvfb.sh
. "$ROOT/tools/lib/xvfb.sh"
trap lexra_cleanup EXIT

"$BUILD/tools/lexra-pack" freedict --out "$WORK" >/dev/null
printf '[General]\r\nUseClipboard=1\r\nUseSelection=1\r\n' > "$WORK/Lexra.ini"

start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }
# Without a window manager the focus follows the pointer: kept off the
# window, it leaves lexra in the background.
xdotool mousemove 0 0

# The word pane and the status line: (8, 95), 338 x 332 in the window.
probe() { "$BUILD/bench/clipboard_probe" "$WID" 8 95 338 332 "$@"; }

# Starts a fresh lexra for each flood, so that each counts from the same
# memory, and waits until it answers a copy (the dictionaries load in the
# background).
start_lexra() {
  launch_lexra "$WORK" "$LEXRA" 2>"$WORK/lexra.err"
  WID=$(find_window "$LEXRA_TITLE" 600) || { echo "no lexra window" >&2; cat "$WORK/lexra.err" >&2; exit 1; }
  for _ in $(seq 30); do
    probe clipboard 1 walked >/dev/null && break
    probe clipboard 1 run >/dev/null && break
  done
}

rate_name() { if [ "$RATE" = 0 ]; then echo "full speed"; else echo "$RATE a second"; fi; }
verdict() {  # value, limit
  awk -v v="$1" -v l="$2" 'BEGIN { print (v != "" && v + 0 < l + 0) ? "goal met" : "GOAL MISSED" }'
}
kb() { awk -v k="$1:" '$1 == k {print $2}' "/proc/$LEXRA_PID/status"; }

flood() {  # selection, flooder kind, word
  echo "== $1: a $2 flooder at $(rate_name), then \"$3\" copied"
  start_lexra
  # Peak memory counts from here ("5" resets the high-water mark).
  echo 5 > "/proc/$LEXRA_PID/clear_refs"
  local rss out answer requests hwm extra
  rss=$(kb VmRSS)
  out=$("$BUILD/bench/selection_flood" "$WID" 8 95 338 332 "$1" "$SECONDS_OF_FLOOD" "$3" "$2" "$RATE" || true)
  echo "$out"
  kill -0 "$LEXRA_PID" 2>/dev/null || { echo "lexra died" >&2; exit 1; }
  hwm=$(kb VmHWM)
  extra=$(awk -v b="$rss" -v a="$hwm" 'BEGIN { printf "%.1f", (a - b) / 1024 }')
  answer=$(echo "$out" | awk '/^answer:/ && $2 != "missed" {print $2}')
  requests=$(echo "$out" | awk '/^requests/ {print $6}')
  echo "answered within 1 s: $(verdict "$answer" 1000)"
  echo "peak memory $extra MB over the $((rss / 1024)) MB before: under 10 MB: $(verdict "$extra" 10)"
  echo "requests to the next owner under 100: $(verdict "$requests" 100)"
  stop_lexra
}

for RATE in $RATES; do
  flood clipboard silent elephant
  flood clipboard refuse mountain
  flood primary silent kucing
  flood primary refuse sekolah
done
