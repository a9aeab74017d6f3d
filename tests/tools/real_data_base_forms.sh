#!/bin/sh
# The base-form steps on the real data: packs Debian's FreeDict
# English-Indonesian dictionary and WordNet's exception lists with lexra-pack,
# copies Hunspell's Indonesian dictionary beside them, then looks words up with
# lexra-lookup as a user would.
# Usage: real_data_base_forms.sh <lexra-pack> <lexra-lookup> <scratch dir>
set -eu
pack=$1
lookup=$2
dir=$3
for f in /usr/share/dictd/freedict-eng-ind.index /usr/share/wordnet/noun.exc \
         /usr/share/hunspell/id_ID.aff /usr/share/hunspell/id_ID.dic; do
  if [ ! -f "$f" ]; then
    echo "$f is not installed"
    exit 77
  fi
done
rm -rf "$dir"
mkdir -p "$dir/full" "$dir/bare"
cd "$dir/full"
"$pack" freedict --out . --level 1 >/dev/null
"$pack" wordnet --out . >/dev/null
cp /usr/share/hunspell/id_ID.aff /usr/share/hunspell/id_ID.dic .
# The same dictionary without the base-form data.
cp DataEn.dat DataId.dat DataPr.dat "$dir/bare/"

failures=0
# check <dir> <expected status> <expected translation start, or -> <lookup arguments...>
check() {
  where=$1 status=$2 shown=$3
  shift 3
  out=$(cd "$where" && "$lookup" --json "$@" 2>"$dir/err") || true
  case "$out" in
    *"\"status\":\"$status\""*) ;;
    *"\"status\":\"$status - did you mean:\""*) ;;  # a miss with suggestions is still a miss
    *) echo "FAIL [$*] in $where: want status '$status': $out" >&2; failures=$((failures + 1)); return ;;
  esac
  if [ "$shown" != - ]; then
    case "$out" in
      *"\"translation\":\"$shown "*) ;;
      *) echo "FAIL [$*]: want '$shown' shown: $out" >&2; failures=$((failures + 1)) ;;
    esac
  fi
  if [ -s "$dir/err" ]; then
    echo "FAIL [$*]: wrote to standard error: $(cat "$dir/err")" >&2
    failures=$((failures + 1))
  fi
}

F=$dir/full
B=$dir/bare
# Irregular English forms, automatic direction.
check "$F" " English word" child children
check "$F" " English word" go went
check "$F" " English word" mouse mice
check "$F" " English word" goose geese
check "$F" " English word" good better
# Affixed Indonesian words, automatic direction: the stems, as Indonesian words.
check "$F" " Indonesian word" buku bukunya
check "$F" " Indonesian word" rumah rumahnya
check "$F" " Indonesian word" makan dimakan
check "$F" " Indonesian word" tulis ditulis
check "$F" " Indonesian word" punya mempunyai
check "$F" " Indonesian word" main permainannya
check "$F" " Indonesian word" bersih kebersihannya
# Affixed forms the dictionary holds find themselves.
check "$F" " Indonesian word" bermain bermain
check "$F" " Indonesian word" membaca membaca
check "$F" " Indonesian word" memakan memakan
# What the English rules find is untouched.
check "$F" " English word" run running
check "$F" " English word" run --no-base-forms running
# The regular English step (WordNet's rules, kept to the base's part of
# speech), after the rules and the irregular forms; the doubled-letter rule.
check "$F" " English word" call called
check "$F" " English word" large larger
check "$F" " English word" high highest
check "$F" " English word" body bodies
check "$F" " English word" apology apologies
check "$F" " not found" - --no-base-forms larger
check "$F" " English word" news news
# Found by no step.
check "$F" " not found" - qzxqzx
check "$F" " not found" - berqzxqzxan
# Direction limits.
check "$F" " not found" - --direction en-id bukunya
check "$F" " not found" - --direction id-en children
check "$F" " Indonesian word" buku --direction id-en bukunya
check "$F" " English word" child --direction en-id children
# The switch, on the command line and in Lexra.ini.
check "$F" " not found" - --no-base-forms children
check "$F" " not found" - --no-base-forms bukunya
printf '[General]\r\nBaseForms=0\r\n' >"$F/Lexra.ini"
check "$F" " not found" - children
check "$F" " English word" child --base-forms children
rm "$F/Lexra.ini"
# Missing sources: the steps are left out, silently.
check "$B" " not found" - children
check "$B" " not found" - bukunya
check "$B" " English word" run running

if [ "$failures" -ne 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "real data base forms: ok"
