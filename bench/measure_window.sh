#!/usr/bin/env bash
# Measures the main window on a virtual X server (Xvfb), with the real
# dictionary and with a 1,000,000-entry English set:
#   start to first painted frame, start to the end of loading, release of
#   Enter to filled views (bench_window); idle CPU over 60 s with clipboard
#   monitoring on, and resident memory, of the real lexra.
# Run from the repository root after a Release build:  bench/measure_window.sh
# IDLE_SECONDS=60 by default.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD:-$ROOT/build}
IDLE_SECONDS=${IDLE_SECONDS:-60}
WORK=$(mktemp -d)
# shellcheck source=../tools/lib/xvfb.sh
. "$ROOT/tools/lib/xvfb.sh"
trap lexra_cleanup EXIT

mkdir -p "$WORK/real" "$WORK/large"
"$BUILD/tools/lexra-pack" freedict --out "$WORK/real" >/dev/null
cp "$WORK/real/DataId.dat" "$WORK/real/DataPr.dat" "$WORK/large/"
"$BUILD/tools/lexra-pack" synthetic --entries 1000000 --out "$WORK/large/DataEn.dat" >/dev/null

start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb

for set in real large; do
  echo "== $set data"
  for run in 1 2 3; do
    (cd "$WORK/$set" && LEXRA_BENCH_T0_NS=$(date +%s%N) exec "$BUILD/bench/bench_window" \
      $([ "$run" = 3 ] && [ "$set" = real ] && echo walked make run house rumah) 2>/dev/null)
  done
done

echo "== idle, clipboard monitoring on, real data (${IDLE_SECONDS} s)"
printf '[General]\r\nUseClipboard=1\r\n' > "$WORK/real/Lexra.ini"
launch_lexra "$WORK/real" "$BUILD/app/lexra" 2>/dev/null
sleep 3
ticks() { awk '{print $14 + $15}' "/proc/$LEXRA_PID/stat"; }
before=$(ticks)
sleep "$IDLE_SECONDS"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v d=$((after - before)) -v hz="$hz" -v s="$IDLE_SECONDS" \
  'BEGIN { printf "idle_cpu_percent %.3f (%d ticks in %d s)\n", 100 * d / hz / s, d, s }'
grep -E 'VmRSS|VmHWM' "/proc/$LEXRA_PID/status"
