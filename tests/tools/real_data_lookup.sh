#!/bin/sh
# End to end on the real dictionary: packs Debian's FreeDict English-Indonesian
# package with lexra-pack, then looks words up with lexra-lookup as a user would.
# Usage: real_data_lookup.sh <lexra-pack> <lexra-lookup> <scratch dir>
set -eu
pack=$1
lookup=$2
dir=$3
if [ ! -f /usr/share/dictd/freedict-eng-ind.index ]; then
  echo "dict-freedict-eng-ind is not installed"
  exit 77
fi
rm -rf "$dir"
mkdir -p "$dir"
cd "$dir"
"$pack" freedict --out . --level 1

expect() {  # <json> <text that must occur in it>
  case "$1" in
    *"$2"*) ;;
    *) echo "missing $2 in: $1" >&2; exit 1 ;;
  esac
}

# An inflected English word is found through its base form.
out=$("$lookup" --json running)
expect "$out" '"status":" English word"'
expect "$out" '"headword":"run"'

# An Indonesian word, in the automatic direction, with its phrases.
out=$("$lookup" --json --phrases makan)
expect "$out" '"status":" Indonesian word ('
expect "$out" '"foundLanguage":1'

# Common words eng-ind lacks are found through the project's written
# vocabulary, in both directions, marked as such.
for query in "en-id across" "en-id actually" "id-en saja" "id-en tunggu"; do
  out=$("$lookup" --json --direction $query)
  expect "$out" '"source":"written","inferred":false'
done

# Rarer words both lack are found through the entries inferred via the pivot
# dictionaries (when they are installed), marked as such; eng-ind's own
# words keep their meaning, exactly as packed without the other layers.
if [ -f /usr/share/dictd/freedict-fin-ind.index ] && [ -f /usr/share/dictd/freedict-pol-ind.index ]; then
  for word in cobweb collarbone; do
    out=$("$lookup" --json --direction en-id "$word")
    expect "$out" '"status":" English word"'
    expect "$out" '"meaning":"~ '
    expect "$out" '"source":"inferred","inferred":true'
  done
  mkdir plain
  (cd plain && "$pack" freedict --out . --level 1 --no-written --no-inferred >/dev/null)
  for word in house makan; do
    with=$("$lookup" --json --after 0 --before 0 "$word")
    without=$(cd plain && "$lookup" --json --after 0 --before 0 "$word")
    expect "$with" '"inferred":false'
    w=$(printf '%s' "$with" | sed 's/"related".*//')
    wo=$(printf '%s' "$without" | sed 's/"related".*//')
    [ "$w" = "$wo" ] || { echo "$word changed: $w / $wo" >&2; exit 1; }
  done
fi

# A word that is nowhere: exit status 1 and " not found".
if out=$("$lookup" --json qzxqzx); then
  echo "qzxqzx was found" >&2
  exit 1
fi
expect "$out" '"status":" not found"'

# Misspelt words: still not found (exit status 1), with the intended word first.
for pair in beutiful:beautiful rumha:rumah; do
  if out=$("$lookup" --json "${pair%%:*}"); then
    echo "${pair%%:*} was found" >&2
    exit 1
  fi
  expect "$out" '"status":" not found - did you mean:"'
  expect "$out" "\"suggestions\":[\"${pair#*:}\""
done

# Batch mode: three lines answered as three single runs answer them, with the
# query first; exit status 1 since one was not found.
if batch=$(printf 'walked\nmakan\nqqq\n' | "$lookup" --stdin --json); then
  echo "batch with a missing word ended with status 0" >&2
  exit 1
fi
expected=
for word in walked makan qqq; do
  single=$("$lookup" --json "$word") || true
  expected="$expected${expected:+
}{\"query\":\"$word\",${single#\{}"
done
if [ "$batch" != "$expected" ]; then
  printf 'batch answers differ from single runs:\n%s\n---\n%s\n' "$batch" "$expected" >&2
  exit 1
fi
echo "real data: ok"
