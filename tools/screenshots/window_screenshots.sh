#!/usr/bin/env bash
# Screenshots of every window of the real lexra on a virtual X server: the
# main window in full and compact mode with the options and about windows
# opened from each, the add-word window, the study-list window and the word
# box's list of recent words, at each of the given Qt scale
# factors (device pixel ratios), for checking by eye that every caption is
# whole and nothing overlaps.
#   tools/screenshots/window_screenshots.sh LEXRA LEXRA_PACK OUT_DIR [SCALE...]
# Writes OUT_DIR/x<S>_<full|compact>_<main|options|about>.png and
# OUT_DIR/x<S>_full_<addword|study|recent>.png. Scales default to 1 and 2.
set -euo pipefail
LEXRA=$(realpath "$1")
PACK=$(realpath "$2")
OUT=$(realpath -m "$3")
shift 3
SCALES=("$@")
[ ${#SCALES[@]} -gt 0 ] || SCALES=(1 2)
WORD=${LEXRA_SHOT_WORD:-makan}
mkdir -p "$OUT"

WORK=$(mktemp -d)
# shellcheck source=../lib/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../lib/xvfb.sh"
trap lexra_cleanup EXIT

"$PACK" freedict --out "$WORK" >/dev/null

# Room for the main window at twice its size.
XVFB_SCREEN=1600x1200x24 start_xvfb || fail "Xvfb did not start"
xsetroot -solid '#808080' 2>/dev/null || true

click_at() {  # window id, scale, x, y in the window's own pixels at scale 1
  xdotool mousemove --window "$1" "$(($3 * $2))" "$(($4 * $2))" click 1
}

# Opens a secondary window by a click, grabs it and closes it with Escape.
shoot_dialog() {  # main window id, scale, x, y, title pattern, output file
  click_at "$1" "$2" "$3" "$4"
  local wid
  wid=$(find_window "$5") || fail "no window $5"
  sleep 0.5
  xdotool mousemove 5 5
  sleep 0.2
  grab_window "$wid" "$6"
  xdotool key Escape
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "$5" >/dev/null 2>&1 || break
    sleep 0.1
  done
}

shoot() {  # scale, compact (0 or 1)
  local s=$1 mode=full
  [ "$2" = 1 ] && mode=compact
  printf '[General]\r\nSkin=0\r\nShowContain=1\r\nShowPhrase=1\r\nUseClipboard=0\r\nAlwaysOnTop=0\r\nCompactMode=%s\r\n' \
    "$2" > "$WORK/Lexra.ini"
  QT_SCALE_FACTOR=$s launch_lexra "$WORK" "$LEXRA"
  local wid
  wid=$(find_window "$LEXRA_TITLE") || fail "no lexra window"
  sleep 1.5
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  xdotool type --delay 20 "$WORD"
  xdotool key Return
  sleep 0.8
  xdotool mousemove 5 5
  sleep 0.3
  grab_window "$wid" "$OUT/x${s}_${mode}_main.png"
  if [ "$2" = 0 ]; then
    # Two study words (Ctrl+D), the study list (Ctrl+L), then the recent
    # words under the word box (Down).
    xdotool key ctrl+d
    xdotool key ctrl+a
    xdotool type --delay 20 "${LEXRA_SHOT_WORD2:-house}"
    xdotool key Return
    sleep 0.5
    xdotool key ctrl+d ctrl+l
    local study
    study=$(find_window '^Lexra - Study List$') || fail "no study-list window"
    sleep 0.5
    xdotool mousemove 5 5
    sleep 0.2
    grab_window "$study" "$OUT/x${s}_${mode}_study.png"
    xdotool key Escape
    sleep 0.3
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    xdotool key Down
    sleep 0.5
    grab_window "$wid" "$OUT/x${s}_${mode}_recent.png"
    xdotool key Escape
    sleep 0.3
    shoot_dialog "$wid" "$s" 289 74 '^F2$' "$OUT/x${s}_${mode}_options.png"
    shoot_dialog "$wid" "$s" 335 74 '^About Lexra$' "$OUT/x${s}_${mode}_about.png"
    click_at "$wid" "$s" 266 74
    local add
    add=$(find_window '^FAddWord$') || fail "no add-word window"
    sleep 0.5
    xdotool mousemove 5 5
    sleep 0.2
    grab_window "$add" "$OUT/x${s}_${mode}_addword.png"
  else
    shoot_dialog "$wid" "$s" 42 72 '^F2$' "$OUT/x${s}_${mode}_options.png"
    shoot_dialog "$wid" "$s" 86 72 '^About Lexra$' "$OUT/x${s}_${mode}_about.png"
  fi
  stop_lexra
}

for s in "${SCALES[@]}"; do
  shoot "$s" 0
  shoot "$s" 1
  echo "scale $s: $OUT/x${s}_*.png"
done
