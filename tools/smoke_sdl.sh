#!/usr/bin/env bash
# Smoke test of the window build: the real SDL2 frontend under Xvfb, driven with real X key
# events, must show the first question and then the menu exactly as the headless frontend does
# given the same keys, and leave with status 0 on Esc; without a sound card it must run silently
# and say so in one line; in flight the rotor, heard through SDL's disk audio driver, must sound
# again after a pause; SIGINT, SIGTERM and SIGHUP must leave with status 0, and the display lost
# mid-run must end the game with one line and status 1.
#
# Usage: tools/smoke_sdl.sh [BUILD_DIR]   (default: build; needs BUILD_DIR/hoverlance with SDL)
# The images and logs go to BUILD_DIR/smoke_sdl; they are kept on failure, or when
# SMOKE_SDL_KEEP is set.
set -uo pipefail

cd "$(dirname "$0")/.."
source tools/xvfb_lib.sh
begin_window_test smoke_sdl "${1:-}" Xvfb xdotool xprop evilwm import convert compare identify
# The game's settings are this test's own, never the user's: it reads them, and writes back
# what the window's keys change.
export XDG_CONFIG_HOME="$out/config"
mkdir -p "$XDG_CONFIG_HOME"

lost_xvfb=""
cleanup() {
    stop_process "$lost_xvfb"
    stop_all
}
trap cleanup EXIT

# The headless runs of the same keys: the pictures the window must show. The first question
# stands on the text screen, the menu on the EGA screen.
cat >"$out/q.txt" <<'SCRIPT'
wait 200
screenshot question.png
end
SCRIPT
cat >"$out/s.txt" <<'SCRIPT'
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
for script in q.txt s.txt; do
    (cd "$out" && "$game" --headless --script "$script") >>"$out/headless.log" 2>&1 ||
        fail "the headless run of $script failed (see $out/headless.log)"
done
[ -f "$out/question.png" ] && [ -f "$out/adapter.png" ] && [ -f "$out/title.png" ] &&
    [ -f "$out/head.png" ] ||
    fail "the headless runs wrote no screenshot"

open_display 1280x1024x24
say "Xvfb on $DISPLAY"

# Waits up to 60 seconds for the flight to have begun: Ctrl+F5 saves a state at a flight frame
# only (before, the title says states are saved in flight).
await_flight() {
    local deadline=$((SECONDS + 60))
    until key ctrl+F5 && await_title "hoverlance: state saved" 1; do
        [ $SECONDS -lt $deadline ] || fail "no flight within 60 s: the title says '$title'"
    done
}

# The sound of $1 (32-bit floats at 48 kHz) by tenths of a second: L loud, Q quiet (the cone at
# rest), - between; then as runs ("L23 -1 Q25 ...").
sound_runs() {
    od -An -v -t f4 -w4 "$1" | awk '
        { v = $1 < 0 ? -$1 : $1; if (v > peak) peak = v }
        NR % 4800 == 0 { printf "%s", (peak > 0.05 ? "L" : (peak < 0.001 ? "Q" : "-")); peak = 0 }' |
        fold -w1 | uniq -c | awk '{ printf "%s%d ", $2, $1 }'
}

# Waits up to $3 seconds (default 60) for the sound in $1 to end with a run matching $2.
await_sound() {
    local file=$1 pattern=$2 seconds=${3:-60}
    local deadline=$((SECONDS + seconds))
    until sound_runs "$file" | grep -Eq "$pattern \$"; do
        [ $SECONDS -lt $deadline ] ||
            fail "the sound did not come to $pattern within $seconds s: $(sound_runs "$file")"
        sleep 0.2
    done
}

# Without a sound card the game plays silently and says so in exactly one line.
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=no-such-driver "$game" >"$out/silent.log" 2>&1 &
game_pid=$!
await_window "$out/silent.log"
await_picture silent_question question.png
stop_game
[ "$(wc -l <"$out/silent.log")" -eq 1 ] && grep -q '^hoverlance: no sound' "$out/silent.log" ||
    fail "without a sound card the game did not say so in one line (see $out/silent.log)"
