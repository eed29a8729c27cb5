#!/usr/bin/env bash
# The sharp view in the window, under Xvfb with real X key events: on the pad the classic view
# is the headless run's picture exactly; Ctrl+F8 switches to the sharp view (the title says so),
# whose picture differs from the classic one only beside the world's edges and is the headless
# picture everywhere else, and F12 saves it at the window's size; Ctrl+F8 again brings the
# classic picture back exactly; started with --view sharp the window shows the sharp picture
# from the start.
#
# Usage: tools/sharp_view_test.sh [BUILD_DIR]   (default: build; needs BUILD_DIR/hoverlance with
# SDL). The images and logs go to BUILD_DIR/sharp_view_test; kept on failure, or when
# SHARP_VIEW_TEST_KEEP is set. Every step waits on what it expects, with a deadline.
set -uo pipefail

cd "$(dirname "$0")/.."
build_dir=${1:-build}
game="$PWD/$build_dir/hoverlance"
out="$PWD/$build_dir/sharp_view_test"

say() { echo "sharp_view_test: $*"; }
fail() {
    say "FAIL: $*"
    [ -d "$out" ] && say "images and logs kept in $out"
    exit 1
}

for tool in Xvfb xdotool import convert compare identify evilwm; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (run tools/test, it installs it)"
done
[ -x "$game" ] || fail "$game is not built"
rm -rf "$out"
mkdir -p "$out"

xvfb_pid=""
wm_pid=""
game_pid=""
source tools/xvfb.sh
cleanup() {
    stop_process "$game_pid"
    stop_process "$wm_pid"
    stop_process "$xvfb_pid"
}
trap cleanup EXIT

# The pad of mission 2 on the EGA, from the headless run of the same keys: the hangar ahead.
cat >"$out/s.txt" <<'SCRIPT'
key n
wait 200
key 2
wait 20000
key space
wait 1000
key 2
wait 1000
screenshot pad.png
end
SCRIPT
(cd "$out" && "$game" --headless --script s.txt) >"$out/headless.log" 2>&1 ||
    fail "the headless run failed (see $out/headless.log)"
convert "$out/pad.png" "PNG24:$out/pad.rgb.png"

await() {
    local condition=$1 seconds=$2 what=$3 deadline=$((SECONDS + $2))
    until eval "$condition"; do
        [ $SECONDS -lt $deadline ] || fail "$what (waited ${seconds} s)"
        sleep 0.2
    done
}

start_game() {
    local name=$1
    shift
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" "$@" >"$out/$name.out" 2>"$out/$name.log" &
    game_pid=$!
    window=$(timeout 60 xdotool search --sync --name '^hoverlance' 2>/dev/null | head -n 1)
    [ -n "$window" ] || fail "no window appeared for $name (see $out/$name.log)"
    await "xdotool windowfocus \"$window\" 2>/dev/null" 30 "could not give the window the keyboard"
}

key() { xdotool key --delay 50 "$@" || fail "xdotool could not send $*"; }

await_exit() {
    local deadline=$((SECONDS + 30))
    while kill -0 "$game_pid" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "the game did not end within 30 s"
        sleep 0.1
    done
    wait "$game_pid"
    local status=$?
    game_pid=""
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
}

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

capture() { import -window "$window" "$out/$1.png" 2>/dev/null; }

# Captures the window until `$2` (a condition on $d, the count of differing pixels) holds.
await_capture() {
    local name=$1 condition=$2 deadline=$((SECONDS + 120))
    while :; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the $name"
        if capture "$name"; then
            d=$(differing "$name.png")
            eval "$condition" && return 0
        fi
        [ $SECONDS -lt $deadline ] || fail "the window's $name is not as expected ($d pixels differ, see $name.png)"
        sleep 0.3
    done
}

title() { xdotool getwindowname "$window" 2>/dev/null; }

start_xvfb 1920x1080x24 "$out/display" || fail "Xvfb did not start (see $out/display.log)"
xvfb_pid=$xvfb_started_pid
export DISPLAY=$xvfb_started_display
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
await_capture title '[ -n "$d" ]'
key space
key 2
await_capture classic '[ "$d" = 0 ]'

key ctrl+F8
await '[[ "$(title)" == *"sharp view"* ]]' 30 "the title did not say the sharp view"
# Once the message over the picture has gone: outside the world's window, the black band above
# and the panel, it is the game's own picture.
await_capture sharp '[ "$d" -gt 0 ] && [ "$d" -le $sharp_bound ] &&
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

key ctrl+F8
await '[[ "$(title)" == *"classic view"* ]]' 30 "the title did not say the classic view"
await_capture classic_again '[ "$d" = 0 ]'
key Escape
await_exit

# Started in the sharp view, at a window half as large again: the sharp picture from the first.
mkdir -p "$XDG_CONFIG_HOME/hoverlance"
printf 'window_width = 1440\nwindow_height = 1080\n' >"$XDG_CONFIG_HOME/hoverlance/hoverlance.toml"
start_game started --view sharp
key n
key 2
await_capture started_title '[ -n "$d" ]'
key space
key 2
await_capture started_sharp '[ "$d" -gt 0 ] && [ "$d" -le $sharp_bound ] &&
    [ "$(differing started_sharp.png 120 199)" = 0 ]'
key Escape
await_exit

[ -n "${SHARP_VIEW_TEST_KEEP:-}" ] || rm -rf "$out"
say "ok"
