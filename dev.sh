#!/usr/bin/env bash
# Lexra's two everyday commands.
#   ./dev.sh run    install what is missing, build, pack the dictionary data
#                   from Debian's dict-freedict-eng-ind (with entries inferred
#                   through FreeDict's Finnish, Polish and Greek dictionaries
#                   for the words it lacks), add the base-form data
#                   (WordNet's exception lists, Hunspell's Indonesian
#                   dictionary) and start Lexra in run/ (the user's word files
#                   and Lexra.ini there are kept)
#   ./dev.sh test   install what is missing, build and run the whole test suite:
#                   unit and window tests (offscreen) with a smoke test of the
#                   real program on Xvfb, the Debian package built (with
#                   Debian's hardening flags), checked with lintian,
#                   installed, used and removed, an AddressSanitizer +
#                   UndefinedBehaviorSanitizer build with the fuzzers, and a
#                   ThreadSanitizer build of the core
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
JOBS=${JOBS:-$(nproc)}

PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
          libucl-dev libxxhash-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
          dict-freedict-eng-ind wordnet-base libhunspell-dev hunspell-id
          dict-freedict-eng-fin dict-freedict-fin-eng dict-freedict-pol-eng dict-freedict-ell-eng
          dict-freedict-fin-ind dict-freedict-pol-ind dict-freedict-ell-ind
          qt6-base-dev libgl-dev libxcb1-dev libxcb-xfixes0-dev libxcb-xinput-dev libxcb-damage0-dev fonts-liberation2 xvfb xauth xdotool x11-utils xclip imagemagick
          libespeak-ng-dev libpcaudio-dev espeak-ng-data
          desktop-file-utils appstream dpkg-dev file lintian python3)

install_missing() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {  # dir, then extra cmake arguments
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

pack_data() {  # builds run/DataEn.dat, DataId.dat, DataPr.dat and the base-form data from the installed packages
  mkdir -p "$ROOT/run"
  "$ROOT/build/tools/lexra-pack" freedict --out "$ROOT/run"
  # The base-form data: each source that is missing just leaves its step out.
  if [ -f /usr/share/wordnet/noun.exc ]; then
    "$ROOT/build/tools/lexra-pack" wordnet --out "$ROOT/run"
  fi
  if [ -f /usr/share/hunspell/id_ID.aff ] && [ -f /usr/share/hunspell/id_ID.dic ]; then
    cp /usr/share/hunspell/id_ID.aff /usr/share/hunspell/id_ID.dic "$ROOT/run/"
  fi
}

# run/ is Lexra's working directory: the packed dictionaries and the
# base-form data (rebuilt), the help file (copied), and whatever the user made there (Lexra_en.dat,
# Lexra_id.dat, Lexra_phrase.dat, Lexra.ini), which is never touched.
prepare_run_dir() {
  pack_data
  cp "$ROOT/docs/lexra.txt" "$ROOT/run/lexra.txt"
}

cmd_run() {
  install_missing
  configure_and_build build -DCMAKE_BUILD_TYPE=Release
  prepare_run_dir
  cd "$ROOT/run"
  exec "$ROOT/build/app/lexra"
}

cmd_test() {
  install_missing
  echo "== unit tests (g++)"
  # The build the package is made from: with Debian's hardening flags.
  configure_and_build build -DCMAKE_BUILD_TYPE=Release -DLEXRA_HARDENING=ON
  ctest --test-dir build --output-on-failure -j "$JOBS"

  # The Debian package, from the Release build just tested: installed with
  # apt-get, used from PATH by a new user, then removed.
  echo "== Debian package"
  rm -f build/lexra_*.deb
  (cd build && cpack -G DEB >/dev/null)
  tests/packaging/deb_package.sh build/lexra_*.deb build

  echo "== AddressSanitizer + UndefinedBehaviorSanitizer, fuzzers (clang)"
  configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DLEXRA_SANITIZE=address,undefined -DLEXRA_FUZZ=ON -DLEXRA_BUILD_BENCH=OFF
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0" \
    ctest --test-dir build-asan --output-on-failure -j "$JOBS"

  # Qt itself is not built with ThreadSanitizer, so the windows stay out of
  # this build; the loader's and the lookup's threads are what it checks.
  echo "== ThreadSanitizer (clang)"
  configure_and_build build-tsan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DLEXRA_SANITIZE=thread -DLEXRA_BUILD_BENCH=OFF -DLEXRA_BUILD_WINDOWS=OFF
  ctest --test-dir build-tsan --output-on-failure -j "$JOBS" -L tsan
  echo "All tests passed."
}

case "${1:-}" in
  run) cmd_run ;;
  test) cmd_test ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac
