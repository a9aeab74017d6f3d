#!/usr/bin/env bash
# The real program with a hostile "Lexra.ini" on a virtual X server. A FIFO
# once hung the window before it showed (and the start lock it held made
# every later start wait); a link to /dev/zero made it read without end.
# Each must now give a window at once that says on its status line why the
# file is not used, serve a later start without delay, and be left as it was.
#   lexra_settings_smoke.sh LEXRA LEXRA_PACK
set -euo pipefail
LEXRA=$(realpath "$1")
PACK=$(realpath "$2")
WORK=$(mktemp -d)
# shellcheck source=../../tools/lib/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/xvfb.sh"
trap lexra_cleanup EXIT

mkdir -p "$WORK/data" "$WORK/runtime"
chmod 700 "$WORK/runtime"
"$PACK" freedict --out "$WORK/data" >/dev/null
start_xvfb || fail "Xvfb did not start"
export XDG_RUNTIME_DIR="$WORK/runtime" QT_QPA_PLATFORM=xcb
REFUSED=" Lexra.ini is not a regular file: defaults in use"

# cpu_seconds PID: the processor time PID has used, in whole seconds.
cpu_seconds() {
  local ticks
  ticks=$(awk '{print $14 + $15}' "/proc/$1/stat")
  echo $((ticks / $(getconf CLK_TCK)))
}

# A start lock left held would make the second start wait out its timeout
# (10 s); a start under the sanitizers on a loaded machine takes seconds of
# its own.
SECOND_START_LIMIT_MS=3000
if grep -qa -e __asan_init -e __tsan_init "$LEXRA"; then SECOND_START_LIMIT_MS=8000; fi

for kind in fifo zero; do
  rm -f "$WORK/data/Lexra.ini"
  case $kind in
    fifo) mkfifo "$WORK/data/Lexra.ini" ;;
    zero) ln -s /dev/zero "$WORK/data/Lexra.ini" ;;
  esac
  # A window that read /dev/zero would fill the memory; its address space
  # is limited to 4 GiB so that it fails soon (not under the sanitizers,
  # which reserve vast ranges).
  if grep -qa -e __asan_init -e __tsan_init "$LEXRA"; then
    launch_lexra "$WORK/data" "$LEXRA"
  else
    launch_lexra "$WORK/data" bash -c 'ulimit -v 4194304 && exec "$0"' "$LEXRA"
  fi
  wait_lexra_window
  wait_lexra_status "$LEXRA" "$REFUSED"
  # A later start finds the window at once: no start lock is left held.
  started=$(date +%s%N)
  timeout 20 "$LEXRA" walked || fail "$kind: a second start did not exit with 0"
  elapsed=$((($(date +%s%N) - started) / 1000000))
  [ "$elapsed" -lt "$SECOND_START_LIMIT_MS" ] || fail "$kind: a second start took $elapsed ms"
  wait_lexra_status "$LEXRA" " English word"
  [ "$(lexra_windows)" = 1 ] || fail "$kind: $(lexra_windows) windows are open, not 1"
  # The window does not spin on the file.
  [ "$(cpu_seconds "$LEXRA_PID")" -lt 10 ] || fail "$kind: the window used $(cpu_seconds "$LEXRA_PID") s of processor time"
  case $kind in
    fifo) [ -p "$WORK/data/Lexra.ini" ] || fail "the FIFO was replaced" ;;
    zero) [ "$(readlink "$WORK/data/Lexra.ini")" = /dev/zero ] || fail "the link was replaced" ;;
  esac
  stop_lexra
done
echo "lexra settings smoke test passed"
