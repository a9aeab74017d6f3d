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

# A word that is nowhere: exit status 1 and " not found".
if out=$("$lookup" --json qzxqzx); then
  echo "qzxqzx was found" >&2
  exit 1
fi
expect "$out" '"status":" not found"'
echo "real data: ok"
