# A private X server and a window manager for the scripts that drive the window, sourced:
#   start_xvfb SIZE FILE   Xvfb with a SIZE screen (WxHxDEPTH) on a display nobody uses (Xvfb
#                          picks the number and tells it when ready), its log in FILE.log; sets
#                          xvfb_started_pid and xvfb_started_display (":N"); status 1 if it did
#                          not start or report its display
#   start_wm FILE          evilwm on $DISPLAY, as every desktop has a window manager, its log in
#                          FILE; sets wm_pid
#   stop_process PID       ends PID if it still runs, and waits for it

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
    evilwm -bw 0 -fn fixed >"$1" 2>&1 &
    wm_pid=$!
    sleep 0.5
}

stop_process() {
    local pid=$1
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
}
