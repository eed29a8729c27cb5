# The plumbing of the scripts that drive the window under a private Xvfb with real X key events,
# sourced. Each step of a window case waits on what it expects to see (a picture, a title, a
# size, a line, the game's end) with a deadline, never for a fixed time: a slow or loaded
# machine only takes longer, and a deadline is reached only when what is seen is wrong.
#
# A window test starts with begin_window_test, which gives it `say` and `fail` (says it and
# exits 1), `out` (the folder of its images and logs) and `game` (the program); the game it
# drives is `game_pid`, its window `window`. Captures and headless screenshots are named
# relative to $out.
#
#   begin_window_test NAME BUILD_DIR TOOL...
#                           from the repository's top: `game` BUILD_DIR/hoverlance (BUILD_DIR
#                           empty: build), `out` BUILD_DIR/NAME made empty, every TOOL and the
#                           game there or a failure, stop_all when the script ends
#   say WORDS, fail WORDS   a line of the test's (NAME: WORDS); fail says where its images are
#                           kept and exits 1
#   start_xvfb SIZE FILE    Xvfb with a SIZE screen (WxHxDEPTH) on a display nobody uses (Xvfb
#                           picks the number and tells it when ready), its log in FILE.log;
#                           sets xvfb_started_pid and xvfb_started_display (":N"); status 1 if
#                           it did not start or report its display
#   start_wm FILE           evilwm on $DISPLAY, as every desktop has a window manager, its log
#                           in FILE; sets wm_pid
#   stop_process PID        ends PID if it still runs, and waits for it
#   open_display SIZE       start_xvfb into $out/display: DISPLAY and xvfb_pid set, or fails
#   stop_all                ends the game, the window manager and Xvfb (for the EXIT trap)
#   need_tools TOOL...      fails naming the first tool that is not installed
#   await COND SECONDS WHAT until the shell condition COND holds; fails with WHAT at the deadline
#   start_game NAME ARG...  the window (SDL's dummy sound) with ARGs, output in $out/NAME.out and
#                           $out/NAME.log; then await_window
#   await_window LOG        the game's window in $window, given the keyboard
#   key KEY...              X key events to the focused window
#   capture NAME            the window's picture as $out/NAME.png (status 1 if it could not)
#   picture_is CAPTURE HEADLESS [GEOMETRY]
#                           whether the capture shows the headless screenshot; sets mismatch
#   await_picture WHAT HEADLESS [GEOMETRY]
#                           captures $out/win_WHAT.png until picture_is holds, for at most 120 s
#   await_capture NAME COND SECONDS WHAT
#                           captures $out/NAME.png until COND holds ($c names the capture;
#                           what COND puts in $detail is told if it never does)
#   await_title WANT [SECONDS]
#                           until the window's title is WANT (status 1 at the deadline, $title)
#   window_size, await_size W H
#                           the window's size as X has it ("W H"); until it is W x H
#   lines FILE, await_line FILE HAD
#                           the lines of FILE; the next line the game writes after HAD lines
#   await_exit [SECONDS]    until the game ends: its status in $status, empty if it still runs
#   expect_exit STATUS [SECONDS]
#                           fails unless the game ends within SECONDS (30) with STATUS
#   stop_game [SIGNAL]      sends SIGNAL (TERM) and waits: the status in $status
#   said_nothing LOG        whether the game's LOG holds nothing but the line naming the
#                           program that recorded a replay it plays
#   colour_count IMAGE W H X Y R G B
#                           how many pixels of the colour R G B IMAGE ($out/IMAGE unless a
#                           path from /) has within W x H + X + Y
#   await_frames FILE N [SECONDS]
#                           until the recording FILE (PATH.part while the game records) has
#                           grown N times: the game has shown at least N frames since (the
#                           recorder flushes after every picture), so a key waits for the frame
#                           that reads it
#   await_still FILE [SECONDS]
#                           until the recording FILE has stood still for a second: the game
#                           shows no new frame (a pause, a question)

begin_window_test() {
    test_name=$1
    say() { echo "$test_name: $*"; }
    fail() {
        say "FAIL: $*"
        [ -d "${out:-}" ] && say "images and logs kept in $out"
        exit 1
    }
    local build_dir=${2:-build}
    shift 2
    game="$PWD/$build_dir/hoverlance"
    out="$PWD/$build_dir/$test_name"
    need_tools "$@"
    [ -x "$game" ] || fail "$game is not built"
    rm -rf "$out"
    mkdir -p "$out"
    xvfb_pid=""
    wm_pid=""
    game_pid=""
    trap stop_all EXIT
}

