#!/usr/bin/env bash
# Smoke test of clipboard and selection watching in the real lexra binary on
# a virtual X server (Xvfb), with xclip as the other program: a word copied
# to the clipboard and a word selected (PRIMARY) are each looked up and show
# exactly what typing them shows (the word pane and the status line compared
# pixel for pixel), a selection made while the mouse button is held only at
# its release; lexra's own selection in its word box is not looked up;
# a 1 MB copy changes nothing.
#   lexra_clipboard_smoke.sh LEXRA LEXRA_PACK
set -euo pipefail
LEXRA=$(realpath "$1")
PACK=$(realpath "$2")

WORK=$(mktemp -d)
# shellcheck source=../../tools/lib/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/xvfb.sh"
trap lexra_cleanup EXIT

"$PACK" freedict --out "$WORK" >/dev/null
printf '[General]\r\nUseClipboard=1\r\nUseSelection=1\r\n' > "$WORK/Lexra.ini"
start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }

launch_lexra "$WORK" "$LEXRA"
wait_lexra_window
eval "$(xdotool getwindowgeometry --shell "$WID")"  # X, Y

# The word pane and the status line, as a checksum of their pixels.
pane() { import -window root -crop "338x332+$((X + 8))+$((Y + 95))" +repage txt:- | tail -n +2 | md5sum; }
# Types `word` into the word box (selecting what was there) and releases Enter.
look_up() {
  xdotool windowfocus --sync "$WID" 2>/dev/null || true
  xdotool mousemove --window "$WID" 50 74 click --repeat 3 1
  xdotool key ctrl+a BackSpace
  xdotool type --delay 20 "$1"
  xdotool key Return
  sleep 0.4
}
# Waits until the pane shows `expected`.
wait_for() {
  for _ in $(seq 50); do [ "$(pane)" = "$1" ] && return 0; sleep 0.1; done
  return 1
}
# The pane once it has stopped changing (two reads 0.3 s apart agree), so
# that a lookup still being drawn on a busy machine is never taken for its
# answer. With `other`, waits first until the pane differs from it.
settled() {
  local other=${1:-} last now
  if [ -n "$other" ]; then
    for _ in $(seq 50); do [ "$(pane)" != "$other" ] && break; sleep 0.1; done
  fi
  last=$(pane)
  for _ in $(seq 20); do
    sleep 0.3
    now=$(pane)
    [ "$now" = "$last" ] && break
    last=$now
  done
  echo "$now"
}

# The dictionaries load in the background: wait until "walked" is found.
for _ in $(seq 30); do
  look_up zzqqzz
  missing=$(settled)
  look_up walked
  walked=$(settled)
  [ "$walked" != "$missing" ] && break
  sleep 0.5
done
[ "$walked" != "$missing" ] || fail "walked is never found"
look_up rumah
rumah=$(settled "$walked")
[ "$rumah" != "$walked" ] || fail "rumah looks like walked"

look_up zzqqzz
wait_for "$missing" || fail "zzqqzz does not show what it showed before"
printf 'Walked.' | xclip -selection clipboard
wait_for "$walked" || fail "the copied word was not looked up"

look_up zzqqzz
wait_for "$missing" || fail "zzqqzz does not show what it showed before"
# The word box's own selection (made by look_up) was not looked up.
[ "$(settled)" = "$missing" ] || fail "lexra looked up its own selection"
printf ' Rumah' | xclip -selection primary
wait_for "$rumah" || fail "the selected word was not looked up"

# A selection that changes while the mouse button is held is looked up
# only once the button is released, never half-made.
look_up zzqqzz
wait_for "$missing" || fail "zzqqzz does not show what it showed before"
xdotool mousemove 0 0 mousedown 1
printf 'wal' | xclip -selection primary
sleep 0.5
printf 'walked.' | xclip -selection primary
sleep 0.5
[ "$(pane)" = "$missing" ] || fail "a selection was looked up while the button was held"
xdotool mouseup 1
wait_for "$walked" || fail "the selection was not looked up at the release"

look_up zzqqzz
wait_for "$missing" || fail "zzqqzz does not show what it showed before"
head -c 1048576 /dev/zero | tr '\0' 'a' | xclip -selection clipboard
sleep 1
[ "$(pane)" = "$missing" ] || fail "a 1 MB copy changed the window"
printf 'walked' | xclip -selection clipboard
wait_for "$walked" || fail "the word copied after 1 MB was not looked up"
kill -0 "$LEXRA_PID" 2>/dev/null || fail "lexra died"
echo "lexra clipboard smoke test passed"
