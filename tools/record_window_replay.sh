#!/usr/bin/env bash
# Records tests/replays/esc_in_flight.replay in the window, as a player leaves the game: the
# real SDL2 frontend under a private Xvfb, driven with real X key events (mission 1 on the EGA,
# off the pad, then Esc and Y to leave for DOS). The game's own exit ends the session, so its
# last frames come after the host's last call; the tests play it back headless and in the window.
#
#   tools/record_window_replay.sh [BUILD_DIR]   (default: build; needs BUILD_DIR/hoverlance)
set -euo pipefail

cd "$(dirname "$0")/.."
game="$PWD/${1:-build}/hoverlance"
target="$PWD/tests/replays/esc_in_flight.replay"
[ -x "$game" ] || { echo "record_window_replay: $game is not built" >&2; exit 1; }
for tool in Xvfb xdotool evilwm; do
    command -v "$tool" >/dev/null || { echo "record_window_replay: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
game_pid=""
source tools/xvfb_lib.sh
cleanup() {
    stop_process "$game_pid"
    stop_process "$wm_pid"
    stop_process "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb 1024x768x24 "$work/display" || { echo "record_window_replay: no Xvfb" >&2; exit 1; }
xvfb_pid=$xvfb_started_pid
export DISPLAY=$xvfb_started_display
start_wm "$work/wm.log"
# The settings and states as a new player has them.
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --record "$work/r.replay" \
    >"$work/game.log" 2>&1 &
game_pid=$!
window=$(timeout 60 xdotool search --sync --name '^hoverlance' | head -n 1)
xdotool windowfocus --sync "$window"
key() { xdotool key --delay 80 "$@"; }
sleep 1
key n      # no joystick
sleep 0.5
key 2      # EGA
sleep 21   # the title's fly-over
key space
sleep 1.5
key 1      # mission 1
sleep 3
key backslash
sleep 1
key KP_Add KP_Add KP_Add   # the engine up
sleep 6
key Escape # leave?
sleep 1
key y      # yes: to DOS
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || { echo "record_window_replay: the game left with $status" >&2; exit 1; }
"$game" --headless --replay "$work/r.replay" ||
    { echo "record_window_replay: the recording does not replay" >&2; exit 1; }
cp "$work/r.replay" "$target"
echo "$target: $(wc -l <"$target") lines"
