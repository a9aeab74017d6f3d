#!/usr/bin/env bash
# Measures the tray icon, the global shortcut and selections looked up at
# the end of the gesture, with the real lexra on a virtual X server (Xvfb),
# the real dictionary, and a stand-in system tray (bench/desk_probe.cpp):
#   1. shortcut pressed to answer shown, the window hidden in the tray,
#      monitoring off, 20 words selected with xclip (goal: median under
#      50 ms);
#   2. idle processor time and wake-ups over IDLE_SECONDS (60 by default)
#      with clipboard monitoring on: without the tray icon and the shortcut
#      ("TrayIcon=0", "HotKey=" empty), then with both and selected text
#      watched (goal: no more than without).
# The answer is seen in the window's pixels once they have settled, timed
# from the server's key press (an XInput 2 raw event). A mouse drag
# released to answer shown is measured with the clipboard figures
# (bench/clipboard_watch.sh).
# Run from the repository root after a Release build:  bench/desk_access.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD:-$ROOT/build}
LEXRA=${LEXRA:-$BUILD/app/lexra}
IDLE_SECONDS=${IDLE_SECONDS:-60}
WORK=$(mktemp -d)
# shellcheck source=../tools/lib/xvfb.sh
. "$ROOT/tools/lib/xvfb.sh"
TRAY_PID=""
cleanup() {
  [ -n "$TRAY_PID" ] && kill "$TRAY_PID" 2>/dev/null || true
  lexra_cleanup
}
trap cleanup EXIT

"$BUILD/tools/lexra-pack" freedict --out "$WORK" >/dev/null
start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }
export XDG_RUNTIME_DIR="$WORK/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$BUILD/bench/desk_probe" tray > "$WORK/tray.out" &
TRAY_PID=$!
for _ in $(seq 50); do [ -s "$WORK/tray.out" ] && break; sleep 0.1; done

# run_lexra INI: a lexra with INI, its dictionaries loaded; sets WID.
run_lexra() {
  printf '%s' "$1" > "$WORK/Lexra.ini"
  launch_lexra "$WORK" "$LEXRA" 2>/dev/null
  WID=$(find_window "$LEXRA_TITLE" 200) || { echo "no lexra window" >&2; exit 1; }
  # Loaded once the status line tells anything else than the loading.
  local status=""
  for _ in $(seq 200); do
    status=$("$LEXRA" --status 2>/dev/null || true)
    [ -n "$status" ] && [ "$status" != " Loading Data..." ] && break
    sleep 0.1
  done
  xdotool mousemove 0 0
}
median_of() { awk '/^median/ {print $2}'; }
verdict() {  # value, limit
  awk -v v="$1" -v l="$2" 'BEGIN { print (v != "" && v + 0 < l + 0) ? "goal met" : "GOAL MISSED" }'
}
WORDS_EN="apple house water book tree river mountain happy walked green school friend window bread music
  teacher garden table money horse"

echo "== shortcut pressed to answer shown, window hidden in the tray (20 words)"
run_lexra $'[General]\r\nCloseToTray=1\r\n'
# shellcheck disable=SC2086
hotkey=$("$BUILD/bench/desk_probe" hotkey "$WID" 8 95 338 332 $WORDS_EN || true)
echo "$hotkey" | tail -n 1
echo "under 50 ms: $(verdict "$(echo "$hotkey" | median_of)" 50)"
stop_lexra

# Processor ticks and context switches (wake-ups) of every thread.
ticks() { awk '{print $14 + $15}' "/proc/$LEXRA_PID/stat"; }
switches() { cat /proc/"$LEXRA_PID"/task/*/status | awk '/ctxt_switches/ {s += $2} END {print s}'; }
hz=$(getconf CLK_TCK)
idle() {  # label, ini
  run_lexra "$2"
  sleep 3
  local t0 s0 t1 s1
  t0=$(ticks); s0=$(switches)
  sleep "$IDLE_SECONDS"
  t1=$(ticks); s1=$(switches)
  awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$IDLE_SECONDS" -v w=$((s1 - s0)) -v l="$1" \
    'BEGIN { printf "%-40s cpu %.3f%% (%d ticks), %.1f wake-ups/s\n", l, 100 * d / hz / s, d, w / s }'
  stop_lexra
}
echo "== idle, clipboard monitoring on (${IDLE_SECONDS} s each)"
idle "without tray icon and shortcut" $'[General]\r\nUseClipboard=1\r\nTrayIcon=0\r\nHotKey=\r\n'
idle "tray icon, shortcut, selected text" $'[General]\r\nUseClipboard=1\r\nUseSelection=1\r\n'
