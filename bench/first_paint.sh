#!/usr/bin/env bash
# First paint of the window, two builds side by side: alternating starts
# of each build's lexra on Xvfb, in one directory of packed data, each
# timed by bench/first_paint_probe (an X client that sees the first drawing
# into the window, from exec) and then closed. Cold: the page cache dropped
# before each start where the system allows it (root); warm: not.
#   bench/first_paint.sh NEW_LEXRA OLD_LEXRA [STARTS]   (default 14)
# Environment: BUILD (default build), for lexra-pack and the probe.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD:-$ROOT/build}
NEW=$(realpath "$1")
OLD=$(realpath "$2")
STARTS=${3:-14}
WORK=$(mktemp -d)
# shellcheck source=../tools/lib/xvfb.sh
. "$ROOT/tools/lib/xvfb.sh"
trap lexra_cleanup EXIT
mkdir -p "$WORK/data" "$WORK/home"
"$BUILD/tools/lexra-pack" freedict --out "$WORK/data" >/dev/null
start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb HOME=$WORK/home XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
probe() { (cd "$WORK/data" && "$BUILD/bench/first_paint_probe" "$1" 2>/dev/null) | awk '{print $2}'; }
probe "$NEW" >/dev/null  # the decoded-data cache
for kind in cold warm; do
  for i in $(seq "$STARTS"); do
    for b in new old; do
      [ "$kind" = cold ] && { sync; echo 1 > /proc/sys/vm/drop_caches 2>/dev/null || true; }
      exe=$NEW; [ $b = old ] && exe=$OLD
      echo "$kind $b $(probe "$exe")" >> "$WORK/times"
    done
  done
done
for kind in cold warm; do
  for b in new old; do
    grep "^$kind $b " "$WORK/times" | cut -d' ' -f3 | sort -n |
      awk -v k=$kind -v b=$b '{v[NR] = $1} END {printf "%s %s first paint: median %.1f ms (min %.1f) of %d\n", k, b, v[int((NR + 1) / 2)], v[1], NR}'
  done
done