start_xvfb() {
    local size=$1 file=$2
    rm -f "$file"
    Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$file" >"$file.log" 2>&1 &
    xvfb_started_pid=$!
    for _ in $(seq 100); do
        [ -s "$file" ] && break
        kill -0 "$xvfb_started_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    [ -s "$file" ] || return 1
    xvfb_started_display=":$(tr -d '[:space:]' <"$file")"
}

start_wm() {
    # Ready once it has put its check window on the root (a window manager stopped before on
    # this display leaves its mark behind: taken away first).
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null
    evilwm -bw 0 -fn fixed >"$1" 2>&1 &
    wm_pid=$!
    local deadline=$((SECONDS + 30))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$wm_pid" 2>/dev/null && [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

stop_process() {
    local pid=$1
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
}

open_display() {
    start_xvfb "$1" "$out/display" || fail "Xvfb did not start (see $out/display.log)"
    xvfb_pid=$xvfb_started_pid
    export DISPLAY=$xvfb_started_display
}

stop_all() {
    stop_process "${game_pid:-}"
    stop_process "${wm_pid:-}"
    stop_process "${xvfb_pid:-}"
}

need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (run tools/test, it installs it)"
    done
}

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
    await_window "$out/$name.log"
}

await_window() {
    window=$(timeout 60 xdotool search --sync --name '^hoverlance' 2>/dev/null | head -n 1)
    [ -n "$window" ] || fail "no window appeared (see $1)"
    await "xdotool windowfocus --sync \"$window\" 2>/dev/null" 30 "could not give the window the keyboard"
}

key() { xdotool key --delay 50 "$@" || fail "xdotool could not send $*"; }

capture() { import -window "$window" "$out/$1.png" 2>/dev/null; }

# GEOMETRY (WxH+X+Y) is where the picture stands in the capture; by default the window's 4:3
# picture, letterboxed as the frontend places it. One sample at the centre of each game pixel
# gives the screen's own size back, and not one pixel may differ. While `mask_mark` is set (the
# window records: its mark in the top right corner) or `mask_status` (a steered replay's line of
# frame, time and speed there, wider), that corner is left out of both.
picture_is() {
    local capture=$1 headless=$2 geometry=${3:-} name=${1%.png}
    local sw sh width height pw ph differing
    read -r sw sh < <(identify -format '%w %h\n' "$out/$headless")
    [ -n "$sh" ] || fail "could not read the headless screenshot $headless"
    read -r width height < <(identify -format '%w %h\n' "$out/$capture" 2>/dev/null)
    [ -n "$height" ] || {
        mismatch="the capture $capture cannot be read"
        return 1
    }
    if [ -z "$geometry" ]; then
        if [ $((width * 3)) -gt $((height * 4)) ]; then
            pw=$((height * 4 / 3))
            ph=$height
        else
            pw=$width
            ph=$((width * 3 / 4))
        fi
        geometry="${pw}x${ph}+$(((width - pw) / 2))+$(((height - ph) / 2))"
    fi
    local mask=()
    [ -n "${mask_mark:-}" ] &&
        mask=(-fill black -draw "rectangle $((sw * 95 / 100)),0 $sw,$((sh * 7 / 100))")
    [ -n "${mask_status:-}" ] &&
        mask=(-fill black -draw "rectangle $((sw * 44 / 100)),0 $sw,$((sh * 9 / 100))")
    convert "$out/$capture" -crop "$geometry" +repage -sample "${sw}x${sh}!" "${mask[@]}" \
        "PNG24:$out/$name.sampled.png" 2>/dev/null || {
        mismatch="the capture $capture cannot be scaled"
        return 1
    }
    convert "$out/$headless" "${mask[@]}" "PNG24:$out/$name.headless.png" ||
        fail "could not read the headless screenshot $headless"
    differing=$(compare -metric AE "$out/$name.sampled.png" "$out/$name.headless.png" \
        "$out/$name.diff.png" 2>&1)
    [ "$differing" = "0" ] && return 0
    mismatch="$differing pixels differ (window ${width}x${height}, picture at $geometry; see"
    mismatch+=" $capture, $name.sampled.png, $name.headless.png, $name.diff.png)"
    return 1
}

