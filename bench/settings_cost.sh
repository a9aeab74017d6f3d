#!/usr/bin/env bash
# What a hostile settings file and a hostile query line cost, on the real
# dictionary (Debian's dict-freedict-eng-ind, packed by lexra-pack):
#   - start-up with a 50 MB "Lexra.ini" of random bytes against the usual
#     file: lexra-lookup as a whole process (hyperfine), and the window on a
#     virtual X server (bench_window: the main window's construction, which
#     reads the file, and process start to the first painted frame, median
#     of ROUNDS runs, alternated);
#   - lexra-lookup --stdin's peak memory (GNU time's maximum resident set) on
#     one 200 MB line without an end, beside one short query.
#
# Usage: bench/settings_cost.sh [BUILD_DIR]   (default: build; a Release build)
# Environment: ROUNDS (default 11), LINE_MB (default 200).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=$ROOT/${1:-build}
ROUNDS=${ROUNDS:-11}
LINE_MB=${LINE_MB:-200}
PACK=$BUILD/tools/lexra-pack
LOOKUP=$BUILD/tools/lexra-lookup
WINDOW=$BUILD/bench/bench_window
for exe in "$PACK" "$LOOKUP"; do [ -x "$exe" ] || { echo "build $exe first" >&2; exit 2; }; done
[ -f /usr/share/dictd/freedict-eng-ind.index ] || { echo "dict-freedict-eng-ind is not installed" >&2; exit 77; }

WORK=$(mktemp -d)
# shellcheck source=../tools/lib/xvfb.sh
. "$ROOT/tools/lib/xvfb.sh"
trap lexra_cleanup EXIT

mkdir -p "$WORK/usual" "$WORK/huge"
"$PACK" freedict --out "$WORK/usual" >/dev/null
cp "$WORK/usual"/Data*.dat "$WORK/huge/"
# The usual file holds every key the options window and the buttons write,
# at the values the refused file leaves (the defaults), so that both starts
# build the same window and only the file makes the difference.
printf '[General]\r\nLanguage=1\r\nWordsBefore=0\r\nWordsAfter=0\r\nMaxContainTexts=10\r\nAlpha Blend=255\r\nSkin=0\r\nAlwaysOnTop=1\r\nAutoRemAlpha=1\r\nUseClipboard=0\r\nShowContain=0\r\nShowPhrase=0\r\nCompactMode=0\r\n' \
  > "$WORK/usual/Lexra.ini"
head -c 50M /dev/urandom > "$WORK/huge/Lexra.ini"
# The largest file that is still read: the usual keys, then comment lines
# up to 1 MiB.
mkdir -p "$WORK/limit"
cp "$WORK/usual"/Data*.dat "$WORK/limit/"
{ cat "$WORK/usual/Lexra.ini"; yes '; a comment line of the kind a user might keep' | head -c 2000000; } |
  head -c 1048576 > "$WORK/limit/Lexra.ini" || true  # yes and head end early by design

echo "== lexra-lookup walked: usual Lexra.ini against 50 MB of random bytes (and 1 MiB, the most read)"
echo "   (what it says of the large file: $(cd "$WORK/huge" && "$LOOKUP" walked 2>&1 >/dev/null))"
hyperfine -N --warmup 3 --runs 30 \
  --command-name usual "bash -c 'cd $WORK/usual && exec $LOOKUP walked'" \
  --command-name 50MB "bash -c 'cd $WORK/huge && exec $LOOKUP walked'" \
  --command-name 1MiB "bash -c 'cd $WORK/limit && exec $LOOKUP walked'" 2>&1 |
  grep -E 'Benchmark|Time' || true

if [ -x "$WINDOW" ] && start_xvfb; then
  export QT_QPA_PLATFORM=xcb
  echo "== the window (bench_window on Xvfb), median of $ROUNDS runs each, alternated"
  for run in $(seq "$ROUNDS"); do
    for set in usual huge; do
      (cd "$WORK/$set" && LEXRA_BENCH_T0_NS=$(date +%s%N) exec "$WINDOW" 2>/dev/null) |
        awk -v set="$set" '/window_built_ms/ {print set, "built", $6 - $4} /first_paint_ms/ {print set, "paint", $2}
                           /^status/ {sub(/^status /, ""); print set, "status", $0}' >> "$WORK/window.txt"
    done
  done
  for set in usual huge; do
    for what in built paint; do
      awk -v set="$set" -v what="$what" '$1 == set && $2 == what {print $3}' "$WORK/window.txt" | sort -n |
        awk -v set="$set" -v what="$what" '{v[NR] = $1} END {printf "%-6s %-21s median %7.1f ms  fastest %7.1f ms\n", set, (what == "built" ? "window construction" : "start to first paint"), v[int((NR + 1) / 2)], v[1]}'
    done
    echo "$set   status line: $(awk -v set="$set" '$1 == set && $2 == "status" {$1 = ""; $2 = ""; print; exit}' "$WORK/window.txt")"
  done
else
  echo "== the window: skipped (no bench_window in $BUILD, or no Xvfb)"
fi

echo "== lexra-lookup --stdin, peak memory (maximum resident set)"
cd "$WORK/usual"
printf 'walked\n' | /usr/bin/time -f %M -o "$WORK/peak" "$LOOKUP" --stdin --json >/dev/null 2>"$WORK/err" || true
printf 'one short query:                 %8d KiB\n' "$(tail -n1 "$WORK/peak")"
head -c "${LINE_MB}M" /dev/zero | tr '\0' x |
  /usr/bin/time -f %M -o "$WORK/peak" "$LOOKUP" --stdin --json >/dev/null 2>"$WORK/err" || true
printf 'one %d MB line without an end:  %8d KiB  (%s)\n' "$LINE_MB" "$(tail -n1 "$WORK/peak")" "$(head -n1 "$WORK/err")"
