#!/usr/bin/env bash
# The browser build's test in a real browser: builds build-web/ (tools/web --build-only), takes
# the headless screenshots of the same keys with BUILD_DIR/hoverlance, and plays the page in
# Debian's Chromium through playwright-core (tests/web/page_test.mjs). Skipped, with one line
# saying so, only when Chromium cannot be installed.
#
# Usage: tools/web_test.sh [BUILD_DIR]   (default: build; needs BUILD_DIR/hoverlance and
# BUILD_DIR/hoverlance_last_picture, built with the tests)
# The pictures go to BUILD_DIR/web_test; kept on failure, or when WEB_TEST_KEEP is set.
set -uo pipefail

cd "$(dirname "$0")/.."
build_dir=${1:-build}
game="$PWD/$build_dir/hoverlance"
last_picture="$PWD/$build_dir/hoverlance_last_picture"
out="$PWD/$build_dir/web_test"

say() { echo "web_test: $*"; }
fail() {
    say "FAIL: $*"
    [ -d "$out" ] && say "pictures and logs kept in $out"
    exit 1
}

[ -x "$game" ] || fail "$game is not built"
[ -x "$last_picture" ] || fail "$last_picture is not built (the tests' build)"
source tools/deps.sh
if ! (hoverlance_deps browser) >"$out.deps.log" 2>&1; then
    say "SKIPPED: Chromium cannot be installed here (see $out.deps.log)"
    exit 0
fi
rm -f "$out.deps.log"
# Warnings are errors here, as in the other builds of the checks.
HOVERLANCE_WERROR=ON tools/web --build-only || fail "the browser build failed"

rm -rf "$out"
mkdir -p "$out"

# The headless runs of the keys the tests press: the first question on the text screen; then,
# in tests/web/app_test.mjs's runs below, the title's last picture, the menu and mission 1 on its
# pad after `\` on the EGA, with a joystick resting in its centre (the page's gamepad, the
# on-screen stick) and without one. What comes after `\` hangs on the clock and on how often the
# game looked at the keys while it waited, which no browser repeats: the page records its flights
# and the tests hold the canvas to their replays played headless (hoverlance_last_picture).
cat >"$out/question.txt" <<'SCRIPT'
wait 200
screenshot question.png
SCRIPT
# And a short session recorded headless, which the page plays back as a replay.
cat >"$out/session.txt" <<'SCRIPT'
key n
wait 300
key 2
wait 3000
screenshot replay_end.png
SCRIPT
# Both tests go from the question to mission 1 waiting on each picture: the title's last
# picture, the menu and the pad, with a joystick (the gamepad, the on-screen stick, at rest) and
# without one.
for joystick in y n; do
    prefix=$([ "$joystick" = y ] && echo "" || echo "n_")
    {
        [ "$joystick" = y ] && echo "stick 128 128 3"
        printf 'key %s\nwait 300\nkey 2\nwait 25000\nscreenshot %stitle_end.png\n' \
            "$joystick" "$prefix"
        printf 'key space\nwait 1000\nscreenshot %smenu.png\n' "$prefix"
        printf 'key 1\nwait 3000\nscreenshot %spad.png\n' "$prefix"
    } >"$out/app_$joystick.txt"
done
# A state saved headless in mission 1's flight, which the page loads (the reverse of the page's
# own state, which the app's test loads headless).
{
    printf 'key n\nwait 300\nkey 2\nwait 25000\nkey space\nwait 1000\nkey 1\nwait 3000\n'
    printf 'key \\\nkey +\nkey +\nframe 8\nsave-state headless.state\n'
} >"$out/state.txt"
for name in question app_y app_n state; do
    (cd "$out" && "$game" --headless --script "$name.txt") >>"$out/headless.log" 2>&1 ||
        fail "the headless run of $name.txt failed (see $out/headless.log)"
done
(cd "$out" && "$game" --headless --script session.txt --record session.replay) \
    >>"$out/headless.log" 2>&1 || fail "the headless recording failed (see $out/headless.log)"
# A session recorded in the window with a quick save and load in flight, played headless to
# its last picture (the pause it ended in), which the page must end on too.
cp tests/replays/window_quick_load.replay "$out/window_quick_load.replay"
printf 'wait 36000\nscreenshot quick_load_end.png\n' >"$out/quick_load.txt"
(cd "$out" && "$game" --headless --replay window_quick_load.replay --script quick_load.txt) \
    >>"$out/headless.log" 2>&1 ||
    fail "the headless replay of the quick load failed (see $out/headless.log)"
# Mission 1's replay at the flight frames the display's test steers it to: 120, 200 to 240 (where
# it goes on from 200 and is stopped again), 300 and 301.
for f in 120 $(seq 200 240) 300 301; do
    printf 'frame %s\nscreenshot steer_f%s.png\n' "$f" "$f"
done >"$out/steer.txt"
(cd "$out" && "$game" --headless --replay "$OLDPWD/tests/replays/mission1_renegade.replay" \
    --script steer.txt) >>"$out/headless.log" 2>&1 ||
    fail "the headless replay of mission 1 failed (see $out/headless.log)"
(cd "$out" && mogrify -format rgb -depth 8 ./*.png) || fail "could not read the headless screenshots"

# The next build of the site, as a server would hold it after an update: a changed page and
# style sheet, and its own service worker (a new version, each file's digest).
cp -r build-web/site "$out/site_b"
sed -i 's|</body>|<!-- the next build --></body>|' "$out/site_b/index.html"
printf '/* the next build */\n' >>"$out/site_b/page.css"
cmake -DSITE="$out/site_b" -DSOURCE="$PWD/web/sw.js.in" -DLISTS="$PWD/build-web/site_files.cmake" \
    -P web/site_version.cmake || fail "could not make the next build's service worker"

(cd tests/web && npm ci --no-audit --no-fund --loglevel=error) >"$out/npm.log" 2>&1 ||
    fail "npm could not install playwright-core (see $out/npm.log)"
node tests/web/page_test.mjs build-web/site "$out" "$game" "$last_picture" ||
    fail "the page did not play as the headless run"
node tests/web/app_test.mjs build-web/site "$out" "$game" "$last_picture" ||
    fail "the page did not work as an app the way the headless run plays"
node tests/web/display_test.mjs build-web/site "$out" ||
    fail "the page's display or its steered replay did not work as the window's"
node tests/web/smooth_test.mjs build-web/site "$out" "$game" "$last_picture" ||
    fail "the page's smooth view did not draw between frames, or asked for frames at rest"

if [ -z "${WEB_TEST_KEEP:-}" ]; then
    rm -rf "$out"
else
    say "pictures and logs kept in $out"
fi
say "PASS"
