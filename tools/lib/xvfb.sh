# Sourced by the scripts that run lexra on a virtual X server (the smoke
# test, the screenshot script, the window measurements). They set WORK to a
# scratch directory and keep the programs they start in XVFB_PID and
# LEXRA_PID; lexra_cleanup (installed as the EXIT trap) stops both and
# removes WORK.

XVFB_PID=""
LEXRA_PID=""

lexra_cleanup() {
  [ -n "$LEXRA_PID" ] && kill "$LEXRA_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}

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
