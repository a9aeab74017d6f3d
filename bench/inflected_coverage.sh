#!/usr/bin/env bash
# How many inflected forms of the dictionary's English headwords a user
# finds by typing them (lexra-lookup with the base-form steps on,
# direction en-id), on SCOWL's size-10 and size-20 English word lists
# (Debian's scowl, UTF-8; words with an apostrophe left out).
#
# The inflected forms are the words of a list that are not headwords
# themselves but whose base form is one, by WordNet's own detachment rules
# kept to the part of speech WordNet gives the base (nouns -s, -ses, -xes,
# -zes, -ches, -shes, -men, -ies; verbs -s, -ies, -es, -ed, -ing with and
# without a final "e"; adjectives -er, -est with and without a final "e")
# and by its exception lists. The measure reads WordNet's own files
# (Debian's wordnet-base), not the lookup's data.
#
# Usage: bench/inflected_coverage.sh [BUILD_DIR]   (default: build; an
# older build's directory measures what it finds)
#   DATA=DIR         use the packed files of DIR instead of packing them
#                    (default: lexra-pack freedict $PACK_FLAGS, then
#                    lexra-pack wordnet, into a scratch directory)
#   PACK_FLAGS=...   flags of lexra-pack freedict (default: --no-written)
#   OLD_LOOKUP=EXE   also run every word of both lists through another
#                    build's lexra-lookup on the same data, in directions
#                    en-id and auto, and list the words whose answers
#                    differ; each must be one the other build did not find
#   FORMS=DIR        write the inflected forms of each list to
#                    DIR/inflected-10.txt and DIR/inflected-20.txt (for
#                    bench/suggestion_quality.sh), and the misses beside them
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${1:-build}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
PACK=$BUILD/tools/lexra-pack
LOOKUP=$BUILD/tools/lexra-lookup
SCOWL=/usr/share/dict/scowl
WORDNET=/usr/share/wordnet

