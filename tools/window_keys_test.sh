#!/bin/bash
# The window's own keys as a player presses them, under Xvfb with real X key events: the volume
# keys (said over the picture and in the title, kept in the settings), the save slots (the slot
# picked said, Ctrl+F5 writing slot-N.state, Ctrl+F9 loading it), a load asked for while the
# game is paused (why not, in the flight's words), and the window's messages in F12's
# screenshots only when the settings ask for them.
#
# Usage: tools/window_keys_test.sh [BUILD_DIR]   (default: build; needs BUILD_DIR/hoverlance
# with SDL). The captures and logs go to BUILD_DIR/window_keys_test, kept on failure or when
# WINDOW_TEST_KEEP is set. Every step waits on what it expects (a picture, a title, a file, the
# game's end) with a deadline, never for a fixed time.
set -uo pipefail

cd "$(dirname "$0")/.."
source tools/xvfb_lib.sh
begin_window_test window_keys_test "${1:-}" Xvfb xdotool import convert compare evilwm xprop python3

# Ends the game as closing the window does (SIGTERM: as Esc then Y), which must end it with 0.
end_game() {
    stop_game TERM
    [ "$status" -eq 0 ] || fail "the game ended with status $status on SIGTERM"
}

# Fails unless the window's title comes to read `$1` within 10 s.
expect_title() {
    await_title "$1" 10 || fail "the title did not come to read '$1' (it reads '$title')"
}

# The white letters of a message at the picture's top left, where the game itself draws no
# white (the first 48 x 16 game pixels, 3 x 3.6 screen pixels each in the 960 x 720 window).
message_white() { colour_count "$1" 140 55 8 12 255 255 255; }

# The one screenshot that has come into folder `$1` (waited for up to 30 s).
await_shot() {
    await "[ -n \"\$(ls \"$1\" 2>/dev/null)\" ]" 30 "F12 wrote no screenshot into $1"
    ls "$1"/*.png | head -n 1
}

open_display 1920x1080x24
start_wm "$out/wm.log" || fail "the window manager did not start (see $out/wm.log)"

# ---- the volume keys, and the messages in the screenshots when asked ----
export XDG_CONFIG_HOME="$out/config_volume" XDG_STATE_HOME="$out/state_volume"
mkdir -p "$XDG_CONFIG_HOME"
start_game volume --screenshot-messages --screenshot-dir "$out/shots_with"
# The question at start: grey letters on black, nothing white.
await_capture v_question '[ "$(colour_count "$out/$c" 960 720 0 0 170 170 170)" -gt 1000 ]' 30 \
    "the question at start did not come"
[ "$(message_white "$out/v_question.png")" -eq 0 ] || fail "white where no message stands yet"
key ctrl+equal
expect_title "hoverlance: volume 50%"
await_capture v_50 '[ "$(message_white "$out/$c")" -gt 300 ]' 10 "Ctrl+= showed no message over the picture"
key F12
shot=$(await_shot "$out/shots_with")
[ "$(message_white "$shot")" -gt 300 ] ||
    fail "with --screenshot-messages the screenshot does not hold the message (see $shot)"
say "PASS: with --screenshot-messages, F12's screenshot holds the message over the picture"
key ctrl+minus ctrl+minus
expect_title "hoverlance: volume 30%"
key ctrl+0
expect_title "hoverlance: sound off"
end_game
settings="$XDG_CONFIG_HOME/hoverlance/hoverlance.toml"
grep -qx 'volume = 30' "$settings" && grep -qx 'mute = true' "$settings" ||
    fail "the volume and the sound off were not kept in the settings (see $settings)"
say "PASS: Ctrl+=, Ctrl+- and Ctrl+0 say the volume over the picture and in the title, and the settings keep it"

# ---- the save slots, a load while paused, and screenshots without the messages ----
export XDG_CONFIG_HOME="$out/config_slots" XDG_STATE_HOME="$out/state_slots"
mkdir -p "$XDG_CONFIG_HOME"
start_game slots --adapter ega --joystick no --screenshot-dir "$out/shots_without"
# The title's blue band; the menu's cyan without it; the pad's bright cyan, and its message.
await_capture s_title '[ "$(colour_count "$out/$c" 960 720 0 0 0 0 170)" -gt 20000 ]' 60 "no title"
key space
await_capture s_menu '[ "$(colour_count "$out/$c" 960 720 0 0 0 170 170)" -gt 20000 ] &&
    [ "$(colour_count "$out/$c" 960 720 0 0 0 0 170)" -lt 2000 ]' 30 "no menu after the title"
key 1
await_capture s_pad '[ "$(colour_count "$out/$c" 960 720 0 0 85 255 255)" -gt 20000 ]' 30 "no pad"
key backslash
# In flight once the picture moves: two looks differ.
capture s_flying
await_capture s_flying2 '[ "$(compare -metric AE "$out/s_flying.png" "$out/$c" null: 2>&1)" != 0 ]' 20 \
    "the flight did not take off"
state_dir="$XDG_STATE_HOME/hoverlance"
key ctrl+F7
expect_title "hoverlance: slot 1, empty"
key ctrl+F5
expect_title "hoverlance: state saved in slot 1"
[ -s "$state_dir/slot-1.state" ] || fail "Ctrl+F5 in slot 1 wrote no slot-1.state"
[ ! -e "$state_dir/quick.state" ] || fail "Ctrl+F5 in slot 1 wrote quick.state too"
key F12
await_capture s_saved '[ "$(message_white "$out/$c")" -gt 300 ]' 10 "Ctrl+F5's message was not over the picture"
shot=$(await_shot "$out/shots_without")
[ "$(message_white "$shot")" -eq 0 ] ||
    fail "by default the screenshot holds the message over the picture (see $shot)"
say "PASS: by default F12's screenshot holds the game's picture only, not the message over it"
key ctrl+F6 ctrl+F7
expect_title "hoverlance: slot 1"
key ctrl+F9
expect_title "hoverlance: state loaded from slot 1"
say "PASS: Ctrl+F7 and Ctrl+F6 pick the slot and say so, Ctrl+F5 writes slot-1.state, Ctrl+F9 loads it"
# Alt-P: the game waits for a key, nothing moving; a load is then refused in words that say
# what to do, and made once the flight goes on. Paused is a picture that stands for 1.5 s.
key alt+p
# True once the capture `$1` has stood the same for 1.5 s (since `$since`, the picture then in
# s_paused.png); a capture that differs starts the count again.
stood_still() {
    if [ "$(compare -metric AE "$out/s_paused.png" "$1" null: 2>&1)" != 0 ]; then
        cp "$1" "$out/s_paused.png"
        since=$(date +%s%3N)
        return 1
    fi
    [ $(($(date +%s%3N) - since)) -ge 1500 ]
}
capture s_paused
since=$(date +%s%3N)
await_capture s_paused_later 'stood_still "$out/$c"' 20 "the flight did not stand still after Alt-P"
key ctrl+F9
expect_title "hoverlance: paused: press a key to fly on, then load"
key space
key ctrl+F9
expect_title "hoverlance: state loaded from slot 1"
say "PASS: Ctrl+F9 while paused says to fly on first, and loads once the flight goes on"
end_game
if grep -v 'recorded by hoverlance' "$out/slots.log" | grep -q .; then
    fail "the flight said something on standard error (see $out/slots.log)"
fi

if [ -z "${WINDOW_TEST_KEEP:-}" ]; then
    rm -rf "$out"
else
    say "captures and logs kept in $out"
fi
exit 0
