#!/usr/bin/env bash
# Screenshots of the real lexra in chosen skins, full and compact mode, on a
# virtual X server, for looking at the skinned title band, frame, gradients,
# buttons and list rows by eye.
#   tools/screenshots/skin_screenshots.sh LEXRA LEXRA_PACK OUT_DIR [SKIN...]
# Writes OUT_DIR/skin<N>_full.png and OUT_DIR/skin<N>_compact.png (the
# window with a margin of the desktop around it). Skins default to 0 and 18.
set -euo pipefail
LEXRA=$(realpath "$1")
PACK=$(realpath "$2")
OUT=$(realpath -m "$3")
shift 3
SKINS=("$@")
[ ${#SKINS[@]} -gt 0 ] || SKINS=(0 18)
WORD=${LEXRA_SHOT_WORD:-makan}  # a word with related entries and phrases
mkdir -p "$OUT"

WORK=$(mktemp -d)
# shellcheck source=../lib/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../lib/xvfb.sh"
trap lexra_cleanup EXIT

"$PACK" freedict --out "$WORK" >/dev/null

start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }
# A grey desktop, so the window's rounded corners show.
xsetroot -solid '#808080' 2>/dev/null || true

shoot() {  # skin, compact (0 or 1), output file
  printf '[General]\r\nSkin=%s\r\nShowContain=1\r\nShowPhrase=1\r\nUseClipboard=1\r\nAlwaysOnTop=0\r\nCompactMode=%s\r\n' \
    "$1" "$2" > "$WORK/Lexra.ini"
  launch_lexra "$WORK" "$LEXRA"
  wait_lexra_window
  sleep 1.5  # loading the dictionaries
  xdotool windowfocus --sync "$WID" 2>/dev/null || true
  xdotool type --delay 20 "$WORD"
  xdotool key Return
  sleep 0.8
  if [ "$2" = 0 ]; then
    # Select the first word of WordList and the third row (a phrase) of
    # PhraseList, so selected and unselected rows show side by side.
    xdotool mousemove --window "$WID" 40 100 click 1
    xdotool mousemove --window "$WID" 60 339 click 1
    sleep 0.3
  fi
  # Hover nothing: the pointer off the window.
  xdotool mousemove 5 5
  sleep 0.3
  grab_window "$WID" "$3"
  stop_lexra
}

for skin in "${SKINS[@]}"; do
  shoot "$skin" 0 "$OUT/skin${skin}_full.png"
  shoot "$skin" 1 "$OUT/skin${skin}_compact.png"
  echo "skin $skin: $OUT/skin${skin}_full.png $OUT/skin${skin}_compact.png"
done