[ -x "$PACK" ] && [ -x "$LOOKUP" ] || { echo "build lexra-pack and lexra-lookup in $BUILD first" >&2; exit 2; }
[ -f "$SCOWL/english-words.10" ] || { echo "scowl is not installed" >&2; exit 77; }
[ -f "$WORDNET/index.noun" ] || { echo "wordnet-base is not installed" >&2; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

if [ -n "${DATA:-}" ]; then
  DATA=$(cd "$DATA" && pwd)
else
  [ -f /usr/share/dictd/freedict-eng-ind.index ] || { echo "dict-freedict-eng-ind is not installed" >&2; exit 77; }
  DATA=$WORK/data
  mkdir -p "$DATA"
  # shellcheck disable=SC2086
  "$PACK" freedict --out "$DATA" ${PACK_FLAGS---no-written} >/dev/null 2>&1
  "$PACK" wordnet --out "$DATA" >/dev/null
fi
"$PACK" info --dump "$DATA/DataEn.dat" 2>/dev/null | cut -f1 >"$WORK/headwords.txt"

for size in 10 20; do
  grep -v "'" "$SCOWL/english-words.$size" | grep . >"$WORK/en$size.txt"
done

# The inflected forms of each list, by WordNet's rules and lists.
python3 - "$WORDNET" "$WORK/headwords.txt" "$WORK" <<'EOF'
import sys
wordnet, headword_file, work = sys.argv[1:4]
classes = ("noun", "verb", "adj", "adv")
lemmas = {}
irregular = {}
for c in classes:
    lemmas[c] = set()
    with open(f"{wordnet}/index.{c}", encoding="latin-1") as f:
        for line in f:
            if not line.startswith(" "):
                lemmas[c].add(line.split(" ", 1)[0])
    irregular[c] = {}
    with open(f"{wordnet}/{c}.exc", encoding="latin-1") as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 2:
                irregular[c].setdefault(fields[0], []).extend(fields[1:])
rules = {
    "noun": [("s", ""), ("ses", "s"), ("xes", "x"), ("zes", "z"), ("ches", "ch"), ("shes", "sh"),
             ("men", "man"), ("ies", "y")],
    "verb": [("s", ""), ("ies", "y"), ("es", "e"), ("es", ""), ("ed", "e"), ("ed", ""), ("ing", "e"),
             ("ing", "")],
    "adj": [("er", ""), ("est", ""), ("er", "e"), ("est", "e")],
    "adv": [],
}
def bases(word):
    out = []
    for c in classes:
        out += irregular[c].get(word, [])
        for ending, replacement in rules[c]:
            if word.endswith(ending):
                base = word[: len(word) - len(ending)] + replacement
                if base in lemmas[c]:
                    out.append(base)
    return out
with open(headword_file, encoding="utf-8") as f:
    headwords = {line.rstrip("\n") for line in f}
for size in ("10", "20"):
    with open(f"{work}/en{size}.txt", encoding="utf-8") as f:
        words = [line.strip() for line in f]
    # Lookups fold A-Z, so "Americans" is looked up as "americans".
    forms = sorted({w.lower() for w in words if w.lower() not in headwords and
                    any(b in headwords for b in bases(w.lower()))})
    with open(f"{work}/inflected-{size}.txt", "w", encoding="utf-8") as f:
        f.write("".join(w + "\n" for w in forms))
EOF

# found LOOKUP LIST DIRECTION MISSFILE: the number of words of LIST found.
found() {
  (cd "$DATA" && "$1" --stdin --json --base-forms --direction "$3" <"$2" || true) |
    python3 "$ROOT/bench/lib/count_found.py" "$4"
}

printf '%-44s %6s %8s\n' "inflected forms of headwords" "words" "found"
for size in 10 20; do
  list=$WORK/inflected-$size.txt
  total=$(wc -l <"$list")
  n=$(found "$LOOKUP" "$list" en-id "$WORK/inflected-$size.miss")
  awk -v s="$size" -v t="$total" -v n="$n" \
    'BEGIN { printf "%-44s %6d %7.1f%%  (%d missed)\n", "SCOWL size " s ", English-Indonesian", t, 100 * n / t, t - n }'
  echo "  missed: $(tr '\n' ' ' <"$WORK/inflected-$size.miss")"
done

if [ -n "${OLD_LOOKUP:-}" ]; then
  echo
  echo "answers that differ from $OLD_LOOKUP (status, word list, translation; suggestions left out):"
  for size in 10 20; do
    for direction in en-id auto; do
      for side in old new; do
        exe=$LOOKUP
        [ "$side" = old ] && exe=$OLD_LOOKUP
        (cd "$DATA" && "$exe" --stdin --json --base-forms --direction "$direction" <"$WORK/en$size.txt" || true) \
          >"$WORK/$side.json"
      done
      python3 - "$WORK/old.json" "$WORK/new.json" "SCOWL size $size, $direction" <<'EOF'
import json, sys
def answers(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f]
def key(a):
    return (a["status"], [(r["headword"], r["meaning"]) for r in a["wordList"]], a["translation"])
def found(a):
    return bool(a["wordList"]) and not a["status"].strip().startswith("not found")
old, new = answers(sys.argv[1]), answers(sys.argv[2])
assert len(old) == len(new) and all(o["query"] == n["query"] for o, n in zip(old, new))
differ = [(o, n) for o, n in zip(old, new) if key(o) != key(n)]
changed = [o["query"] for o, n in differ if found(o)]
newly = [o["query"] for o, n in differ if not found(o) and found(n)]
misses = [(o, n) for o, n in differ if not found(o) and not found(n)]
# " not found" then, " not found - did you mean:" now: the inflected forms are suggested.
suggested = [o for o, n in misses if o["status"] == " not found" and n["status"] != " not found" and
             key(o)[1:] == key(n)[1:]]
other = [o["query"] for o, n in misses if o not in suggested]
print(f"{sys.argv[3]}: {len(old)} words, {len(differ)} answers differ: "
      f"{len(changed)} found before{': ' + ' '.join(changed) if changed else ''}, {len(newly)} found now, "
      f"{len(suggested)} misses with suggestions now and none before"
      f"{', other misses: ' + ' '.join(other) if other else ''}")
EOF
    done
  done
fi

if [ -n "${FORMS:-}" ]; then
  mkdir -p "$FORMS"
  cp "$WORK"/inflected-*.txt "$WORK"/inflected-*.miss "$FORMS/"
fi
