#!/usr/bin/env bash
# The history's figures on a virtual X server with the real dictionary:
# saving 1,000 entries, the cost a found lookup pays, Alt+Left to the
# earlier answer, and how often a burst of lookups writes the file.
# Run from the repository root after a Release build:  bench/history_bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD:-$ROOT/build}
WORK=$(mktemp -d)
# shellcheck source=../tools/lib/xvfb.sh
. "$ROOT/tools/lib/xvfb.sh"
trap lexra_cleanup EXIT

"$BUILD/tools/lexra-pack" freedict --out "$WORK" >/dev/null
start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
for run in 1 2 3; do
  echo "== run $run"
  (cd "$WORK" && rm -f Lexra_history.dat && "$BUILD/bench/bench_history" walked house rumah water make run 2>/dev/null)
done
