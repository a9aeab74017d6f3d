#!/usr/bin/env bash
# The window's start, two builds side by side: alternating starts of each
# build's bench_window (bench/window_bench.cpp) on Xvfb, in one directory
# of packed data (the real dictionary, or with LARGE=1 a 1,000,000-entry
# English set), after one start that leaves the decoded-data cache there.
# Prints the medians (and minimums) of start to first painted frame and
# start to the end of loading (" OK").
#   bench/window_start_compare.sh NEW_BUILD_DIR OLD_BUILD_DIR [STARTS]
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
NEW=$(realpath "$1")
OLD=$(realpath "$2")
STARTS=${3:-14}
WORK=$(mktemp -d)
# shellcheck source=../tools/lib/xvfb.sh
. "$ROOT/tools/lib/xvfb.sh"
trap lexra_cleanup EXIT
mkdir -p "$WORK/data"
"$NEW/tools/lexra-pack" freedict --out "$WORK/data" >/dev/null
if [ "${LARGE:-0}" = 1 ]; then
  "$NEW/tools/lexra-pack" synthetic --entries 1000000 --out "$WORK/data/DataEn.dat" >/dev/null
fi
start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
run() {  # build, then the figures of one start
  (cd "$WORK/data" && LEXRA_BENCH_T0_NS=$(date +%s%N) exec "$1/bench/bench_window" 2>/dev/null) |
    awk '/^first_paint_ms/ {p = $2} /^loaded_ms/ {l = $2} END {print p, l}'
}
run "$NEW" >/dev/null  # writes the cache
for i in $(seq "$STARTS"); do
  echo "new $(run "$NEW")" >> "$WORK/times"
  echo "old $(run "$OLD")" >> "$WORK/times"
done
for b in new old; do
  for col in 2 3; do
    grep "^$b " "$WORK/times" | cut -d' ' -f$col | sort -n |
      awk -v b=$b -v what=$([ $col = 2 ] && echo first_paint || echo loaded) \
        '{v[NR] = $1} END {printf "%s %s_ms median %.1f (min %.1f) of %d\n", b, what, v[int((NR + 1) / 2)], v[1], NR}'
  done
done
