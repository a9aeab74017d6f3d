#!/usr/bin/env bash
# One command-line lookup against sdcv on the same data (FreeDict eng-ind;
# sdcv reads a StarDict conversion made by bench/stardict_from_freedict.py),
# side by side in one hyperfine run:
#   - a found word, lexra-lookup with a warm decoded-data cache (goal: at
#     most 1.0x sdcv);
#   - a miss with suggestions (goal: at most 1.5x sdcv's miss);
#   - the first run, with a cold cache (its decoding plus writing the
#     cache), beside the same run of BASE_LOOKUP, a lexra-lookup built
#     before the cache (goal: at most its time plus 20%).
# lexra-lookup runs in portable mode (--data-dir), its cache beside the
# packed files; the data directory also holds the base-form files a miss
# reads (BaseEn.dat, the Indonesian Hunspell files).
#
# Usage: bench/startup_vs_sdcv.sh [BUILD_DIR]   (default: build)
# Environment: RUNS (default 40); BASE_LOOKUP (optional, see above).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${RUNS:-40}
PACK=$PWD/$BUILD/tools/lexra-pack
LOOKUP=$PWD/$BUILD/tools/lexra-lookup
for tool in hyperfine sdcv; do
  command -v $tool >/dev/null || { echo "$tool is not installed" >&2; exit 77; }
done
[ -x "$PACK" ] && [ -x "$LOOKUP" ] || { echo "build lexra-pack and lexra-lookup in $BUILD first" >&2; exit 2; }
[ -f /usr/share/dictd/freedict-eng-ind.index ] || { echo "dict-freedict-eng-ind is not installed" >&2; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export HOME=$WORK/home  # sdcv keeps its own index cache there
mkdir -p "$HOME" "$WORK/data"
"$PACK" freedict --out "$WORK/data" >/dev/null
[ -f /usr/share/wordnet/noun.exc ] && "$PACK" wordnet --out "$WORK/data" >/dev/null
cp /usr/share/hunspell/id_ID.aff /usr/share/hunspell/id_ID.dic "$WORK/data/" 2>/dev/null || true
python3 bench/stardict_from_freedict.py "$WORK/stardict" >/dev/null
D=$WORK/data
S=$WORK/stardict
# Warm both caches (sdcv's index cache, lexra's decoded-data cache).
sdcv -n --data-dir "$S" water >/dev/null
"$LOOKUP" --data-dir "$D" --direction en-id water >/dev/null
ls "$D"/*.cache >/dev/null || { echo "no decoded-data cache was written" >&2; exit 1; }
echo "words: water (found), beutiful (miss); data: $(cd "$D" && echo *)"

cold=(-n "lexra-lookup, cold cache (first run)" "rm -f $D/*.cache; $LOOKUP --data-dir $D --direction en-id water")
[ -n "${BASE_LOOKUP:-}" ] &&
  cold+=(-n "lexra-lookup before the cache" "rm -f $D/*.cache; $BASE_LOOKUP --data-dir $D --direction en-id water")
hyperfine -N -i --warmup 5 --runs "$RUNS" --style basic --export-markdown "$WORK/warm.md" \
  -n "sdcv -n water" "sdcv -n --data-dir $S water" \
  -n "lexra-lookup --direction en-id water, warm cache" "$LOOKUP --data-dir $D --direction en-id water" \
  -n "sdcv -n beutiful (miss)" "sdcv -n --data-dir $S beutiful" \
  -n "lexra-lookup --direction en-id beutiful (miss), warm cache" "$LOOKUP --data-dir $D --direction en-id beutiful" \
  >/dev/null
hyperfine -i --warmup 3 --runs "$RUNS" --style basic --export-markdown "$WORK/cold.md" "${cold[@]}" >/dev/null
cat "$WORK/warm.md" "$WORK/cold.md"
