#!/usr/bin/env bash
# The sharp view in the window, under Xvfb with real X key events: on the pad the classic view
# is the headless run's picture exactly; Ctrl+F8 switches to the sharp view (the title says so),
# whose picture differs from the classic one only beside the world's edges and is the headless
# picture everywhere else, and F12 saves it at the window's size; Ctrl+F8 twice more (the smooth
# view, then round) brings the classic picture back exactly; started with --view sharp the window shows the sharp picture
# from the start.
#
# Usage: tools/sharp_view_test.sh [BUILD_DIR]   (default: build; needs BUILD_DIR/hoverlance with
# SDL). The images and logs go to BUILD_DIR/sharp_view_test; kept on failure, or when
# SHARP_VIEW_TEST_KEEP is set. Every step waits on what it expects, with a deadline.
set -uo pipefail

cd "$(dirname "$0")/.."
source tools/xvfb_lib.sh
begin_window_test sharp_view_test "${1:-}" Xvfb xdotool xprop evilwm import convert compare identify

# The pad of mission 2 on the EGA, from the headless run of the same keys: the hangar ahead; the
# title and the menu on the way, which both views show alike.
cat >"$out/s.txt" <<'SCRIPT'
key n
wait 200
key 2
wait 20000
screenshot title.png
key space
wait 1000
screenshot head.png
key 2
wait 1000
screenshot pad.png
end
SCRIPT
(cd "$out" && "$game" --headless --script s.txt) >"$out/headless.log" 2>&1 ||
    fail "the headless run failed (see $out/headless.log)"
convert "$out/pad.png" "PNG24:$out/pad.rgb.png"

# How many of the game's pixels the picture `$1` shows otherwise than the headless picture,
# taken at the centre of each game pixel; rows `$2`..`$3` of the game's only, when given.
differing() {
    local picture=$1 top=${2:-0} bottom=${3:-199}
    convert "$out/$picture" -sample '320x200!' "PNG24:$out/$picture.sampled.png" 2>/dev/null ||
        return 1
    local rows=$((bottom - top + 1))
    convert "$out/$picture.sampled.png" -crop "320x${rows}+0+${top}" +repage \
        "PNG24:$out/$picture.rows.png"
    convert "$out/pad.rgb.png" -crop "320x${rows}+0+${top}" +repage "PNG24:$out/pad.rows.png"
    compare -metric AE "$out/$picture.rows.png" "$out/pad.rows.png" /dev/null 2>&1
}

# Captures the window as `$1` until `$2` (a condition on $d, the count of its pixels that differ
# from the pad's) holds.
await_pad() {
    d=""
    await_capture "$1" "d=\$(differing \"\$c\"); detail=\"\$d pixels differ\"; $2" 120 \
        "the window's $1 is not as expected"
}

title() { xdotool getwindowname "$window" 2>/dev/null; }

open_display 1920x1080x24
start_wm "$out/wm.log"
export XDG_CONFIG_HOME="$out/config"
mkdir -p "$XDG_CONFIG_HOME"

# The window's 4:3 picture fills its 960 x 720 exactly: the capture is the picture.
# The world's window covers the game's rows 29..110 but for the post and corners, about 26,000
# pixels; the sharp view may differ beside its edges, a few hundred of them on the pad.
sharp_bound=800

start_game switch --screenshot-dir "$out/shots"
key n
key 2
await_picture title title.png
key space
await_picture menu head.png
key 2
await_pad classic '[ "$d" = 0 ]'

key ctrl+F8
await '[[ "$(title)" == *"sharp view"* ]]' 30 "the title did not say the sharp view"
# Once the message over the picture has gone: outside the world's window, the black band above
# and the panel, it is the game's own picture.
await_pad sharp '[ "$d" -gt 0 ] && [ "$d" -le $sharp_bound ] &&
    [ "$(differing sharp.png 0 28)" = 0 ] && [ "$(differing sharp.png 120 199)" = 0 ]'
say "the sharp view differs from the classic one in $d of the game's pixels"

key F12
await '[ "$(wc -l <"$out/switch.out")" -ge 1 ]' 30 "F12 wrote no screenshot"
shot=$(head -n 1 "$out/switch.out")
[ -f "$shot" ] || fail "the screenshot $shot is not there"
[ "$(identify -format '%w %h' "$shot")" = "960 720" ] ||
    fail "the screenshot is not at the window's size: $(identify -format '%w %h' "$shot")"
cp "$shot" "$out/shot.png"
shot_differing=$(differing shot.png)
[ "$shot_differing" -gt 0 ] && [ "$shot_differing" -le $sharp_bound ] ||
    fail "the screenshot is not the sharp view ($shot_differing pixels differ)"
[ "$(compare -metric AE "$out/shot.png" "PNG24:$out/sharp.png" /dev/null 2>&1)" = 0 ] ||
    fail "the screenshot is not the picture in the window"

key ctrl+F8 # on to the smooth view, and round to the classic one
await '[[ "$(title)" == *"smooth view"* ]]' 30 "the title did not say the smooth view"
key ctrl+F8
await '[[ "$(title)" == *"classic view"* ]]' 30 "the title did not say the classic view"
await_pad classic_again '[ "$d" = 0 ]'
key Escape
expect_exit 0

# Started in the sharp view, at a window half as large again: the sharp picture from the first.
mkdir -p "$XDG_CONFIG_HOME/hoverlance"
printf 'window_width = 1440\nwindow_height = 1080\n' >"$XDG_CONFIG_HOME/hoverlance/hoverlance.toml"
start_game started --view sharp
key n
key 2
await_picture started_title title.png
key space
await_picture started_menu head.png
key 2
await_pad started_sharp '[ "$d" -gt 0 ] && [ "$d" -le $sharp_bound ] &&
    [ "$(differing started_sharp.png 120 199)" = 0 ]'
key Escape
expect_exit 0

[ -n "${SHARP_VIEW_TEST_KEEP:-}" ] || rm -rf "$out"
say "ok"
