#!/usr/bin/env bash
# The smooth view's capture for README and docs/design.md: mission 1's flight north into the
# hangar (tests/scripts/lost_collision.txt) on the EGA, which flies through it, drawn headless by
# the view module at 60 pictures a second of the game's clock (tools/smooth_capture.cpp), each
# picture 640 x 480 (the monitor's 4:3), put together by Debian's img2webp (package webp) as
# docs/smooth_view.webp.
#
# Usage: tools/smooth_capture.sh [BUILD_DIR]   (default: build, which needs its
#        hoverlance_smooth_capture)
set -euo pipefail

cd "$(dirname "$0")/.."
build=${1:-build}
capture="$PWD/$build/hoverlance_smooth_capture"
say() { echo "smooth_capture: $*"; }
[ -x "$capture" ] || { say "$capture is not built (cmake --build $build builds it)"; exit 1; }
source tools/deps.sh
hoverlance_deps gallery

first_frame=287
seconds=4
work=$(mktemp -d /tmp/hoverlance-smooth-XXXXXX)
trap 'rm -rf "$work"' EXIT
# The flight as recorded, on the EGA: its first adapter key is the CGA's.
sed '0,/^key 1$/s//key 2/' tests/scripts/lost_collision.txt >"$work/flight.txt"
"$capture" "$work/flight.txt" "$first_frame" "$seconds" 640 480 "$work"
# Each picture a sixtieth of a second: 17 ms in whole milliseconds, which a player at 60 Hz shows
# a picture a refresh.
img2webp -loop 0 -mixed -d 17 "$work"/[0-9]*.png -o docs/smooth_view.webp >/dev/null 2>&1 ||
    { say "img2webp failed"; exit 1; }
say "docs/smooth_view.webp: $(ls "$work"/[0-9]*.png | wc -l) pictures, $(( $(stat -c %s docs/smooth_view.webp) / 1024 )) KB"
