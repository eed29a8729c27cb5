#!/usr/bin/env bash
# The window as a new player meets it, under Xvfb with real X key events, every picture compared
# with the headless run's: the settings it keeps (a window shrunk too small, a refused entry
# written over), integer scaling in the window and on the whole screen, the whole screen without
# a window manager, a window key bound, a screenshot folder not made yet, the answers to the
# questions at start kept in the settings and recorded as keys.
#
# Usage: tools/window_test.sh [BUILD_DIR]   (default: build; needs BUILD_DIR/hoverlance with SDL)
# The images and logs go to BUILD_DIR/window_test; kept on failure, or when WINDOW_TEST_KEEP is
# set. Every step waits on what it expects (a picture, a size, a line, the game's end) with a
# deadline, never for a fixed time.
set -uo pipefail

cd "$(dirname "$0")/.."
source tools/xvfb_lib.sh
begin_window_test window_test "${1:-}" Xvfb xdotool xprop evilwm import convert compare identify

# The pictures the window must show, from the headless run of the same keys.
cat >"$out/s.txt" <<'SCRIPT'
wait 200
screenshot question.png
key n
wait 200
screenshot adapter.png
key 2
wait 20000
screenshot title.png
key space
wait 1000
screenshot head.png
end
SCRIPT
(cd "$out" && "$game" --headless --script s.txt) >"$out/headless.log" 2>&1 ||
    fail "the headless run failed (see $out/headless.log)"

# ---- with a window manager, on a 1920 x 1080 screen ----
open_display 1920x1080x24
start_wm "$out/wm.log"

