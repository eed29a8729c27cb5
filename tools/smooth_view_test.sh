#!/usr/bin/env bash
# The smooth view in the window, under Xvfb with real X key events: a flight flown and recorded
# in it (keys held down, the view key's cycle classic, sharp, smooth on the way) replays headless
# byte for byte, its checksums compared, and the window presented the world between the game's
# frames; a watched replay sought to a frame and paused there shows in the smooth view exactly
# the sharp view of that frame; a hidden window presents nothing between frames while the replay
# goes on foreseeing them.
#
# Usage: tools/smooth_view_test.sh [BUILD_DIR]   (default: build; needs BUILD_DIR/hoverlance
# with SDL). The images and logs go to BUILD_DIR/smooth_view_test; kept on failure, or when
# SMOOTH_VIEW_TEST_KEEP is set. Every step waits on what it expects, with a deadline.
set -uo pipefail

cd "$(dirname "$0")/.."
source tools/xvfb_lib.sh
begin_window_test smooth_view_test "${1:-build}" Xvfb xdotool xprop evilwm import convert compare

# Every game tells what its smooth view did when it ends.
export HOVERLANCE_SMOOTH_REPORT=1
title() { xdotool getwindowname "$window" 2>/dev/null; }
await_view() { await "[[ \"\$(title)\" == *\"$1 view\"* ]]" 30 "the title did not say the $1 view"; }

# What the smooth view's report in `$1`'s log says: presentations, frames foreseen.
presentations() { sed -n 's/^hoverlance: smooth view: \([0-9]*\) presentations.*/\1/p' "$out/$1.log"; }
foreseen() { sed -n 's/.*, \([0-9]*\) frames foreseen.*/\1/p' "$out/$1.log"; }
seconds_presenting() { sed -n 's/.* between frames in \([0-9.]*\) s.*/\1/p' "$out/$1.log"; }

open_display 1920x1080x24
start_wm "$out/wm.log" || fail "the window manager did not start (see $out/wm.log)"
export XDG_CONFIG_HOME="$out/config"
mkdir -p "$XDG_CONFIG_HOME"

# A flight flown in the smooth view and recorded: off the pad, climbing, the stick held over to
# the left and to the right (the keyboard's repeat types the key again and again, and the
# prediction takes it as held), the view key round its cycle on the way.
start_game flight --view smooth --adapter ega --joystick no --skip-title --record "$out/flight.replay"
rec="$out/flight.replay.part"
await '[ -f "$rec" ]' 30 "the recording did not start"
key space # the menu at once
await_still "$rec"
key 1 # mission 1's pad
await_frames "$rec" 5
key backslash
await_frames "$rec" 10
# The frame reads one key and drops the rest of the type-ahead: each key waits for a frame.
for _ in 1 2 3 4 5 6; do
    key KP_Add
    await_frames "$rec" 2
done
await_frames "$rec" 10
xdotool keydown Left && await_frames "$rec" 10 && xdotool keyup Left || fail "xdotool could not hold Left"
key ctrl+F8
await_view classic
key ctrl+F8
await_view sharp
key ctrl+F8
await_view smooth
xdotool keydown Right && await_frames "$rec" 10 && xdotool keyup Right || fail "xdotool could not hold Right"
for _ in 1 2; do
    key KP_Subtract
    await_frames "$rec" 2
done
await_frames "$rec" 20
stop_game # as the window closed: the recording ends there
[ "$status" = 0 ] || fail "the flight ended with status $status (see $out/flight.log)"
grep -v '^hoverlance: smooth view:' "$out/flight.log" | grep -q . &&
    fail "the flight said something (see $out/flight.log)"
n=$(presentations flight)
s=$(seconds_presenting flight)
[ -n "$n" ] && [ "$n" -gt 0 ] || fail "the smooth view presented nothing between frames (see $out/flight.log)"
# Between the game's frames (6.7 a second) at the display's refresh: many times the frames.
per_second=$(awk -v n="$n" -v s="$s" 'BEGIN { printf "%d", (s > 0 ? n / s : 0) }')
[ "$per_second" -ge 20 ] || fail "the smooth view presented only $per_second pictures a second"
[ "$(foreseen flight)" -gt 50 ] || fail "few frames were foreseen (see $out/flight.log)"
say "PASS: in flight the smooth view presented $n pictures between frames ($per_second a second)," \
    "$(foreseen flight) frames foreseen; the title named each view of the cycle"
grep -q ' k ' "$out/flight.replay" || fail "the recording holds no key"
(cd "$out" && "$game" --headless --replay flight.replay) >"$out/flight_replay.log" 2>&1 ||
    fail "the flight recorded in the smooth view did not replay headless (see $out/flight_replay.log)"
[ ! -s "$out/flight_replay.log" ] || fail "the headless replay said something (see $out/flight_replay.log)"
say "PASS: the flight recorded in the smooth view replays headless, its checksums the same"

# A watched replay sought to frame 40 of its flight, where it pauses: the smooth view there is
# the sharp view of that frame, pixel for pixel (the window's 960 x 720 is the picture; the rows
# of the world's window and the panel, below the line the replay's status stands on).
flight="$PWD/tests/replays/esc_in_flight.replay"
start_game paused --view smooth --replay "$flight"
key 4 0 Return
crop() { convert "$out/$1.png" -crop 960x620+0+100 +repage "PNG24:$out/$1.crop.png"; }
same() { [ "$(compare -metric AE "$out/$1.crop.png" "$out/$2.crop.png" null: 2>&1)" = 0 ]; }
# Paused, the picture stands still: two captures apart are the same.
await 'capture p_smooth && crop p_smooth && sleep 1 && capture p_smooth2 && crop p_smooth2 && same p_smooth p_smooth2' \
    60 "the paused replay's picture did not stand still"
key ctrl+F8
await_view classic
key ctrl+F8
await_view sharp
await 'capture p_sharp && crop p_sharp && same p_smooth p_sharp' 30 \
    "the paused smooth view is not the sharp view of its frame (see p_smooth.png, p_sharp.png)"
key ctrl+F8
await_view smooth
await 'capture p_smooth3 && crop p_smooth3 && same p_smooth p_smooth3' 30 \
    "back in the smooth view the paused frame is not as it was (see p_smooth3.png)"
say "PASS: a replay paused at frame 40 shows in the smooth view exactly the sharp view of that frame"
stop_game

# Hidden from the start, the window presents nothing between frames; the replay goes on, its
# frames foreseen, to its end.
start_game hidden --view smooth --replay "$flight"
xdotool windowunmap --sync "$window" || fail "xdotool could not hide the window"
await '[[ "$(title)" == *"the replay has ended"* ]]' 90 "the hidden replay did not end"
stop_game
[ "$(presentations hidden)" = 0 ] ||
    fail "the hidden window presented $(presentations hidden) pictures between frames"
[ "$(foreseen hidden)" -gt 20 ] || fail "the hidden replay foresaw few frames (see $out/hidden.log)"
say "PASS: hidden, the window presented nothing between the replay's frames ($(foreseen hidden) foreseen)"

[ -n "${SMOOTH_VIEW_TEST_KEEP:-}" ] || rm -rf "$out"
say "ok"
