#!/usr/bin/env bash
# What the packed data's size costs the window and the loader: the files
# packed as they ship, beside the same files without the written vocabulary
# (--no-written), measured alternately on one virtual X server:
#   - bench_window: start to " OK" (the loader's end) and to the first frame;
#   - bench_load on the real "DataEn.dat": loading beside the bare UCL decode.
# Prints the medians of RUNS alternating starts (default 9) of each.
# Run from the repository root after a Release build:  bench/data_cost.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD:-$ROOT/build}
RUNS=${RUNS:-9}
WORK=$(mktemp -d)
# shellcheck source=../tools/lib/xvfb.sh
. "$ROOT/tools/lib/xvfb.sh"
trap lexra_cleanup EXIT

mkdir -p "$WORK/without" "$WORK/shipped"
"$BUILD/tools/lexra-pack" freedict --no-written --out "$WORK/without" >/dev/null 2>&1
"$BUILD/tools/lexra-pack" freedict --out "$WORK/shipped" >/dev/null 2>&1
for set in without shipped; do
  "$BUILD/tools/lexra-pack" info "$WORK/$set/DataEn.dat" "$WORK/$set/DataId.dat" | sed "s|$WORK/||"
done

start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
for run in $(seq "$RUNS"); do
  for set in without shipped; do
    (cd "$WORK/$set" && LEXRA_BENCH_T0_NS=$(date +%s%N) exec "$BUILD/bench/bench_window" 2>/dev/null) |
      sed "s/^/$set /" >>"$WORK/window.txt"
  done
done
echo "== bench_window, median of $RUNS starts each (ms)"
awk '{ key = $1 " " $2; v[key] = v[key] " " $3 } END { for (k in v) print k, v[k] }' "$WORK/window.txt" |
  python3 -c '
import sys, statistics
for line in sorted(sys.stdin):
    parts = line.split()
    try:
        values = [float(x) for x in parts[2:]]
    except ValueError:
        continue
    print(f"{parts[0]:8} {parts[1]:32} {statistics.median(values):8.1f}")'

echo "== bench_load on DataEn.dat"
for set in without shipped; do
  echo "-- $set"
  LEXRA_BENCH_LOAD_DIR="$WORK/$set" "$BUILD/bench/bench_load" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "median" || true
done