# Integer scaling at the default window and on the whole screen; a window key bound in the
# settings is refused by name, and the screenshot folder is made; the window shrunk too small is
# kept at its least; a refused size is written over.
export XDG_CONFIG_HOME="$out/config"
mkdir -p "$XDG_CONFIG_HOME/hoverlance"
settings="$XDG_CONFIG_HOME/hoverlance/hoverlance.toml"
cat >"$settings" <<'TOML'
scaling = "integer"
window_height = 40
[keys]
F12 = "Space"
TOML
start_game integer --screenshot-dir "$out/shots/new"
await "[ \"\$(window_size)\" = '960 720' ]" 30 "the window did not open at 960 x 720"
[ "$(cat "$out/integer.log")" = "hoverlance: $settings:2: window_height must be 200 to 16384
hoverlance: $settings:4: F12 is the window's key for screenshot and cannot be bound" ] ||
    fail "the refused entries were not named with their file and line (see $out/integer.log)"
say "PASS: a size out of range and a binding of F12 are named with their file and line"
# The text screen: 2 x 2 (640 x 400); the graphics screens 3 x 3 (960 x 600), not 2 x 2.
await_picture i_question question.png 640x400+160+160
key n
key 2
await_picture i_title title.png 960x600+0+60
key space
await_picture i_menu head.png 960x600+0+60
convert "$out/win_i_menu.png" "ppm:$out/i_menu.ppm" && convert "$out/head.png" "ppm:$out/head.ppm"
python3 tools/pixel_widths.py "$out/i_menu.ppm" "$out/head.ppm" 0 60 960 600 integer \
    >"$out/i_menu.widths" 2>&1 || fail "integer scaling is not even 3 x 3: $(cat "$out/i_menu.widths")"
say "PASS: integer scaling in the 960 x 720 window shows every game pixel as 3 x 3"
key F12
await "[ \"\$(lines \"$out/integer.out\")\" -ge 1 ]" 30 "F12 printed no screenshot's path"
shot=$(head -n 1 "$out/integer.out")
[ "$(dirname "$shot")" = "$out/shots/new" ] || fail "the screenshot went to $shot"
[ "$(identify -format '%w %h' "$shot")" = "960 600" ] || fail "the screenshot is not 960 x 600"
cp "$shot" "$out/i_shot.png"
picture_is i_shot.png head.png 960x600+0+0 || fail "the screenshot is not the menu at 3 x 3"
say "PASS: F12, bound to nothing else, writes the picture as integer scaling shows it into the folder it made"
key F11
await "[ \"\$(window_size)\" = '1920 1080' ]" 30 "F11 did not put the window on the whole screen"
await_picture i_full head.png 1600x1000+160+40
key F12
await "[ \"\$(lines \"$out/integer.out\")\" -ge 2 ]" 30 "F12 printed no second path"
shot=$(sed -n 2p "$out/integer.out")
[ "$(identify -format '%w %h' "$shot")" = "1600 1000" ] || fail "the whole screen's screenshot is not 1600 x 1000"
say "PASS: integer scaling on the 1920 x 1080 screen shows 5 x 5, and so does F12"
key F11
await "[ \"\$(window_size)\" = '960 720' ]" 30 "F11 did not bring the window back"
xdotool windowsize "$window" 60 40 2>/dev/null
await "[ \"\$(window_size)\" != '960 720' ]" 30 "the window manager did not resize the window"
key Escape
expect_exit 0
width=$(sed -n 's/^window_width = //p' "$settings")
height=$(sed -n 's/^window_height = //p' "$settings")
[ -n "$width" ] && [ -n "$height" ] || fail "the window's size was not written (see $settings)"
[ "$width" -ge 320 ] && [ "$height" -ge 200 ] ||
    fail "the window shrunk too small was kept at $width x $height"
grep -Eqx "F12 = [\"']Space[\"']" "$settings" || fail "the player's refused binding was not kept as it was"
say "PASS: the window shrunk too small is kept at its least size, the refused entry is written over"

# The answers at start kept: no key typed until the title, the session recorded; the recording
# replayed headless comes to the same menu, byte for byte, and ends on the same checksums.
export XDG_CONFIG_HOME="$out/config_answers"
mkdir -p "$XDG_CONFIG_HOME"
started=$(date +%s%3N)
mask_mark=1
start_game answers --adapter ega --joystick no --record "$out/answers.replay"
await_picture a_title title.png 960x720+0+0
key space
await_picture a_menu head.png 960x720+0+0
menu_ms=$(($(date +%s%3N) - started))
# The replay looks at the menu at that time of its own, which is at most this late in the
# window's (the window opened after `started`): the session goes on past it, by more than a
# loaded machine takes to start the game, before it ends.
await "[ \$((\$(date +%s%3N) - started)) -ge $((menu_ms + 5000)) ]" 10 "the clock stood still"
key Escape
expect_exit 0
[ ! -s "$out/answers.log" ] || fail "the kept answers' run said something (see $out/answers.log)"
mask_mark=""
say "PASS: --adapter ega --joystick no reach the title with no key typed"

# skip_title: a key during the fly-over goes on to the menu at once (the fly-over takes some
# fifteen seconds), and the session so cut short still replays headless.
mask_mark=1
start_game skip --adapter ega --joystick no --skip-title --record "$out/skip.replay"
# The fly-over's sky is the title's blue band: the blue of the picture rises well above the
# text screen's.
await "import -window \"$window\" \"$out/k_flying.png\" 2>/dev/null && [ \"\$(convert \"$out/k_flying.png\" -format '%[fx:int(mean.b*100)]' info:)\" -gt 20 ]" \
    30 "the title's fly-over did not start"
key space
skipped_at=$SECONDS
await_picture k_menu head.png 960x720+0+0
[ $((SECONDS - skipped_at)) -lt 8 ] || fail "a key with skip_title took $((SECONDS - skipped_at)) s to the menu"
key Escape
expect_exit 0
(cd "$out" && "$game" --headless --replay skip.replay) >"$out/skip_replay.log" 2>&1 ||
    fail "the session with the title skipped did not replay headless (see $out/skip_replay.log)"
mask_mark=""
say "PASS: with skip_title a key during the fly-over goes on to the menu, and the session replays"
cat >"$out/answers_look.txt" <<SCRIPT
wait $menu_ms
screenshot answers_menu.png
SCRIPT
(cd "$out" && "$game" --headless --replay answers.replay --script answers_look.txt) \
    >"$out/answers_replay.log" 2>&1 || fail "the session did not replay headless (see $out/answers_replay.log)"
[ ! -s "$out/answers_replay.log" ] || fail "the headless replay said something (see $out/answers_replay.log)"
cmp -s "$out/head.png" "$out/answers_menu.png" || fail "the replay's menu is not the headless one"
say "PASS: the session with kept answers replays headless to the same menu, byte for byte"
stop_process "$wm_pid"
wm_pid=""

# In flight: the pad's first visit says how to take off and where the keys are; the card of
# keys over the picture, the game still under it; the message of Ctrl+F5 on the whole screen,
# over the picture and never in a screenshot. Recorded, so that the test sees the game's frames
# go by.
export XDG_CONFIG_HOME="$out/config_display" XDG_STATE_HOME="$out/state_display"
mkdir -p "$XDG_CONFIG_HOME"
mask_mark=1
start_game display --adapter ega --joystick no --screenshot-dir "$out/display_shots" \
    --record "$out/display.replay"
await_picture d_title title.png 960x720+0+0
key space
await_picture d_menu head.png 960x720+0+0
key 1
# The message stands at the picture's top left, white letters on a dark ground, in the game's
# own size of letter: 3 x 3.6 screen pixels a font pixel in the 960 x 720 window.
await_capture d_pad '[ "$(colour_count "$c" 700 60 12 14 255 255 255)" -gt 1000 ]' 30 \
    "the pad showed no message of how to take off"
say "PASS: the pad's first visit says how to take off and which key shows the keys"
key backslash
# The frame reads one key and drops the rest of the type-ahead: one key a frame, engine to 1200.
for _ in $(seq 12); do
    key KP_Add
    await_frames "$out/display.replay.part" 2
done
# The flight goes on under the picture: two looks a second apart differ.
import -window "$window" "$out/d_flying1.png"
await_capture d_flying2 '[ "$(compare -metric AE "$out/d_flying1.png" "$out/$c" null: 2>&1)" != 0 ]' 30 \
    "the flight's picture did not change"
key ctrl+F1
await_capture d_card1 '[ "$(colour_count "$c" 960 720 0 0 255 224 96)" -gt 1000 ]' 30 \
    "Ctrl+F1 showed no card of keys"
import -window "$window" "$out/d_card_then.png"
recorded_then=$(file_size "$out/display.replay.part")
await "[ \$((\$(date +%s%3N) - $(date +%s%3N))) -ge 1500 ]" 10 "the clock stood still"
import -window "$window" "$out/d_card_later.png"
[ "$(compare -metric AE "$out/d_card_then.png" "$out/d_card_later.png" null: 2>&1)" = 0 ] ||
    fail "the game went on under the card of keys (see d_card_then.png, d_card_later.png)"
# Nor did it count a frame: the recording, which takes every host call and every picture, stood.
[ "$(file_size "$out/display.replay.part")" = "$recorded_then" ] ||
    fail "the game made calls or frames under the card of keys (its recording grew)"
key Escape
await_capture d_after '[ "$(colour_count "$c" 960 720 0 0 255 224 96)" -eq 0 ]' 30 \
    "Esc did not take the card away"
kill -0 "$game_pid" 2>/dev/null || fail "Esc at the card reached the game"
import -window "$window" "$out/d_after1.png"
await_capture d_after2 '[ "$(compare -metric AE "$out/d_after1.png" "$out/$c" null: 2>&1)" != 0 ]' 30 \
    "the flight did not go on after the card"
say "PASS: Ctrl+F1 shows the keys with the game waiting under them, and Esc takes them away, unseen by the game"
key F11
await "[ \"\$(window_size)\" = '1920 1080' ]" 30 "F11 did not put the window on the whole screen"
key ctrl+F5
# On the whole screen: 4.5 x 5.4 screen pixels a font pixel, the picture from x = 240; the
# message's first letters, left of the game's own white lamps. It stands two seconds, which a
# capture on a loaded machine may miss: once the title tells of the save (it is drawn with it),
# the game is held still for each look.
await_title "hoverlance: state saved" 30 || fail "Ctrl+F5 on the whole screen: the title says '$title'"
saved=""
while [ -z "$saved" ] && [ "$(xdotool getwindowname "$window")" = "hoverlance: state saved" ]; do
    kill -STOP "$game_pid"
    capture d_saved && [ "$(colour_count d_saved.png 220 90 250 15 255 255 255)" -gt 1000 ] && saved=1
    kill -CONT "$game_pid"
done
[ -n "$saved" ] || fail "Ctrl+F5 on the whole screen showed no message over the picture (see d_saved.png)"
[ -s "$XDG_STATE_HOME/hoverlance/quick.state" ] || fail "Ctrl+F5 saved no state"
key F12
await "[ -n \"\$(ls \"$out/display_shots\" 2>/dev/null)\" ]" 30 "F12 wrote no screenshot"
shot=$(ls "$out/display_shots"/*.png | head -n 1)
convert "$shot" -crop 1440x1080+0+0 +repage "$out/d_shot.png"
[ "$(colour_count d_shot.png 220 90 10 15 255 255 255)" -eq 0 ] ||
    fail "the screenshot holds the message shown over the picture (see $shot)"
# About two seconds later the message has gone.
await_capture d_gone '[ "$(colour_count "$c" 220 90 250 15 255 255 255)" -eq 0 ]' 30 \
    "the message did not go"
say "PASS: Ctrl+F5's message stands over the picture on the whole screen, goes, and is in no screenshot"
stop_game TERM
[ "$status" -eq 0 ] || fail "the flight ended with status $status on SIGTERM"
mask_mark=""

# A replay steered in the window: paused, sped up x8, sought to a frame, where its picture is
# the headless one of that frame, held there, stepped a frame on; then as fast as it goes to its
# end, its checksums checked all the way, where the window stays saying so until a key.
flight="$PWD/tests/replays/mission1_renegade.replay"
cat >"$out/steer_look.txt" <<'SCRIPT'
frame 120
screenshot f120.png
frame 300
screenshot f300.png
frame 301
screenshot f301.png
SCRIPT
(cd "$out" && "$game" --headless --replay "$flight" --script steer_look.txt) >"$out/steer_headless.log" 2>&1 ||
    fail "the flight did not replay headless (see $out/steer_headless.log)"
export XDG_CONFIG_HOME="$out/config_steer"
mkdir -p "$XDG_CONFIG_HOME"
start_game steer --replay "$flight"
key space
await_capture s_paused '[ "$(colour_count "$c" 480 50 470 10 160 255 160)" -gt 200 ]' 30 \
    "the paused replay showed no line of where it stands"
key space plus plus plus  # on again, at x2, x4, x8
key 3 0 0 Return          # to frame 300
mask_status=1
await_picture s_f300 f300.png 960x720+0+0
import -window "$window" "$out/s_held_then.png"
await "[ \$((\$(date +%s%3N) - $(date +%s%3N))) -ge 1500 ]" 10 "the clock stood still"
import -window "$window" "$out/s_held_later.png"
[ "$(compare -metric AE "$out/s_held_then.png" "$out/s_held_later.png" null: 2>&1)" = 0 ] ||
    fail "the replay did not stay at the frame it was sought to"
say "PASS: a replay paused, sped up x8 and sought to frame 300 shows the headless frame 300, and stays there"
key Right
await_picture s_f301 f301.png 960x720+0+0
say "PASS: a step goes on one frame, the headless frame 301"
# Looked at a while (over a second, as a player would), it is still at a flight frame: a frame
# that has passed is gone back to.
await "[ \$((\$(date +%s%3N) - $(date +%s%3N))) -ge 1500 ]" 10 "the clock stood still"
key 1 2 0 Return  # back to frame 120: from the saved point before it, as fast as it goes
await_picture s_f120 f120.png 960x720+0+0
say "PASS: a frame that has passed is sought again, from a saved point: the headless frame 120"
key 3 0 0 Return  # and on again to 300
await_picture s_f300_again f300.png 960x720+0+0
mask_status=""
key plus plus space  # as fast as it goes, on
# At its end the window stays on its last picture, saying so, until a key.
await_capture s_end '[ "$(colour_count "$c" 400 40 10 10 255 255 255)" -gt 1000 ]' 120 \
    "the window did not say that the replay has ended"
[ "$(xdotool getwindowname "$window")" = "hoverlance: the replay has ended" ] ||
    fail "the title does not say that the replay has ended: $(xdotool getwindowname "$window")"
key a
expect_exit 0
said_nothing "$out/steer.log" || fail "the steered replay said something (see $out/steer.log)"
say "PASS: as fast as it goes it plays to its end, its checksums checked, and the window waits there for a key"

# ---- without a window manager ----
# The whole screen: the window covers the display by itself, the picture 4:3 in it; and back.
export XDG_CONFIG_HOME="$out/config_bare"
mkdir -p "$XDG_CONFIG_HOME"
start_game bare
await_picture b_question question.png 960x720+0+0
key F11
await "[ \"\$(window_size)\" = '1920 1080' ]" 30 "F11 without a window manager left the window at $(window_size)"
await_picture b_full question.png 1440x1080+240+0
say "PASS: without a window manager F11 covers the whole 1920 x 1080 screen, the picture 4:3 in it"
key F11
await "[ \"\$(window_size)\" = '960 720' ]" 30 "F11 did not bring the window back without a window manager"
await_picture b_back question.png 960x720+0+0
key n
key 2
await_picture b_title title.png 960x720+0+0
key space
await_picture b_menu head.png 960x720+0+0
key Escape
expect_exit 0
[ ! -s "$out/bare.log" ] || fail "the bare display's run said something (see $out/bare.log)"
say "PASS: and F11 brings it back at its size"

if [ -z "${WINDOW_TEST_KEEP:-}" ]; then
    rm -rf "$out"
else
    say "images and logs kept in $out"
fi
exit 0
