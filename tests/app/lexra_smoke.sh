#!/usr/bin/env bash
# Smoke test of the real lexra binary on a virtual X server (Xvfb):
# packs the installed FreeDict data into a scratch directory, starts lexra
# there, waits for its window, types "walked" and releases Enter, and checks
# that the translation view shows "walk" (copied out through the clipboard)
# and that the status line reads the same for two English words and
# differently for a word that is not found. Leaves a screenshot.
#   lexra_smoke.sh LEXRA LEXRA_PACK SCREENSHOT.png
set -euo pipefail
LEXRA=$(realpath "$1")
PACK=$(realpath "$2")
SHOT=$3

WORK=$(mktemp -d)
# shellcheck source=../../tools/lib/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/xvfb.sh"
trap lexra_cleanup EXIT

"$PACK" freedict --out "$WORK" >/dev/null

start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }

launch_lexra "$WORK" "$LEXRA"
wait_lexra_window
eval "$(xdotool getwindowgeometry --shell "$WID")"  # X, Y, WIDTH, HEIGHT
[ "$WIDTH" = 354 ] && [ "$HEIGHT" = 435 ] || fail "window is ${WIDTH}x${HEIGHT}, not 354x435"

status_crop() {  # the status line's pixels, as text
  import -window root -crop "338x20+$((X + 8))+$((Y + 407))" +repage txt:- | tail -n +2 | md5sum
}

# Selects the word box's text, types `word` and releases Enter.
look_up() {
  xdotool windowfocus --sync "$WID" 2>/dev/null || true
  xdotool mousemove --window "$WID" 50 74 click --repeat 3 1
  xdotool key ctrl+a BackSpace
  xdotool type --delay 20 "$1"
  xdotool key Return
  sleep 0.3
}

translation_text() {
  xdotool mousemove --window "$WID" 200 120 click 1
  xdotool key ctrl+a ctrl+c
  sleep 0.2
  xclip -o -selection clipboard 2>/dev/null || true
}

# The sets may still be loading at first: try until the word is found.
text=""
for _ in $(seq 20); do
  look_up walked
  text=$(translation_text)
  case "$text" in walk\ *) break ;; esac
  sleep 0.5
done
case "$text" in walk\ *) ;; *) fail "translation view shows '$text', not the meaning of 'walk'" ;; esac
english1=$(status_crop)

look_up apple
english2=$(status_crop)
look_up zzqqzz
# On a busy machine the miss may take a moment to show: wait for the change.
for _ in $(seq 50); do
  missing=$(status_crop)
  [ "$missing" != "$english1" ] && break
  sleep 0.1
done
[ "$english1" = "$english2" ] || fail "two English words give different status lines"
[ "$english1" != "$missing" ] || fail "a missing word gives the same status line as an English word"
kill -0 "$LEXRA_PID" 2>/dev/null || fail "lexra died"
look_up walked
import -window root -crop "354x435+$X+$Y" +repage "$SHOT"

# The close image ends the program with exit status 0 (and, in a sanitizer
# build, with its leak check passed).
xdotool mousemove --window "$WID" 321 15 click 1
for _ in $(seq 300); do kill -0 "$LEXRA_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$LEXRA_PID" 2>/dev/null && fail "lexra did not close"
status=0
wait "$LEXRA_PID" || status=$?
LEXRA_PID=""
[ "$status" = 0 ] || fail "lexra exited with status $status"
echo "lexra smoke test passed: '$text'; screenshot $SHOT"
