#!/usr/bin/env bash
# Measures clipboard and selection watching of the real lexra on a virtual X
# server (Xvfb), with the real dictionary, another X client (xclip) owning
# the clipboard and the selection, and lexra in the background:
#   1. copy to settled answer, 20 words (goal: median under 20 ms);
#   2. selection stable to settled answer, 20 words each selected in 5 steps
#      40 ms apart by a program, nothing held (goal: median under 300 ms);
#      then mouse drag released to settled answer, 20 words each selected
#      in 5 steps 40 ms apart while the pointer's button is held (goal:
#      median under 50 ms; bench/desk_probe.cpp);
#   3. a 120 MB text copied: lexra's processor time and peak memory over it
#      (goals: under 1 s, under 50 MB more than before), and a word copied a
#      second after it (goal: answered within 1 s of its copy).
# LEXRA=path/to/lexra measures another build of the program.
# The answer is seen in the window's pixels (bench/clipboard_probe.cpp).
# Run from the repository root after a Release build:  bench/clipboard_watch.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD:-$ROOT/build}
LEXRA=${LEXRA:-$BUILD/app/lexra}  # another binary to compare with
WORK=$(mktemp -d)
# shellcheck source=../tools/lib/xvfb.sh
. "$ROOT/tools/lib/xvfb.sh"
trap lexra_cleanup EXIT

"$BUILD/tools/lexra-pack" freedict --out "$WORK" >/dev/null
printf '[General]\r\nUseClipboard=1\r\nUseSelection=1\r\n' > "$WORK/Lexra.ini"

start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }
launch_lexra "$WORK" "$LEXRA" 2>/dev/null
WID=$(find_window "$LEXRA_TITLE" 200) || { echo "no lexra window" >&2; exit 1; }
# Without a window manager the focus follows the pointer: moved off the
# window, it leaves lexra in the background.
xdotool mousemove 0 0

# The word pane and the status line: (8, 95), 338 x 332 in the window.
probe() { "$BUILD/bench/clipboard_probe" "$WID" 8 95 338 332 "$@"; }

# The dictionaries load in the background: wait until a copy is answered.
for _ in $(seq 30); do
  probe clipboard 1 walked >/dev/null && break
  probe clipboard 1 run >/dev/null && break
done

# "median M ms ..." -> M
median_of() { awk '/^median/ {print $2}'; }
verdict() {  # value, limit
  awk -v v="$1" -v l="$2" 'BEGIN { print (v != "" && v + 0 < l + 0) ? "goal met" : "GOAL MISSED" }'
}

echo "== copy to settled answer (20 words)"
copy=$(probe clipboard 1 apple house water book tree river mountain happy walked green \
  school friend window bread music teacher garden table money horse || true)
echo "$copy" | tail -n 1
echo "under 20 ms: $(verdict "$(echo "$copy" | median_of)" 20)"

echo "== selection stable to settled answer (20 words, 5 changes 40 ms apart each)"
selection=$(probe primary 5 rumah makan buku air pohon sungai gunung kucing anjing jalan \
  meja kursi pintu jendela sekolah guru murid kota desa laut || true)
echo "$selection" | tail -n 1
echo "under 300 ms: $(verdict "$(echo "$selection" | median_of)" 300)"

echo "== mouse drag released to settled answer (20 words, 5 changes 40 ms apart while held)"
drag=$("$BUILD/bench/desk_probe" drag "$WID" 8 95 338 332 pintu jendela sekolah guru murid kota desa laut \
  rumah makan buku air pohon sungai gunung kucing anjing jalan meja kursi || true)
echo "$drag" | tail -n 1
echo "under 50 ms: $(verdict "$(echo "$drag" | median_of)" 50)"
xdotool mousemove 0 0

echo "== 120 MB copied"
# Real text: the FreeDict source of the dictionary, repeated to 120 MB.
one="$WORK/one.txt"
zcat /usr/share/dictd/freedict-eng-ind.dict.dz > "$one"
big="$WORK/big.txt"
while [ "$(stat -c %s "$big" 2>/dev/null || echo 0)" -lt 120000000 ]; do cat "$one" >> "$big"; done
truncate -s 120000000 "$big"
ticks() { awk '{print $14 + $15}' "/proc/$LEXRA_PID/stat"; }
kb() { awk -v k="$1:" '$1 == k {print $2}' "/proc/$LEXRA_PID/status"; }
hz=$(getconf CLK_TCK)
rss_before=$(kb VmRSS)
ticks_before=$(ticks)
xclip -selection clipboard -i "$big" >/dev/null 2>&1
# A second for lexra to notice it (and, if it reads it, to be at it), then a
# word as the next copy.
sleep 1
followup=$(probe clipboard 1 elephant || true)
sleep 2
ticks_after=$(ticks)
hwm_after=$(kb VmHWM)
cpu=$(awk -v d=$((ticks_after - ticks_before)) -v hz="$hz" 'BEGIN { printf "%.2f", d / hz }')
extra=$(awk -v b="$rss_before" -v a="$hwm_after" 'BEGIN { printf "%.1f", (a - b) / 1024 }')
echo "cpu $cpu s: under 1 s: $(verdict "$cpu" 1)"
echo "peak memory $extra MB over the $((rss_before / 1024)) MB before: under 50 MB: $(verdict "$extra" 50)"
echo "word copied right after: $(echo "$followup" | tail -n 1)"
echo "within 1 s: $(verdict "$(echo "$followup" | median_of)" 1000)"
kill -0 "$LEXRA_PID" || { echo "lexra died" >&2; exit 1; }
