#!/usr/bin/env bash
# The pronunciation by eSpeak NG, measured two ways:
#   - the IPA Lexra shows for the 100 English words of
#     bench/data/misleading-spellings-100.txt (written to OUT, default
#     build/pronunciation-100.tsv: word, IPA shown, eSpeak NG's own output),
#     to be judged by hand against bench/data/misleading-spellings-100.judged.tsv,
#     whose count of wrong words is printed when the shown IPA still matches;
#   - the two ways of binding eSpeak NG: the library in the process (loaded
#     once, then each word) against the espeak-ng program started for each
#     word (`espeak-ng -q --ipa -v en-gb-x-rp WORD`), over the same words.
# Usage: bench/pronunciation_ipa.sh [BUILD_DIR] [OUT]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
OUT=${2:-$BUILD/pronunciation-100.tsv}
WORDS=bench/data/misleading-spellings-100.txt
JUDGED=bench/data/misleading-spellings-100.judged.tsv
TOOL=$BUILD/bench/bench_pronunciation_ipa
[ -x "$TOOL" ] || { echo "build bench_pronunciation_ipa in $BUILD first" >&2; exit 2; }

echo "== library (dlopen), in the process"
"$TOOL" "$WORDS" > "$OUT"
echo "IPA of $(wc -l < "$OUT") words in $OUT"

if command -v espeak-ng >/dev/null; then
  echo "== espeak-ng program, one start per word"
  start=$(date +%s%N)
  n=0
  while read -r w; do
    espeak-ng -q --ipa -v en-gb-x-rp "$w" >/dev/null 2>&1
    n=$((n + 1))
  done < "$WORDS"
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v n=$n 'BEGIN { printf "espeak_ng_process_ms_per_word %.1f (%d words)\n", ns / n / 1e6, n }'
fi

if [ -f "$JUDGED" ]; then
  # The judgement holds for the IPA it judged: a word whose IPA has changed
  # since is named, to be judged again.
  awk -F'\t' 'NR == FNR { shown[$1] = $2; next }
              /^#/ { next }
              { total++; if ($3 == "wrong") wrong++
                if (shown[$1] != $2) { changed++; print "judge again: " $1 " now " shown[$1] " (judged " $2 ")" } }
              END { printf "judged %d words: %d right, %d wrong (%.0f%% right)%s\n", total, total - wrong, wrong,
                    100 * (total - wrong) / total, changed ? ", " changed " to judge again" : "" }' "$OUT" "$JUDGED"
fi