say "PASS: without a sound card the game runs and says so in one line"

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" >"$out/game.log" 2>&1 &
game_pid=$!

await_window "$out/game.log"
await_picture question question.png
say "PASS: the window asks the first question exactly as the headless run does"

key n         # no joystick
await_picture adapter adapter.png
key 2         # EGA
await_picture title title.png # after the fly-over: 103 frames of 15 hundredths
key space     # past the title to the menu
await_picture menu head.png
say "PASS: the window shows the menu exactly as the headless run does"

# The menu presents the same picture again and again, and the window draws only a changed one:
# a resized window must still show the picture it keeps, scaled to the new size.
xdotool windowsize --sync "$window" 700 420 || fail "xdotool could not resize the window"
await_picture menu_resized head.png
say "PASS: the resized window shows the menu it kept exactly as the headless run does"

key Escape    # leave to DOS
await_exit 30
[ -n "$status" ] || fail "the game did not exit within 30 s of Esc"
[ "$status" -eq 0 ] || fail "the game exited with status $status after Esc (see $out/game.log)"
say "PASS: Esc at the menu leaves with status 0"
[ ! -s "$out/game.log" ] || fail "the game wrote to standard error (see $out/game.log)"
say "PASS: with a sound card the game said nothing on standard error"

# The rotor in flight, heard through SDL's disk audio driver: it sounds, falls silent for a
# pause (Alt-P), and sounds again after the key that ends the pause.
# Settings of its own: the run before remembered the size it was resized to.
export XDG_CONFIG_HOME="$out/config_rotor"
mkdir -p "$XDG_CONFIG_HOME"
# Recorded, so that the test can see the game's frames go by (the recorder writes each).
mask_mark=1  # the window's mark while it records
XDG_STATE_HOME="$out/state_rotor" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$out/rotor.raw" "$game" --record "$out/rotor.replay" \
    >"$out/rotor.log" 2>&1 &
game_pid=$!
await_window "$out/rotor.log"
await_picture rotor_question question.png
key n
await_picture rotor_adapter adapter.png
key 2
await_picture rotor_title title.png
key space
await_picture rotor_menu head.png
key 1         # mission 1
key backslash # off the pad: the pad reads it from the type-ahead
await_flight
# The frame reads one key and drops the rest of the type-ahead: one key a frame, engine to 1200.
for _ in $(seq 12); do
    key KP_Add
    await_frames "$out/rotor.replay.part" 2
done
long='([2-9][0-9]|[0-9]{3,})'  # two seconds or more
await_sound "$out/rotor.raw" "L$long"
key alt+p
await_sound "$out/rotor.raw" "Q$long"
key a         # the pause ends
await_sound "$out/rotor.raw" "Q$long (-[0-9]+ )?L$long"
stop_game TERM
[ "$status" -eq 0 ] || fail "the game exited with status $status on SIGTERM (see $out/rotor.log)"
mask_mark=""
runs=$(sound_runs "$out/rotor.raw")
echo "$runs" >"$out/rotor_runs.txt"
# A flight's buzz of at least 2 s, the pause's silence of at least 2 s, then the buzz again.
grep -Eq 'L([2-9][0-9]|[0-9]{3,}) (-[0-9]+ )?Q([2-9][0-9]|[0-9]{3,}) (-[0-9]+ )?L([2-9][0-9]|[0-9]{3,})' \
    <<<"$runs" || fail "the rotor did not sound, pause and sound again: $runs (tenths of a second)"
say "PASS: the rotor sounds again after a pause in the window"

# Interrupted, terminated or hung up, the window leaves as Esc then Y does: status 0, not a word.
# (env gives the game the signals' default handling, which a script's background job lacks.)
for signal in INT TERM HUP; do
    env --default-signal SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" \
        >"$out/signal_$signal.log" 2>&1 &
    game_pid=$!
    await_window "$out/signal_$signal.log"
    await_picture "signal_$signal" question.png
    stop_game "$signal"
    [ "$status" -eq 0 ] || fail "SIG$signal: the game exited with status $status, not 0"
    [ ! -s "$out/signal_$signal.log" ] ||
        fail "SIG$signal: the game wrote to standard error (see $out/signal_$signal.log)"
