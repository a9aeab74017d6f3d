#!/usr/bin/env bash
# How many common words the packed dictionary finds, as a user would look
# them up (lexra-lookup with the base-form steps on), with FreeDict's
# eng-ind alone, with the project's written vocabulary added, and with the
# entries inferred through pivot languages added too (the packed default):
#   - SCOWL's size-10 and size-20 English word lists (Debian's scowl, UTF-8;
#     words with an apostrophe left out), English-Indonesian;
#   - the 5,000 most frequent Indonesian words of OpenSubtitles
#     (bench/data/opensubtitles-id-5000.txt, see its NOTICE), ranks 1-2,000
#     and 2,001-5,000, Indonesian-English; only the words Hunspell's
#     Indonesian dictionary accepts (Debian's hunspell and hunspell-id), so
#     names, numbers and English words of the subtitles are left out.
# Prints one table row per list: words, share found in each layer. With
# MISSES=DIR, writes the words each layer does not find to DIR.
#
# Usage: bench/coverage.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${1:-build}
PACK=$ROOT/$BUILD/tools/lexra-pack
LOOKUP=$ROOT/$BUILD/tools/lexra-lookup
SCOWL=/usr/share/dict/scowl

[ -x "$PACK" ] && [ -x "$LOOKUP" ] || { echo "build lexra-pack and lexra-lookup in $BUILD first" >&2; exit 2; }
[ -f /usr/share/dictd/freedict-eng-ind.index ] || { echo "dict-freedict-eng-ind is not installed" >&2; exit 77; }
[ -f "$SCOWL/english-words.10" ] || { echo "scowl is not installed" >&2; exit 77; }
command -v hunspell >/dev/null && [ -f /usr/share/hunspell/id_ID.dic ] ||
  { echo "hunspell and hunspell-id are not installed" >&2; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

LAYERS=(plain written all)
for layer in "${LAYERS[@]}"; do
  mkdir -p "$WORK/$layer"
  flags=()
  case $layer in
    plain) flags=(--no-written --no-inferred) ;;
    written) flags=(--no-inferred) ;;
  esac
  "$PACK" freedict --out "$WORK/$layer" "${flags[@]}" >/dev/null 2>&1
  [ -f /usr/share/wordnet/noun.exc ] && "$PACK" wordnet --out "$WORK/$layer" >/dev/null
  cp /usr/share/hunspell/id_ID.aff /usr/share/hunspell/id_ID.dic "$WORK/$layer/"
done

for size in 10 20; do
  grep -v "'" "$SCOWL/english-words.$size" | grep . >"$WORK/en$size.txt"
done
# hunspell -G prints the words it accepts, in their order; the rank is kept.
awk '{ print NR "\t" $0 }' "$ROOT/bench/data/opensubtitles-id-5000.txt" >"$WORK/id-ranked.txt"
accepted=$(cut -f2 "$WORK/id-ranked.txt" | hunspell -d /usr/share/hunspell/id_ID -G | sort -u)
awk -F'\t' 'NR == FNR { ok[$0] = 1; next } ($2 in ok)' <(printf '%s\n' "$accepted") "$WORK/id-ranked.txt" |
  awk -F'\t' -v w="$WORK" '{ print $2 > ($1 <= 2000 ? w "/id2000.txt" : w "/id5000.txt") }'

# found LAYER LIST DIRECTION: the number of words found; the misses go to
# $WORK/LAYER-LIST.miss.
found() {
  (cd "$WORK/$1" && "$LOOKUP" --stdin --json --base-forms --direction "$3" <"$WORK/$2.txt" || true) |
    python3 "$ROOT/bench/lib/count_found.py" "$WORK/$1-$2.miss"
}

printf '%-48s %6s %9s %10s %10s\n' "list" "words" "eng-ind" "+written" "+inferred"
for row in "en10 en-id SCOWL size 10, English-Indonesian" "en20 en-id SCOWL size 20, English-Indonesian" \
  "id2000 id-en OpenSubtitles ranks 1-2,000, Indonesian-English" \
  "id5000 id-en OpenSubtitles ranks 2,001-5,000, Indonesian-English"; do
  read -r list dir label <<<"$row"
  total=$(wc -l <"$WORK/$list.txt")
  counts=()
  for layer in "${LAYERS[@]}"; do counts+=("$(found "$layer" "$list" "$dir")"); done
  awk -v l="$label" -v t="$total" -v a="${counts[0]}" -v b="${counts[1]}" -v c="${counts[2]}" \
    'BEGIN { printf "%-48s %6d %8.1f%% %9.1f%% %9.1f%%\n", l, t, 100 * a / t, 100 * b / t, 100 * c / t }'
done
if [ -n "${MISSES:-}" ]; then
  mkdir -p "$MISSES"
  cp "$WORK"/*.miss "$MISSES/"
fi
