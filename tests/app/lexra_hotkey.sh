#!/usr/bin/env bash
# The global shortcut of the real lexra on a virtual X server (Xvfb), with
# xclip selecting and xdotool pressing the keys as other X clients:
#   - a combination another program holds: the status line says so;
#   - an empty "HotKey" grabs nothing (a later window gets the combination);
#   - Ctrl+Alt+L pressed elsewhere looks up the selected word, with
#     monitoring off.
#   lexra_hotkey.sh LEXRA LEXRA_PACK
set -euo pipefail
LEXRA=$(realpath "$1")
PACK=$(realpath "$2")

WORK=$(mktemp -d)
# shellcheck source=../../tools/lib/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/xvfb.sh"
OTHER_PID=""
cleanup() {
  [ -n "$OTHER_PID" ] && kill "$OTHER_PID" 2>/dev/null || true
  lexra_cleanup
}
trap cleanup EXIT

mkdir -p "$WORK/main" "$WORK/other"
"$PACK" freedict --out "$WORK/main" >/dev/null
cp "$WORK/main"/*.dat "$WORK/other/"
start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }
# Every window a socket of its own for `lexra --status`.
export XDG_RUNTIME_DIR="$WORK/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# start_other INI: another lexra, of its own (no single window), with INI.
start_other() {
  printf '%s' "$1" > "$WORK/other/Lexra.ini"
  (cd "$WORK/other" && QT_QPA_PLATFORM=xcb exec "$LEXRA" --new-instance) 2>/dev/null &
  OTHER_PID=$!
  # Its window shows once it has grabbed, or not, its combination.
  for _ in $(seq 200); do
    [ "$(lexra_windows)" -ge 1 ] && return 0
    sleep 0.1
  done
  fail "the other lexra showed no window"
}
stop_other() {
  kill "$OTHER_PID" 2>/dev/null || true
  wait "$OTHER_PID" 2>/dev/null || true
  OTHER_PID=""
  wait_lexra_windows 0 || fail "the other lexra's window stayed"
}

# 1. Another program holds Ctrl+Alt+L first.
start_other $'[General]\r\n'
launch_lexra "$WORK/main" "$LEXRA" 2>/dev/null
wait_lexra_windows 2 || fail "no second window"
wait_lexra_status "$LEXRA" " OK; HotKey Ctrl+Alt+L is held by another program"
stop_lexra
stop_other

# 2. A window with an empty "HotKey" grabs nothing: the next one gets it.
start_other $'[General]\r\nHotKey=\r\n'
launch_lexra "$WORK/main" "$LEXRA" 2>/dev/null
wait_lexra_windows 2 || fail "no second window"
wait_lexra_status "$LEXRA" " OK"

# 3. The shortcut, with monitoring off (the default), looks up the word
# selected in another program.
printf ' Rumah, ' | xclip -selection primary
xdotool mousemove 0 0 key ctrl+alt+l
wait_lexra_status "$LEXRA" " Indonesian word"
# Pressed again with the clipboard only: PRIMARY is gone, so the copy counts.
printf 'walked' | xclip -selection clipboard
printf '' | xclip -selection primary
xdotool key ctrl+alt+l
wait_lexra_status "$LEXRA" " English word"
kill -0 "$LEXRA_PID" 2>/dev/null || fail "lexra died"
echo "lexra hotkey test passed"
