#!/usr/bin/env bash
# Runs the X11 selection reader's tests on a virtual X server of their own.
#   x11_selections_test.sh TEST_BINARY
set -euo pipefail
TEST=$(realpath "$1")
WORK=$(mktemp -d)
# shellcheck source=../../tools/lib/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/xvfb.sh"
trap lexra_cleanup EXIT
start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }
"$TEST"