done
say "PASS: SIGINT, SIGTERM and SIGHUP leave the window with status 0, silently"

# The display lost mid-run (its X server killed): one clear line, status 1.
start_xvfb 1024x768x24 "$out/lost_display" ||
    fail "the second Xvfb did not start (see $out/lost_display.log)"
lost_xvfb=$xvfb_started_pid
DISPLAY=$xvfb_started_display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" \
    >"$out/lost.log" 2>&1 &
game_pid=$!
DISPLAY=$xvfb_started_display \
    timeout 60 xdotool search --sync --name '^hoverlance$' >/dev/null 2>&1 ||
    fail "no window appeared on the second display (see $out/lost.log)"
stop_process "$lost_xvfb"
await_exit 30
[ -n "$status" ] || fail "the game did not end within 30 s of losing its display"
[ "$status" -eq 1 ] || fail "the game lost its display and exited with status $status, not 1"
[ "$(wc -l <"$out/lost.log")" -eq 1 ] && grep -q '^hoverlance: the display .* went away' "$out/lost.log" ||
    fail "the game did not say in one line that the display went away (see $out/lost.log)"
say "PASS: the display lost mid-run ends the game with one line and status 1"

# ---- The window's conventions: scaling, the whole screen, screenshots, settings, start-up ----

# Whether the capture `$1` shows the picture at X Y W H (`$2`..`$5`) with its game pixels as
# even as MODE `$7` wants (tools/pixel_widths.py), against the headless screenshot `$6`.
even_pixels() {
    local capture=$1 x=$2 y=$3 w=$4 h=$5 headless=$6 mode=$7
    convert "$out/$capture" "ppm:$out/$capture.ppm" && convert "$out/$headless" "ppm:$out/$headless.ppm" ||
        fail "could not convert $capture or $headless"
    python3 tools/pixel_widths.py "$out/$capture.ppm" "$out/$headless.ppm" "$x" "$y" "$w" "$h" \
        "$mode" >"$out/$capture.widths" 2>&1 ||
        fail "the game pixels of $capture are not $mode: $(cat "$out/$capture.widths")"
}

# Esc at the menu: the game leaves with status 0.
leave_from_menu() {
    key Escape
    expect_exit 0
}

