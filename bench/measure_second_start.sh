#!/usr/bin/env bash
# How long a second start takes while a window runs on a virtual X server:
# "lexra" (raise), "lexra walked" (look up in the running window) and
# "lexra --status", measured with hyperfine.
#   bench/measure_second_start.sh build/app/lexra build/tools/lexra-pack
set -euo pipefail
LEXRA=$(realpath "$1")
PACK=$(realpath "$2")
WORK=$(mktemp -d)
# shellcheck source=../tools/lib/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../tools/lib/xvfb.sh"
trap lexra_cleanup EXIT
"$PACK" freedict --out "$WORK/data" >/dev/null
start_xvfb
export XDG_RUNTIME_DIR="$WORK/runtime" QT_QPA_PLATFORM=xcb
mkdir -m 700 "$XDG_RUNTIME_DIR"
cd "$WORK/data"
"$LEXRA" &
LEXRA_PID=$!
for _ in $(seq 100); do [ "$("$LEXRA" --status 2>/dev/null)" = " OK" ] && break; sleep 0.1; done
hyperfine -N --warmup 3 --runs 30 "$LEXRA" "$LEXRA walked" "$LEXRA --status"
