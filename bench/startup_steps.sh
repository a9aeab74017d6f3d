#!/usr/bin/env bash
# The steps before the window's first frame, one by one (bench/startup_steps.cpp),
# on Xvfb with the real packed data and a usual "Lexra.ini".
#   bench/startup_steps.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${1:-build}
WORK=$(mktemp -d)
# shellcheck source=../tools/lib/xvfb.sh
. "$ROOT/tools/lib/xvfb.sh"
trap lexra_cleanup EXIT
"$BUILD/tools/lexra-pack" freedict --out "$WORK" >/dev/null
printf '[General]\r\nLanguage=1\r\nWordsBefore=10\r\nWordsAfter=10\r\nUseClipboard=1\r\n' > "$WORK/Lexra.ini"
start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="${RUNTIME_DIR:-$WORK/runtime}"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
cd "$WORK" && "$ROOT/$BUILD/bench/bench_startup_steps"