await_picture() {
    local what=$1 headless=$2 geometry=${3:-} deadline=$((SECONDS + 120))
    while :; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the $what (see its log in $out)"
        if capture "win_$what"; then
            picture_is "win_$what.png" "$headless" "$geometry" && return 0
        else
            mismatch="the window could not be captured"
        fi
        [ $SECONDS -lt $deadline ] || fail "the window's $what is not $headless: $mismatch"
        sleep 0.3
    done
}

await_capture() {
    local name=$1 condition=$2 seconds=$3 what=$4 deadline=$((SECONDS + $3)) c=$1.png
    detail=""
    while :; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before $what"
        capture "$name" && eval "$condition" && return 0
        [ $SECONDS -lt $deadline ] || fail "$what (see $c${detail:+; $detail})"
        sleep 0.2
    done
}

await_title() {
    local want=$1 seconds=${2:-60}
    local deadline=$((SECONDS + seconds))
    title=$(xdotool getwindowname "$window" 2>/dev/null)
    while [ "$title" != "$want" ]; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
        title=$(xdotool getwindowname "$window" 2>/dev/null)
    done
}

window_size() {
    xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: \([0-9]*\)x\([0-9]*\)$/\1 \2/p'
}

await_size() {
    local deadline=$((SECONDS + 30)) size
    until size=$(window_size) && [ "$size" = "$1 $2" ]; do
        [ $SECONDS -lt $deadline ] || fail "the window is $size, not $1 x $2"
        sleep 0.2
    done
}

lines() { if [ -f "$1" ]; then wc -l <"$1"; else echo 0; fi; }

await_line() {
    local file=$1 had=$2
    await "[ \"\$(lines \"$file\")\" -gt $had ]" 30 "the game wrote nothing more into $file"
    sed -n "$((had + 1))p" "$file"
}

await_exit() {
    local deadline=$((SECONDS + ${1:-30}))
    status=""
    while kill -0 "$game_pid" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || return 0
        sleep 0.1
    done
    wait "$game_pid"
    status=$?
    game_pid=""
}

expect_exit() {
    local want=$1 seconds=${2:-30}
    await_exit "$seconds"
    [ -n "$status" ] || fail "the game did not end within $seconds s"
    [ "$status" -eq "$want" ] || fail "the game ended with status $status, not $want (see its log in $out)"
}

stop_game() {
    kill -"${1:-TERM}" "$game_pid"
    status=0
    wait "$game_pid" || status=$?
    game_pid=""
}

said_nothing() { ! grep -v ': recorded by hoverlance ' "$1" | grep -q .; }

colour_count() {
    local image=$1
    [[ $image == /* ]] || image="$out/$image"
    convert "$image" -crop "${2}x${3}+${4}+${5}" +repage "ppm:$image.crop.ppm" 2>/dev/null || {
        echo 0
        return
    }
    python3 - "$image.crop.ppm" "$6" "$7" "$8" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
fields, i = [], 0
while len(fields) < 4:
    while data[i:i + 1].isspace():
        i += 1
    j = i
    while not data[j:j + 1].isspace():
        j += 1
    fields.append(data[i:j])
    i = j
pixels = data[i + 1:]
want = bytes(int(v) for v in sys.argv[2:5])
print(sum(1 for k in range(0, len(pixels), 3) if pixels[k:k + 3] == want))
PY
}

file_size() { stat -c %s "$1" 2>/dev/null || echo 0; }

await_frames() {
    local file=$1 frames=$2 seconds=${3:-60}
    local deadline=$((SECONDS + seconds)) size grown=0 now
    size=$(file_size "$file")
    while [ $grown -lt "$frames" ]; do
        [ $SECONDS -lt $deadline ] || fail "the game showed no new frame in $file within $seconds s"
        sleep 0.05
        now=$(file_size "$file")
        if [ "$now" -gt "$size" ]; then
            grown=$((grown + 1))
            size=$now
        fi
    done
}

await_still() {
    local file=$1 seconds=${2:-60}
    local deadline=$((SECONDS + seconds)) size still=0 now
    size=$(file_size "$file")
    while [ $still -lt 10 ]; do
        [ $SECONDS -lt $deadline ] || fail "the game in $file did not stand still within $seconds s"
        sleep 0.1
        now=$(file_size "$file")
        if [ "$now" -eq "$size" ]; then
            still=$((still + 1))
        else
            still=0
            size=$now
        fi
    done
}
