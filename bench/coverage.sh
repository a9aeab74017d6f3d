#!/usr/bin/env bash
# How many common words the packed dictionary finds, with and without the
# entries inferred through pivot languages, as a user would look them up
# (lexra-lookup with the base-form steps on):
#   - SCOWL's size-10 and size-20 English word lists (Debian's scowl,
#     ISO-8859-1; words with an apostrophe left out), English-Indonesian;
#   - the 2,000 most frequent Indonesian words of OpenSubtitles
#     (bench/data/opensubtitles-id-2000.txt, see its NOTICE), Indonesian-English.
# Prints one table row per list: words, share found without and with the
# inferred entries. With MISSES=DIR, writes the words still not found to DIR.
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

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

for layer in plain inferred; do
  mkdir -p "$WORK/$layer"
  flag=()
  [ "$layer" = plain ] && flag=(--no-inferred)
  "$PACK" freedict --out "$WORK/$layer" "${flag[@]}" >/dev/null 2>&1
  [ -f /usr/share/wordnet/noun.exc ] && "$PACK" wordnet --out "$WORK/$layer" >/dev/null
  cp /usr/share/hunspell/id_ID.aff /usr/share/hunspell/id_ID.dic "$WORK/$layer/" 2>/dev/null || true
done

for size in 10 20; do
  iconv -f ISO-8859-1 -t UTF-8 "$SCOWL/english-words.$size" | grep -v "'" | grep . >"$WORK/en$size.txt"
done
cp "$ROOT/bench/data/opensubtitles-id-2000.txt" "$WORK/id2000.txt"

# found LAYER LIST DIRECTION: the number of words found; the misses go to
# $WORK/LAYER-LIST.miss.
found() {
  (cd "$WORK/$1" && "$LOOKUP" --stdin --json --base-forms --direction "$3" <"$WORK/$2.txt" || true) |
    python3 -c '
import json, sys
found = 0
with open(sys.argv[1], "w") as miss:
    for line in sys.stdin:
        answer = json.loads(line)
        # A miss may still fill the word list with suggestions
        # (" not found - did you mean:").
        if answer["wordList"] and not answer["status"].strip().startswith("not found"):
            found += 1
        else:
            miss.write(answer["query"] + "\n")
print(found)' "$WORK/$1-$2.miss"
}

printf '%-38s %6s %10s %10s\n' "list" "words" "eng-ind" "+inferred"
for row in "en10 en-id SCOWL size 10, English-Indonesian" "en20 en-id SCOWL size 20, English-Indonesian" \
  "id2000 id-en OpenSubtitles 2,000, Indonesian-English"; do
  read -r list dir label <<<"$row"
  total=$(wc -l <"$WORK/$list.txt")
  plain=$(found plain "$list" "$dir")
  inferred=$(found inferred "$list" "$dir")
  awk -v l="$label" -v t="$total" -v p="$plain" -v i="$inferred" \
    'BEGIN { printf "%-38s %6d %9.1f%% %9.1f%%\n", l, t, 100 * p / t, 100 * i / t }'
done
if [ -n "${MISSES:-}" ]; then
  mkdir -p "$MISSES"
  cp "$WORK"/*.miss "$MISSES/"
fi