conventions_scaling_screenshots_fullscreen() {
    # Settings of these cases' own: the cases before may have left a window size behind.
    export XDG_CONFIG_HOME="$out/config_conventions"
    mkdir -p "$XDG_CONFIG_HOME"
    start_wm "$out/wm.log"  # to put the window on the whole screen
    mkdir -p "$out/shots"
    start_game conventions --screenshot-dir "$out/shots"
    await_picture c_question question.png
    # The text screen at the default size, 960 x 720: 1.5 screen pixels to a game pixel across.
    even_pixels win_c_question.png 0 0 960 720 question.png even
    key n
    await_picture c_adapter adapter.png
    key 2
    await_picture c_title title.png
    key space
    await_picture c_menu head.png
    even_pixels win_c_menu.png 0 0 960 720 head.png even
    say "PASS: at the default scaling every game pixel is as wide and as tall as every other"

    key F12
    local shot
    shot=$(await_line "$out/conventions.out" 0)
    [ "$(dirname "$shot")" = "$out/shots" ] || fail "the screenshot went to $shot"
    [[ "$(basename "$shot")" =~ ^hoverlance-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.png$ ]] ||
        fail "the screenshot is named $(basename "$shot")"
    [ "$(identify -format '%w %h' "$shot")" = "960 720" ] || fail "the screenshot $shot is not 960 x 720"
    cp "$shot" "$out/shot_window.png"
    picture_is shot_window.png head.png || fail "the screenshot is not the menu: $mismatch"
    say "PASS: F12 writes the picture as seen, 4:3, and it is the headless one"

    key alt+Return
    await_size 1280 1024
    await_picture c_full head.png
    even_pixels win_c_full.png 0 32 1280 960 head.png even
    key F12
    shot=$(await_line "$out/conventions.out" 1)
    [ "$(identify -format '%w %h' "$shot")" = "1280 960" ] || fail "the screenshot $shot is not 1280 x 960"
    cp "$shot" "$out/shot_full.png"
    picture_is shot_full.png head.png || fail "the screenshot is not the menu: $mismatch"
    key alt+Return
    await_size 960 720
    await_picture c_back head.png
    key F11
    await_size 1280 1024
    key F11
    await_size 960 720
    await_picture c_back_again head.png
    say "PASS: Alt+Enter and F11 put the window on the whole screen and back at its size"

    # Nothing the player changed: nothing written. Then on the whole screen at the end: the next
    # run starts there.
    [ ! -e "$XDG_CONFIG_HOME/hoverlance/hoverlance.toml" ] || fail "settings written unchanged"
    key F11
    await_size 1280 1024
    leave_from_menu
    grep -qx 'fullscreen = true' "$XDG_CONFIG_HOME/hoverlance/hoverlance.toml" ||
        fail "leaving on the whole screen was not remembered"
    [ "$(wc -l <"$out/conventions.out")" -eq 2 ] && [ ! -s "$out/conventions.log" ] ||
        fail "the game printed more than the two screenshots' paths"
    say "PASS: the whole screen is remembered in the settings file"
}

conventions_integer_settings_keys() {
    # On the whole screen from the settings file, at integer scaling; a line the game cannot
    # read; two keys bound to others.
    cat >"$XDG_CONFIG_HOME/hoverlance/hoverlance.toml" <<'TOML'
fullscreen = true
scaling = "integer"
volume = loud
[keys]
F8 = "KeyN"
KeyZ = "Digit2"
TOML
    : >"$out/a_file"  # a screenshot folder under it cannot be made
    start_game settings --screenshot-dir "$out/a_file/shots"
    await_size 1280 1024
    local problem="hoverlance: $XDG_CONFIG_HOME/hoverlance/hoverlance.toml:3: "
    [ "$(wc -l <"$out/settings.log")" -eq 1 ] && [ "$(head -c ${#problem} "$out/settings.log")" = "$problem" ] ||
        fail "the bad line was not named once with its file and line (see $out/settings.log)"
    say "PASS: a settings file's bad line is named with its file and line, and the game starts"
    key F8        # bound to N: no joystick
    await_picture i_adapter adapter.png 1280x1000+0+12
    key z         # bound to 2: the EGA
    await_picture i_title title.png 1280x1000+0+12
    key space
    await_picture i_menu head.png 1280x1000+0+12
    even_pixels win_i_menu.png 0 12 1280 1000 head.png integer
    say "PASS: rebound keys type the PC keys they are bound to"
    say "PASS: integer scaling at 1280 x 1024 shows every game pixel as 4 x 5 screen pixels"
    # A screenshot folder that cannot be made: one line, and the game goes on.
    local had
    for had in 1 2; do
        key F12
        await_line "$out/settings.log" "$had" |
            grep -q "^hoverlance: no screenshot: cannot make the folder $out/a_file/shots: " ||
            fail "F12 into a folder that cannot be made did not say so in one line (see $out/settings.log)"
    done
    await_picture i_menu_after_shot head.png 1280x1000+0+12
    [ "$(wc -l <"$out/settings.log")" -eq 3 ] && [ ! -s "$out/settings.out" ] ||
        fail "each failed screenshot was not one line on standard error alone"
    say "PASS: a screenshot folder that cannot be made gives one line, and the game goes on"
    leave_from_menu
    [ "$(wc -l <"$XDG_CONFIG_HOME/hoverlance/hoverlance.toml")" -eq 6 ] ||
        fail "the settings file with a bad line was written over"
    stop_process "$wm_pid"
}

