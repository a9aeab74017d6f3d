#!/bin/sh
# cmake --install into a scratch prefix, then the installed programs as a new
# user runs them: from a directory without data, with a fresh home, they find
# the installed dictionary beside themselves (PREFIX/share/lexra) and keep the
# user's files under the XDG directories.
#   install_tree.sh BUILD_DIR SCRATCH_DIR
set -eu
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/prefix" "$scratch/home" "$scratch/empty"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "FAIL: $*" >&2; exit 1; }

for f in bin/lexra bin/lexra-lookup bin/lexra-pack \
         share/lexra/DataEn.dat share/lexra/DataId.dat share/lexra/DataPr.dat share/lexra/BaseEn.dat \
         share/lexra/lexra.txt share/applications/org.quorvane.lexra.desktop \
         share/metainfo/org.quorvane.lexra.metainfo.xml \
         share/icons/hicolor/16x16/apps/lexra.png share/icons/hicolor/256x256/apps/lexra.png \
         share/man/man1/lexra.1.gz share/man/man1/lexra-lookup.1.gz share/man/man1/lexra-pack.1.gz \
         share/doc/lexra/copyright; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done

# The copyright file is the machine-readable one (Debian's format).
head -n 1 "$prefix/share/doc/lexra/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "share/doc/lexra/copyright is not in Debian's machine-readable format"
# --version of the installed programs.
for p in lexra-lookup lexra-pack; do
  "$prefix/bin/$p" --version | head -n 1 | grep -q "^$p [0-9]" || fail "$p --version"
done

cd "$scratch/empty"
run() { env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_DIRS HOME="$scratch/home" "$@"; }
out=$(run "$prefix/bin/lexra-lookup" walked) || fail "lexra-lookup walked: $out"
case "$out" in *"walk = "*) ;; *) fail "lexra-lookup walked does not show walk: $out" ;; esac
help=$(run "$prefix/bin/lexra-lookup" --help)
case "$help" in *"Dictionaries: $prefix/share/lexra"*) ;; *) fail "--help does not tell the data directory: $help" ;; esac
case "$help" in *"Your words: $scratch/home/.local/share/lexra"*) ;; *) fail "--help does not tell the words directory: $help" ;; esac
# A lookup creates nothing in the home directory but its decoded-data
# cache, in the private cache directory.
[ "$(ls -A "$scratch/home")" = .cache ] || fail "a lookup wrote into the home directory: $(ls -A "$scratch/home")"
[ "$(ls -A "$scratch/home/.cache")" = lexra ] || fail "a lookup wrote into the cache directory"
ls "$scratch/home/.cache/lexra/"DataEn-*.cache >/dev/null || fail "a lookup left no decoded-data cache"
[ "$(stat -c %a "$scratch/home/.cache/lexra")" = 700 ] || fail "the cache directory is not private"
# The user's words, once there, are found.
mkdir -p "$scratch/home/.local/share/lexra"
printf 'zzlexratest=kata uji\r\n' > "$scratch/home/.local/share/lexra/Lexra_en.dat"
out=$(run "$prefix/bin/lexra-lookup" zzlexratest) || fail "the user's word is not found: $out"
# Portable mode still wins in a directory that holds data.
mkdir "$scratch/portable"
cp "$prefix/share/lexra/DataEn.dat" "$scratch/portable/"
cd "$scratch/portable"
if out=$(run "$prefix/bin/lexra-lookup" zzlexratest); then fail "portable mode read the user's home files: $out"; fi
out=$(run "$prefix/bin/lexra-lookup" --data-dir "$prefix/share/lexra" walked) || fail "--data-dir: $out"
echo "install tree passed"
