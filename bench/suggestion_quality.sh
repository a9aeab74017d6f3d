#!/usr/bin/env bash
# How often "did you mean" puts the intended word first, and among the first
# five, for one single-edit typo of each English headword of the real data
# that SCOWL's size-10 list holds (Debian's scowl), and for one typo of each
# inflected form of a headword in that list (the forms
# bench/inflected_coverage.sh counts: "called", "larger", "bodies"). Packs
# the real data into run/ first when it is not there.
#   bench/suggestion_quality.sh [build-dir] [auto|en-id|id-en ...]
# LEXRA_QUALITY_VERBOSE=1 lists every typo whose word is not first.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
shift || true
DIRECTIONS=("$@")
[ ${#DIRECTIONS[@]} -eq 0 ] && DIRECTIONS=(en-id auto)
WORDS=/usr/share/dict/scowl/english-words.10
[ -f "$WORDS" ] || { echo "$WORDS is missing (Debian package scowl)" >&2; exit 1; }
cmake --build "$BUILD" --target bench_suggestion_quality lexra-pack lexra-lookup >/dev/null
if [ ! -f run/DataEn.dat ] || [ ! -f run/DataId.dat ]; then
  mkdir -p run
  "$BUILD/tools/lexra-pack" freedict --out run
  [ -f /usr/share/wordnet/noun.exc ] && "$BUILD/tools/lexra-pack" wordnet --out run
fi
FORMS=$(mktemp -d)
trap 'rm -rf "$FORMS"' EXIT
DATA=run FORMS=$FORMS bench/inflected_coverage.sh "$BUILD" >/dev/null
for d in "${DIRECTIONS[@]}"; do
  "$BUILD/bench/bench_suggestion_quality" run "$WORDS" "$d"
  "$BUILD/bench/bench_suggestion_quality" run "$FORMS/inflected-10.txt" "$d" --forms
done