conventions_quiet_start() {
    # No display and no Wayland: the game's own line and nothing else.
    mkdir -p "$out/empty_config"
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR XDG_CONFIG_HOME="$out/empty_config" \
        "$game" >"$out/nodisplay.out" 2>"$out/nodisplay.log"
    [ "$(cat "$out/nodisplay.log")" = "hoverlance: cannot open a window (no display found); try --headless" ] ||
        fail "without a display the game said more than its one line (see $out/nodisplay.log)"
    say "PASS: without a display the game says so in its one line"
    # The sound library tried on a machine that may have no sound card: at most the game's own
    # line about it, none of the library's.
    XDG_CONFIG_HOME="$out/empty_config" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=alsa "$game" \
        >"$out/alsa.out" 2>"$out/alsa.log" &
    game_pid=$!
    await_window "$out/alsa.log"
    await_picture alsa_question question.png
    stop_game
    [ "$(wc -l <"$out/alsa.log")" -le 1 ] && ! grep -q '^ALSA lib' "$out/alsa.log" ||
        fail "the sound library spoke on standard error (see $out/alsa.log)"
    say "PASS: the sound library keeps its complaints to itself"
}

wm_pid=""
conventions_scaling_screenshots_fullscreen
conventions_integer_settings_keys
conventions_quiet_start

# Record and replay: a session flown in the window with real keys and recorded, replayed
# headless, shows the same pictures at the same moments and ends on the window's own final
# checksums; the window plays the replay back at its own pace, where only Esc does anything.
# Ctrl+F5 and Ctrl+F9 save and load a state in flight, and the title says so.
export XDG_CONFIG_HOME="$out/config_replay"  # the settings as they come
mkdir -p "$XDG_CONFIG_HOME"
mask_mark=1  # the window's mark while it records
rec="$out/window.replay"
XDG_STATE_HOME="$out/state" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" \
    --record "$rec" \
    >"$out/record.log" 2>&1 &
game_pid=$!
await_window "$out/record.log"
await_picture question question.png
key n
await_picture rec_adapter adapter.png
key 2
await_picture rec_title title.png
key space
# The menu stays up through four looks at it, so that the headless looks at the replay, a
# tenth of a second apart, meet it.
for _ in 1 2 3 4; do
    await_picture rec_menu head.png
done
key 1
key backslash
await_flight
[ -s "$out/state/hoverlance/quick.state" ] || fail "Ctrl+F5 wrote no state"
# The frame reads one key and drops the rest of the type-ahead: each key waits for a frame.
for k in KP_Add KP_Add KP_Add F8 F8; do
    key "$k"
    await_frames "$rec.part" 2
done
key ctrl+F9
await_title "hoverlance: state loaded" 10 ||
    fail "Ctrl+F9 in flight: the title says '$title'"
say "PASS: Ctrl+F5 and Ctrl+F9 save and load a state in flight, and the title says so"
key alt+p
await_title hoverlance 10 || fail "the window's title still says '$title'"  # its message gone
await_still "$rec.part"
import -window "$window" "$out/win_paused.png" || fail "could not capture the window"
stop_game TERM
[ "$status" -eq 0 ] || fail "the recording session exited with status $status (see $out/record.log)"
tail -n 1 "$rec" | grep -q ' end ' || fail "the replay has no end line"

# Headless, the replay is looked at every tenth of a second: the menu is among its pictures,
# and it ends on the pause the window showed last.
for i in $(seq -w 1 900); do
    printf 'wait 100\nscreenshot look_%s.png\n' "$i"
done >"$out/look.txt"
(cd "$out" && "$game" --headless --replay window.replay --script look.txt) >"$out/replay.log" 2>&1 ||
    fail "the window's replay did not play back headless (see $out/replay.log)"
[ ! -s "$out/replay.log" ] || fail "the headless replay said something (see $out/replay.log)"
menu_seen=""
for png in "$out"/look_*.png; do
    cmp -s "$out/head.png" "$png" && menu_seen=$png && break
