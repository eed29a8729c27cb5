#!/usr/bin/env bash
# Records the library of flights in tests/replays/v2/ from the scripts of tests/scripts/ that fly
# them: each script is run headless with --record, and its replay is kept beside the others. The
# format-1 recordings of the same flights in tests/replays/ are kept as they were made: this
# program writes format 2, and reads and checks both.
# Run it after tools/test (it uses build/hoverlance) whenever a flight is recorded anew; a
# replay that no longer plays back to its checksums means the game changed under it.
#
#   tools/record_replays.sh [NAME...]     # all of them, or only these
set -euo pipefail

cd "$(dirname "$0")/.."
binary=$PWD/build/hoverlance

# Each flight: its script's name, and the arguments it is run with.
flights=(
    "mission1_renegade"
    "mission2_under_fire"
    "mission3_ships"
    "mission4_won --clock 11:59:58.93"
    "mission5_probe"
    "mission6_rescue"
    "lost_collision"
    "lost_hard_landing"
    "lost_shot_down"
    "lost_fuel_out"
)

mkdir -p tests/replays/v2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for flight in "${flights[@]}"; do
    read -r name args <<<"$flight"
    if [ $# -gt 0 ] && [[ ! " $* " =~ " $name " ]]; then
        continue
    fi
    # shellcheck disable=SC2086
    (cd "$work" && "$binary" --headless --script "$OLDPWD/tests/scripts/$name.txt" $args \
        --record "$OLDPWD/tests/replays/v2/$name.replay" >/dev/null)
    echo "tests/replays/v2/$name.replay: $(wc -l <"tests/replays/v2/$name.replay") lines"
done
