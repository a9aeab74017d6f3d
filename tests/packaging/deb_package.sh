#!/usr/bin/env bash
# The Debian package as a user gets it: first Debian's checker, lintian,
# which must report no error and no warning (the informational tags that do
# not apply are overridden in the package, each with its reason; a missing
# hardening flag fails too). Then installs lexra_*.deb with apt-get (which
# pulls in its dependencies), and, with a fresh home and from a directory
# without data, runs the programs from PATH:
#   - each program's --version names the package's version;
#   - lexra-lookup walked finds "walk";
#   - lexra on a virtual X server loads the installed dictionary (" OK"); a
#     second lexra raises that window and exits 0, and "lexra WORD" looks WORD
#     up there; a word added in the add-word window lands in
#     $XDG_DATA_HOME/lexra and is found by the next lookups; after a crash
#     the dead window's socket does not block the next start;
# and last removes and purges the package, leaving none of its files.
# Needs root (or sudo). Leaves a screenshot of the window in SHOT_DIR.
#   deb_package.sh PACKAGE.deb SHOT_DIR
set -euo pipefail
DEB=$(realpath "$1")
SHOT_DIR=$(realpath "$2")
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo

WORK=$(mktemp -d)
# shellcheck source=../../tools/lib/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/xvfb.sh"
installed=0
finish() {
  lexra_cleanup_keep=$?
  [ -n "${SECOND_PID:-}" ] && kill "$SECOND_PID" 2>/dev/null || true
  if [ "$installed" = 1 ] && dpkg-query -W lexra >/dev/null 2>&1; then
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq lexra >/dev/null 2>&1 || true
  fi
  lexra_cleanup
  exit "$lexra_cleanup_keep"
}
trap finish EXIT

echo "-- lintian"
lint_status=0
lint=$(lintian --info --fail-on error,warning "$DEB" 2>&1) || lint_status=$?
printf '%s\n' "$lint" | grep -v '^running with root privileges' || true
[ "$lint_status" = 0 ] || fail "lintian reports errors or warnings (exit status $lint_status)"
case "$lint" in *hardening-no-*) fail "lintian: a program lacks a hardening flag" ;; esac
echo "lintian: no error, no warning"

echo "-- installing $(basename "$DEB")"
dpkg-deb -f "$DEB" Package Version Architecture Depends Recommends
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$DEB" >/dev/null
installed=1
[ "$(command -v lexra)" = /usr/bin/lexra ] || fail "lexra is not on PATH from /usr/bin"

# A new user: fresh home, no XDG variables, a directory without data.
export HOME="$WORK/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_DIRS XDG_CONFIG_DIRS
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$WORK/empty"
chmod 700 "$XDG_RUNTIME_DIR"
cd "$WORK/empty"

package_version=$(dpkg-deb -f "$DEB" Version)
for program in lexra lexra-lookup lexra-pack; do
  first=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version | head -n 1) || fail "$program --version failed"
  [ "$first" = "$program ${package_version%-*}" ] || fail "$program --version says '$first'; the package is $package_version"
done

out=$(lexra-lookup walked) || fail "lexra-lookup walked: $out"
case "$out" in *"walk = "*) ;; *) fail "lexra-lookup walked does not show walk: $out" ;; esac
lexra-lookup --help | grep -q "Dictionaries: /usr/share/lexra" || fail "lexra-lookup --help does not name /usr/share/lexra"

start_xvfb || fail "Xvfb did not start"
export QT_QPA_PLATFORM=xcb

start_lexra() {
  lexra "$@" &
  LEXRA_PID=$!
  wait_lexra_window
}
wait_status() { wait_lexra_status lexra "$1"; }  # the running window's status line becomes $1

echo "-- the window"
start_lexra
wait_status " OK"

# A second start raises the first window and ends; no second window opens.
timeout 20 lexra || fail "a second lexra did not exit with 0"
[ "$(lexra_windows)" = 1 ] || fail "a second window opened"
timeout 20 lexra walked || fail "lexra walked did not exit with 0"
wait_status " English word"
timeout 20 lexra zzqqzz
wait_status " not found"

echo "-- adding a word"
eval "$(xdotool getwindowgeometry --shell "$WID")"  # X, Y
xdotool mousemove --window "$WID" 266 74 click 1      # AddWordButton
AWID=$(find_window '^FAddWord$') || fail "the add-word window did not open"
xdotool windowfocus --sync "$AWID" 2>/dev/null || true
xdotool mousemove --window "$AWID" 150 150 click 1   # the editor
xdotool key ctrl+End
xdotool type --delay 20 "zzlexratest=kata uji"
xdotool key Return
xdotool mousemove --window "$AWID" 40 76 click 1     # Save
words="$HOME/.local/share/lexra/Lexra_en.dat"
for _ in $(seq 50); do [ -f "$words" ] && break; sleep 0.1; done
grep -q "zzlexratest=kata uji" "$words" 2>/dev/null || fail "the word was not saved in $words"
[ "$(stat -c %a "$HOME/.local/share/lexra")" = 700 ] || fail "the words directory is not private"
# The window's loader left the decoded-data cache in the private cache directory.
ls "$HOME/.cache/lexra/"DataEn-*.cache >/dev/null 2>&1 || fail "no decoded-data cache in $HOME/.cache/lexra"
[ "$(stat -c %a "$HOME/.cache/lexra")" = 700 ] || fail "the cache directory is not private"
out=$(lexra-lookup zzlexratest) || fail "lexra-lookup does not find the added word: $out"
timeout 20 lexra zzlexratest || fail "lexra zzlexratest did not exit with 0"
wait_status " English word"
import -window root -crop "354x435+$X+$Y" +repage "$SHOT_DIR/lexra_installed.png" || true

echo "-- a crashed window leaves no block"
kill -9 "$LEXRA_PID"
wait "$LEXRA_PID" 2>/dev/null || true
LEXRA_PID=""
start_lexra
wait_status " OK"
# --new-instance opens a second window beside it.
lexra --new-instance &
SECOND_PID=$!
wait_lexra_windows 2 || fail "--new-instance opened no window"
kill "$SECOND_PID"
wait "$SECOND_PID" 2>/dev/null || true
SECOND_PID=""
# The close image ends the program with 0.
xdotool mousemove --window "$WID" 321 15 click 1
for _ in $(seq 300); do kill -0 "$LEXRA_PID" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$LEXRA_PID" || status=$?
LEXRA_PID=""
[ "$status" = 0 ] || fail "lexra exited with status $status"

echo "-- without a display"
status=0
msg=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM lexra 2>&1) || status=$?
[ "$status" = 1 ] || fail "lexra without a display exited with $status"
[ "$(printf '%s\n' "$msg" | wc -l)" = 1 ] || fail "lexra without a display printed more than one line: $msg"

echo "-- removing the package"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq lexra >/dev/null
[ ! -e /usr/bin/lexra ] && [ ! -e /usr/share/lexra ] || fail "apt-get remove left files behind"
# Purging finds nothing more to take (the package has no configuration
# files); when dpkg still knows it, it is purged too.
if dpkg-query -W lexra >/dev/null 2>&1; then
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq lexra >/dev/null
fi
installed=0
dpkg-query -W -f='${Status}' lexra 2>/dev/null | grep -q "install ok installed" && fail "lexra is still known to dpkg"
# The user's own files stay, as with any program.
[ -f "$words" ] || fail "removing the package took the user's words"
echo "Debian package test passed"
