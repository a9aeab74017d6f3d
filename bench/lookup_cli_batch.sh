#!/usr/bin/env bash
# Times lexra-lookup as a whole process on the real dictionary (Debian's
# dict-freedict-eng-ind, packed by lexra-pack), every case side by side in
# the same rounds so that a busy machine slows them alike:
#   - 1,000 words in batch mode (text and JSON) against one single-word run;
#   - a batch with no query (the load alone, the files at once), for the
#     cost of a word, beside a single run of a blank word (the load alone,
#     one file after the other);
#   - the single-word run in each direction against the same run loading all
#     three data files (--load-all, what every run loaded before).
# Prints the median and the fastest round of each case, in milliseconds.
#
# Usage: bench/lookup_cli_batch.sh [BUILD_DIR]   (default: build)
# Environment: ROUNDS (default 10), SINGLE_RUNS per round and case (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
ROUNDS=${ROUNDS:-10}
SINGLE_RUNS=${SINGLE_RUNS:-10}
PACK=$PWD/$BUILD/tools/lexra-pack
LOOKUP=$PWD/$BUILD/tools/lexra-lookup
INDEX=/usr/share/dictd/freedict-eng-ind.index

[ -x "$PACK" ] && [ -x "$LOOKUP" ] || { echo "build lexra-pack and lexra-lookup in $BUILD first" >&2; exit 2; }
[ -f "$INDEX" ] || { echo "dict-freedict-eng-ind is not installed" >&2; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
"$PACK" freedict --out . >/dev/null

# 1,000 words: English headwords of letters only, spread evenly over the
# dictionary; every fourth gets an "s", so plurals and third persons go
# through the base-form fallback and the rest of those words are misses.
"$PACK" info --dump DataEn.dat | awk -F'\t' 'NF > 1 && $1 ~ /^[a-z]+$/ { print $1 }' | uniq >headwords.txt
total=$(wc -l <headwords.txt)
awk -v step="$((total / 1000))" 'NR % step == 0' headwords.txt | head -n 1000 |
  awk 'NR % 4 == 0 { print $0 "s"; next } { print }' >words.txt
[ "$(wc -l <words.txt)" -eq 1000 ] || { echo "could not pick 1,000 words" >&2; exit 1; }

# Wall-clock time from bash's own clock, and the processor time (user and
# system) of the finished child processes from `times`: both read without
# starting a process that would count itself.
TIMES=$WORK/times.txt
read_clocks() {  # sets WALL_US and CPU_US
  local t=${EPOCHREALTIME/./} line
  WALL_US=$((10#$t))
  times >"$TIMES"
  { read -r line; read -r line; } <"$TIMES"
  [[ $line =~ ^([0-9]+)m([0-9]+)\.([0-9]{3})s\ ([0-9]+)m([0-9]+)\.([0-9]{3})s$ ]] || { echo "times: $line" >&2; exit 1; }
  local r=("${BASH_REMATCH[@]}")
  CPU_US=$(((10#${r[1]} * 60 + 10#${r[2]}) * 1000000 + 10#${r[3]} * 1000 + (10#${r[4]} * 60 + 10#${r[5]}) * 1000000 + 10#${r[6]} * 1000))
}

declare -A wall cpu  # case name -> milliseconds per process, one per round, space-separated
started() { read_clocks; WALL0=$WALL_US; CPU0=$CPU_US; }
finished() {  # name, processes run
  read_clocks
  wall[$1]+="$(awk -v us="$((WALL_US - WALL0))" -v n="$2" 'BEGIN { printf "%.3f", us / n / 1000 }') "
  cpu[$1]+="$(awk -v us="$((CPU_US - CPU0))" -v n="$2" 'BEGIN { printf "%.3f", us / n / 1000 }') "
}
time_batch() {  # name, input file, lexra-lookup arguments...
  local name=$1 input=$2
  shift 2
  started
  "$LOOKUP" "$@" <"$input" >/dev/null 2>&1 || true
  finished "$name" 1
}
time_single() {  # name, lexra-lookup arguments...
  local name=$1
  shift
  time_command "$name" "$LOOKUP" "$@"
}
time_command() {  # name, command...
  local name=$1 i
  shift
  started
  for ((i = 0; i < SINGLE_RUNS; i++)); do "$@" >/dev/null 2>&1 </dev/null || true; done
  finished "$name" "$SINGLE_RUNS"
}

: >empty.txt
for ((round = 0; round < ROUNDS; round++)); do
  time_batch batch_text words.txt --stdin
  time_single single_auto walked
  time_batch batch_json words.txt --stdin --json
  time_batch batch_load_only empty.txt --stdin
  time_single single_load_only ""
  time_single single_en_id --direction en-id walked
  time_single single_en_id_all --direction en-id --load-all walked
  time_single single_id_en --direction id-en makan
  time_single single_id_en_all --direction id-en --load-all makan
  time_single single_auto_all --load-all walked
  time_command process_start "$(type -P true)"
done

median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
fastest() { tr ' ' '\n' <<<"$1" | grep . | sort -g | head -n 1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "lexra-lookup on FreeDict eng-ind, $ROUNDS rounds, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-50s %18s %18s\n' "ms per process" "wall median/best" "CPU median/best"
row() { printf '%-50s %9.2f %8.2f %9.2f %8.2f\n' "$1" "$(median "${wall[$2]}")" "$(fastest "${wall[$2]}")" \
  "$(median "${cpu[$2]}")" "$(fastest "${cpu[$2]}")"; }
row "batch, 1,000 words, text (--stdin)" batch_text
row "batch, 1,000 words, JSON (--stdin --json)" batch_json
row "batch, no word: the load alone (files at once)" batch_load_only
row "single blank word: the load alone (one by one)" single_load_only
row "single word, automatic (walked)" single_auto
row "single word, automatic, all files loaded" single_auto_all
row "single word, en-id (walked)" single_en_id
row "single word, en-id, all files loaded" single_en_id_all
row "single word, id-en (makan)" single_id_en
row "single word, id-en, all files loaded" single_id_en_all
row "starting any process (true)" process_start

summary() {  # wall or cpu
  local -n t=$1
  local text json load single
  text=$(median "${t[batch_text]}") json=$(median "${t[batch_json]}") load=$(median "${t[batch_load_only]}")
  single=$(median "${t[single_auto]}")
  echo "  1,000 words in batch = $(ratio "$text" "$single") single-word runs (text), $(ratio "$json" "$single") (JSON); goal: under 5"
  echo "  per word after the load: $(awk -v b="$text" -v l="$load" 'BEGIN { printf "%.4f", (b - l) / 1000 }') ms text," \
    "$(awk -v b="$json" -v l="$load" 'BEGIN { printf "%.4f", (b - l) / 1000 }') ms JSON; goal: under 0.1 ms"
  echo "  single word against all files loaded: en-id $(ratio "$(median "${t[single_en_id]}")" "$(median "${t[single_en_id_all]}")")" \
    "(goal: at most 0.6), id-en $(ratio "$(median "${t[single_id_en]}")" "$(median "${t[single_id_en_all]}")")," \
    "automatic $(ratio "$(median "${t[single_auto]}")" "$(median "${t[single_auto_all]}")")"
}
echo
echo "By wall-clock time (medians):"
summary wall
echo "By processor time (medians):"
summary cpu
