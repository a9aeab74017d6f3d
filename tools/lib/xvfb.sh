# shellcheck shell=bash
# Sourced by the scripts that run lexra on a virtual X server (the smoke
# tests, the screenshot scripts, the benchmarks). They set WORK to a scratch
# directory and keep the programs they start in XVFB_PID and LEXRA_PID;
# lexra_cleanup (installed as the EXIT trap) stops both and removes WORK.

XVFB_PID=""
LEXRA_PID=""
# The main window's title, as a pattern for xdotool search.
LEXRA_TITLE='^Lexra 8\.1 $'

lexra_cleanup() {
  [ -n "$LEXRA_PID" ] && kill "$LEXRA_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}

# fail MESSAGE: prints "FAIL: MESSAGE" on stderr and exits with 1.
fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts Xvfb on a free display, chosen by the server itself, and exports
# DISPLAY. Fails when the server did not tell its display. XVFB_SCREEN
# overrides the screen's size and depth (1024x768x24).
start_xvfb() {
  local file="$WORK/display"
  exec 3<> "$file"
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.1; done
  DISPLAY=":$(head -n1 "$file" | tr -d '[:space:]')"
  export DISPLAY
  [ "$DISPLAY" != ":" ]
}

# launch_lexra DIR PROGRAM [ARG...]: starts PROGRAM in DIR on the X server
# (QT_QPA_PLATFORM=xcb) in the background and keeps its id in LEXRA_PID.
# Variables set before the call (QT_SCALE_FACTOR=2 launch_lexra ...) and
# redirections of the call reach the program.
launch_lexra() {
  local dir=$1
  shift
  (cd "$dir" && QT_QPA_PLATFORM=xcb exec "$@") &
  LEXRA_PID=$!
}

# find_window PATTERN [TRIES]: prints the id of the first visible window
# whose title matches PATTERN, looking every 0.1 s, TRIES times (100 by
# default); returns 1 when none showed.
find_window() {
  local wid=""
  for _ in $(seq "${2:-100}"); do
    wid=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    sleep 0.1
  done
  return 1
}

# wait_lexra_window: waits up to 20 s for the main window of the lexra in
# LEXRA_PID and sets WID to its id. Fails (see fail) as soon as that process
# has ended, or when no window showed.
wait_lexra_window() {
  WID=""
  for _ in $(seq 200); do
    WID=$(xdotool search --onlyvisible --name "$LEXRA_TITLE" 2>/dev/null | head -n1 || true)
    [ -n "$WID" ] && return 0
    kill -0 "$LEXRA_PID" 2>/dev/null || fail "lexra exited before showing its window"
    sleep 0.1
  done
  fail "no lexra window"
}

# lexra_windows: prints how many lexra main windows are visible.
lexra_windows() { xdotool search --onlyvisible --name "$LEXRA_TITLE" 2>/dev/null | wc -l; }

# wait_lexra_windows COUNT: waits up to 20 s until exactly COUNT lexra main
# windows are visible; returns 1 when they never were.
wait_lexra_windows() {
  for _ in $(seq 200); do
    [ "$(lexra_windows)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# wait_lexra_status PROGRAM TEXT: waits up to 10 s until "PROGRAM --status"
# (the running window's status line) reads TEXT. Fails (see fail) when it
# never did, naming what it read last.
wait_lexra_status() {
  local status=""
  for _ in $(seq 100); do
    status=$("$1" --status 2>/dev/null || true)
    [ "$status" = "$2" ] && return 0
    sleep 0.1
  done
  fail "the status line reads '$status', not '$2'"
}

# stop_lexra: ends the lexra in LEXRA_PID, waits for it and clears LEXRA_PID.
stop_lexra() {
  kill "$LEXRA_PID" 2>/dev/null || true
  wait "$LEXRA_PID" 2>/dev/null || true
  LEXRA_PID=""
}

# grab_window WID FILE: saves window WID with a margin of 10 pixels of the
# desktop around it as FILE.
grab_window() {
  # shellcheck disable=SC2034  # SCREEN and WINDOW are set by the eval too
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "$((WIDTH + 20))x$((HEIGHT + 20))+$((X - 10))+$((Y - 10))" +repage "$2"
}
