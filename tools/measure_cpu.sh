#!/usr/bin/env bash
# Measures what the window costs a player's machine: the game under Xvfb, driven with real X key
# events through each phase of play, its CPU time read from /proc/PID/stat over each phase, as a
# percentage of one core; the median of three runs (each a fresh game) and the three runs. Then
# the time from the process's start to its first picture, step by step (tools/measure_startup.py,
# as many runs). A measurement, not a test: it fails only when the game cannot be driven, never
# on a figure.
#
# The "flight" phase sits on the pad with the rotor turning; the "replay" phase watches a real
# flight, tests/replays/mission3_ships.replay played in the window from REPLAY_FROM seconds after
# its start (by then the helicopter is in the air, low over the sea), as a fresh game each run.
# The "classic1080", "sharp1080" and "smooth1080" phases watch the same flight in a 1920 x 1080
# window, in the classic view, the sharp one (the world drawn at the window's own resolution) and
# the smooth one (the sharp view presented again at the display's refresh between the frames,
# Xvfb's 60 Hz: the game's report of its presentations is kept beside the figures).
#
# Usage: tools/measure_cpu.sh [BUILD_DIR] [SECONDS]   (default: build, 30 seconds a phase)
#   RUNS=3                     runs to take the median of
#   REPLAY_FROM=90             seconds into the recorded flight when the replay phase begins
#   SDL_RENDER_DRIVER=opengl   the renderer to measure (default: the game's choice, SDL's software
#                              renderer where there is no GPU render node)
# The title fly-over lasts some 15 seconds, so it is measured over 12 whatever SECONDS says.
set -uo pipefail

cd "$(dirname "$0")/.."
build_dir=${1:-build}
seconds=${2:-30}
runs=${RUNS:-3}
replay_from=${REPLAY_FROM:-90}
replay="$PWD/tests/replays/mission3_ships.replay"
game="$PWD/$build_dir/hoverlance"
out="$PWD/$build_dir/measure_cpu"

say() { echo "measure_cpu: $*" >&2; }
fail() {
    say "FAIL: $*"
    exit 1
}

for tool in Xvfb xdotool import python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (run tools/test, it installs it)"
done
[ -x "$game" ] || fail "$game is not built"
rm -rf "$out"
mkdir -p "$out"

xvfb_pid=""
game_pid=""
source tools/xvfb_lib.sh
cleanup() {
    stop_process "$game_pid"
    stop_process "$xvfb_pid"
}
trap cleanup EXIT

start_xvfb 1920x1080x24 "$out/display" || fail "Xvfb did not start (see $out/display.log)"
xvfb_pid=$xvfb_started_pid
export DISPLAY=$xvfb_started_display

ticks_per_second=$(getconf CLK_TCK)
# User and system time of a process so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
key() { xdotool key --delay 60 "$@" || fail "xdotool could not send $*"; }

# The CPU the game takes over `span` seconds from now in the phase named by the second argument, as a percentage of one core (one place).
measure() {
    local span=$1 before after
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended (see $out/game.log)"
    before=$(cpu_ticks "$game_pid")
    sleep "$span"
    after=$(cpu_ticks "$game_pid")
    import -window "$window" "$out/run${run}_$2.png" 2>/dev/null # what the phase showed
    awk -v d=$((after - before)) -v t="$ticks_per_second" -v s="$span" \
        'BEGIN { printf "%.1f", 100 * d / t / s }'
}

# Starts the game with the arguments given and sets game_pid and window once its window is up.
start_game() {
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" "$@" >"$out/game.log" 2>&1 &
    game_pid=$!
    window=""
    for _ in $(seq 2000); do
        window=$(xdotool search --onlyvisible --name '^hoverlance' 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.005
    done
    [ -n "$window" ] || fail "no window appeared (see $out/game.log)"
}
stop_game() {
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=""
}

[ -r "$replay" ] || fail "$replay is missing"
phases=(title menu pad flight replay pause dialog classic1080 sharp1080 smooth1080)
# The window of the 1080 phases, with no window manager to frame it: the whole screen's size.
mkdir -p "$out/config1080/hoverlance"
printf 'window_width = 1920\nwindow_height = 1080\n' >"$out/config1080/hoverlance/hoverlance.toml"
declare -A results
for run in $(seq "$runs"); do
    start_game
    xdotool windowfocus --sync "$window" || fail "could not give the window the keyboard"
    sleep 1

    key n # no joystick
    sleep 0.5
    key 2 # EGA: the title fly-over starts
    results[title]+="$(measure 12 title) "
    sleep 5 # the fly-over is over
    key space
    sleep 1
    results[menu]+="$(measure "$seconds" menu) "
    key 1 # mission 1: on the pad, the pre-flight loop
    sleep 1
    results[pad]+="$(measure "$seconds" pad) "
    key backslash # the flight: the engine up, then level on the pad with the rotor turning
    sleep 1
    xdotool key --delay 300 $(printf 'KP_Add %.0s' $(seq 8)) || fail "xdotool could not send +"
    results[flight]+="$(measure "$seconds" flight) "
    key alt+p
    sleep 1
    results[pause]+="$(measure "$seconds" pause) "
    key a # the pause ends
    sleep 1
    key Escape # the question whether to leave for DOS
    sleep 1
    results[dialog]+="$(measure "$seconds" dialog) "
    stop_game

    # A recorded flight watched: the replay keeps the game's own pace from its start.
    start_game --replay "$replay"
    sleep "$replay_from"
    results[replay]+="$(measure "$seconds" replay) "
    stop_game

    # The same flight at 1920 x 1080, in each view.
    for view in classic sharp smooth; do
        XDG_CONFIG_HOME="$out/config1080" HOVERLANCE_SMOOTH_REPORT=1 \
            start_game --view "$view" --replay "$replay"
        sleep "$replay_from"
        results[${view}1080]+="$(measure "$seconds" "${view}1080") "
        stop_game
        grep 'smooth view:' "$out/game.log" | sed "s/^/run $run, $view: /" >>"$out/smooth_reports.txt"
    done
    say "run $run of $runs done"
done

median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "renderer: ${SDL_RENDER_DRIVER:-as the game chooses}; $seconds s a phase (the title 12 s); $runs runs"
echo "flight: on the pad with the rotor turning; replay: $(basename "$replay") watched from $replay_from s, in the air"
echo "classic1080, sharp1080, smooth1080: the same replay in a 1920 x 1080 window, in each view"
printf '%-12s %8s   %s\n' phase median "runs (% of one core)"
for p in "${phases[@]}"; do
    printf '%-12s %8s   %s\n' "$p" "$(median <<<"${results[$p]}")" "${results[$p]}"
done
sed 's/^/  /' "$out/smooth_reports.txt" 2>/dev/null
echo
python3 tools/measure_startup.py "$build_dir" "$runs" || fail "the start-up could not be measured"
