#!/usr/bin/env bash
# What a directly found word costs lexra-lookup with and without the data
# only a miss needs (the base-form files "BaseEn.dat", "id_ID.aff",
# "id_ID.dic"): the same packed dictionary (Debian's dict-freedict-eng-ind)
# in two directories, one with those files and one without, timed by
# hyperfine. A found word should cost the same in both (goal: within 10%);
# a miss, which loads them, is timed beside it for comparison.
#
# Usage: bench/lookup_cli_found_word.sh [BUILD_DIR]   (default: build)
# Environment: RUNS (default 30); OTHER_LOOKUP, another lexra-lookup binary
# to time beside this one (an older build, for the figures before a change).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${RUNS:-30}
PACK=$PWD/$BUILD/tools/lexra-pack
LOOKUP=$PWD/$BUILD/tools/lexra-lookup
command -v hyperfine >/dev/null || { echo "hyperfine is not installed" >&2; exit 77; }
[ -x "$PACK" ] && [ -x "$LOOKUP" ] || { echo "build lexra-pack and lexra-lookup in $BUILD first" >&2; exit 2; }
[ -f /usr/share/dictd/freedict-eng-ind.index ] || { echo "dict-freedict-eng-ind is not installed" >&2; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/with" "$WORK/without"
"$PACK" freedict --out "$WORK/without" >/dev/null
cp "$WORK/without"/Data*.dat "$WORK/with/"
[ -f /usr/share/wordnet/noun.exc ] && "$PACK" wordnet --out "$WORK/with" >/dev/null
cp /usr/share/hunspell/id_ID.aff /usr/share/hunspell/id_ID.dic "$WORK/with/" 2>/dev/null || true
echo "with: $(cd "$WORK/with" && echo *)"

binaries=("$LOOKUP")
[ -n "${OTHER_LOOKUP:-}" ] && binaries+=("$OTHER_LOOKUP")
for bin in "${binaries[@]}"; do
  echo "== $bin"
  hyperfine -i --warmup 3 --runs "$RUNS" --style basic \
    -n "found (en-id water), without the base-form files" "cd $WORK/without && $bin --direction en-id water" \
    -n "found (en-id water), with them" "cd $WORK/with && $bin --direction en-id water" \
    -n "found (auto rumah), without" "cd $WORK/without && $bin rumah" \
    -n "found (auto rumah), with" "cd $WORK/with && $bin rumah" \
    -n "miss (auto beutiful), with" "cd $WORK/with && $bin beutiful" 2>&1 |
    grep -E '^Benchmark|Time \(mean' || true
done