done
[ -n "$menu_seen" ] || fail "the replay never shows the headless menu (see head.png, look_*.png)"
last_look=$(ls "$out"/look_*.png | tail -n 1)
cp "$last_look" "$out/replay_paused.png"
picture_is win_paused.png replay_paused.png ||
    fail "the replay's paused flight is not what the window showed: $mismatch"
rm -f "$out"/look_*.png
mask_mark=""
say "PASS: a session recorded in the window replays headless to the same pixels and checksums"

# The window plays the replay at its own pace, where the keys steer it and reach the game no
# more: a flight frame typed and Enter run it on as fast as it goes to that frame, where it
# pauses on that frame's headless picture (through the question, the title and the menu the
# window passed); on again, Esc stops it.
printf 'frame 8\nscreenshot watch_f8.png\n' >"$out/watch_look.txt"
(cd "$out" && "$game" --headless --replay window.replay --script watch_look.txt) \
    >"$out/watch_look.log" 2>&1 && [ -f "$out/watch_f8.png" ] ||
    fail "the window's replay gave no headless frame 8 (see $out/watch_look.log)"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --replay "$out/window.replay" \
    >"$out/watch.log" 2>&1 &
game_pid=$!
await_window "$out/watch.log"
# An answer the replay does not give: had it reached the game, the replay would have left its
# recording before the frame.
key y
key 8 Return  # on to flight frame 8, where it pauses
mask_status=1 # the steered replay's line of where it stands
await_picture watch_f8 watch_f8.png
mask_status=""
key space     # on again
key Escape
expect_exit 0
said_nothing "$out/watch.log" ||
    fail "the replay in the window said something (see $out/watch.log)"
say "PASS: the window plays the replay, sought to a flight frame shows the headless one, and Esc stops it"

# A flight the player left with Esc and Y, recorded in the window (tests/replays, by
# tools/record_window_replay.sh): the window plays it to the game's own exit, status 0.
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --replay tests/replays/esc_in_flight.replay \
    >"$out/left.log" 2>&1 &
game_pid=$!
await_window "$out/left.log"
# At its end the window stays on its last picture, saying so, until a key.
await_title "hoverlance: the replay has ended" 90 ||
    fail "the replay of a flight left with Esc and Y did not end in 90 s (the title says '$title')"
xdotool windowfocus --sync "$window" || fail "could not give the window the keyboard"
key a
expect_exit 0
said_nothing "$out/left.log" ||
    fail "the replay of a flight left with Esc and Y said something (see $out/left.log)"
say "PASS: a flight left with Esc and Y, recorded in the window, replays there to its end"

# A recording that can no longer be written (here no file may grow past 1 KB, as a full disk
# would stop it) is said at once in the title and on standard error; the game goes on, and the
# session's status says the recording is incomplete.
export XDG_CONFIG_HOME="$out/config_full"
mkdir -p "$XDG_CONFIG_HOME"
(ulimit -f 1; trap '' XFSZ; SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec "$game" \
    --record "$out/full.replay") >"$out/full.log" 2>&1 &
game_pid=$!
await_window "$out/full.log"
key n
key 2
await_title "hoverlance: the replay is no longer written" 30 ||
    fail "a recording that could not be written was not told in the title (it says '$title')"
grep -q "full.replay: the replay is no longer written (File too large); the recording is incomplete" \
    "$out/full.log" || fail "a recording that could not be written was not told on standard error (see $out/full.log)"
kill -0 "$game_pid" 2>/dev/null || fail "the game did not go on when its recording failed"
stop_game TERM
[ "$status" -eq 3 ] || fail "the session whose recording failed ended with status $status, not 3"
say "PASS: a recording that cannot be written is told at once in the title and on standard error, the game goes on, status 3"

if [ -z "${SMOKE_SDL_KEEP:-}" ]; then
    rm -rf "$out"
else
    say "images and logs kept in $out"
fi
exit 0
