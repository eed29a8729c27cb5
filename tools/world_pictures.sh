#!/usr/bin/env bash
# Pictures of the world for readers: the title fly-over, every mission's home pad and a scripted
# flight in every mission, on both adapters, put together as one contact sheet.
#
# Usage: tools/world_pictures.sh [BUILD_DIR] [SHEET]   (defaults: build, docs/world.png)
# Needs BUILD_DIR/hoverlance and ImageMagick's montage; the single pictures are left in
# BUILD_DIR/world_pictures.
set -euo pipefail

cd "$(dirname "$0")/.."
build_dir=${1:-build}
sheet=${2:-docs/world.png}
case "$sheet" in /*) ;; *) sheet="$PWD/$sheet" ;; esac
game="$PWD/$build_dir/hoverlance"
out="$PWD/$build_dir/world_pictures"
command -v montage >/dev/null || {
    echo "world_pictures: ImageMagick's montage is not installed" >&2
    exit 1
}
[ -x "$game" ] || {
    echo "world_pictures: $game is not built" >&2
    exit 1
}
rm -rf "$out"
mkdir -p "$out"

run() {  # NAME: runs the script on standard input in the pictures' folder
    (cd "$out" && cat >"$1.txt" && "$game" --headless --script "$1.txt")
}

to_menu() {  # ADAPTER
    printf 'key n\nwait 200\nkey %s\nwait 20000\nkey space\nwait 1000\n' "$1"
}

# The title's frames are paced like flight frames: frame k has been shown 165 k ms after the
# adapter's answer.
title() {  # ADAPTER TAG
    local previous=0
    {
        printf 'key n\nwait 200\nkey %s\n' "$1"
        for k in 1 29 50 77 103; do
            printf 'wait %d\nscreenshot %s_title_%03d.png\n' $((165 * (k - previous))) "$2" "$k"
            previous=$k
        done
    } | run "$2_title"
}

pad() {  # ADAPTER TAG MISSION
    { to_menu "$1"; printf 'key %s\nwait 500\nscreenshot %s_pad_%s.png\n' "$3" "$2" "$3"; } |
        run "$2_pad_$3"
}

# Engine up, then lift off with the collective, then the nose down for speed.
take_off() {  # ENGINE_STEPS COLLECTIVE_FRAME NOSE_FRAME NOSE_STEPS
    printf 'key \\\nframe 2\nhold + %d\nframe %d\nhold f8 2\nframe %d\nhold up %d\n' "$@"
}

flight() {  # ADAPTER TAG MISSION NAME, then the flight's own commands on standard input
    local commands
    commands=$(cat)
    { to_menu "$1"; printf 'key %s\nwait 500\n' "$3"; echo "$commands"; } | run "$2_fly_$4"
}

for adapter in 2 1; do
    tag=$([ "$adapter" = 2 ] && echo ega || echo cga)
    title "$adapter" "$tag"
    for m in 1 2 3 4 5 6; do
        pad "$adapter" "$tag" "$m"
    done

    # Mission 1: north over the hangar toward the hills, then banked turns left and right.
    flight "$adapter" "$tag" 1 1 <<EOF
$(take_off 45 200 250 2)
frame 300
screenshot ${tag}_fly_1a.png
frame 380
hold left 40
frame 460
hold right 60
frame 470
screenshot ${tag}_fly_1b.png
EOF
    # Mission 2: low and fast to the prison camp, 3000 north of the home base.
    flight "$adapter" "$tag" 2 2 <<EOF
$(take_off 65 200 222 4)
frame 850
screenshot ${tag}_fly_2.png
EOF
    # Mission 3: out to the nearest patrol boat, then back around to the home carrier.
    flight "$adapter" "$tag" 3 3 <<EOF
key \\
frame 2
hold + 65
frame 70
hold right 55
frame 200
hold f8 2
frame 222
hold up 4
frame 560
hold left 30
frame 700
screenshot ${tag}_fly_3.png
EOF
    # Missions 4, 5 and 6: lift off and fly north a while, past whatever the set-up placed.
    for m in 4 5 6; do
        flight "$adapter" "$tag" "$m" "$m" <<EOF
$(take_off 65 200 222 3)
frame 320
screenshot ${tag}_fly_$m.png
EOF
    done
done

cd "$out"
tiles=()
add() {  # LABEL FILE
    tiles+=(-label "$1" "$2")
}
for tag in ega cga; do
    name=${tag^^}
    for k in 1 29 50 77 103; do
        add "$name title, frame $k" "${tag}_title_$(printf %03d "$k").png"
    done
    for m in 1 2 3 4 5 6; do
        add "$name mission $m, the home pad" "${tag}_pad_$m.png"
    done
    add "$name mission 1, north of the base" "${tag}_fly_1a.png"
    add "$name mission 1, banked turn" "${tag}_fly_1b.png"
    add "$name mission 2, the prison camp" "${tag}_fly_2.png"
    add "$name mission 3, back to the carrier" "${tag}_fly_3.png"
    add "$name mission 4, in flight" "${tag}_fly_4.png"
    add "$name mission 5, in flight" "${tag}_fly_5.png"
    add "$name mission 6, in flight" "${tag}_fly_6.png"
done
montage "${tiles[@]}" -tile 6x -geometry 320x200+2+2 -background '#202020' -fill white "$sheet"
echo "world_pictures: $sheet from $((${#tiles[@]} / 3)) pictures in $out"
