#!/usr/bin/env bash
# The browser build's test in a real browser: builds build-web/ (tools/web --build-only), takes
# the headless screenshots of the same keys with BUILD_DIR/hoverlance, and plays the page in
# Debian's Chromium through playwright-core (tests/web/page_test.mjs). Skipped, with one line
# saying so, only when Chromium cannot be installed.
#
# Usage: tools/web_test.sh [BUILD_DIR]   (default: build; needs BUILD_DIR/hoverlance)
# The pictures go to BUILD_DIR/web_test; kept on failure, or when WEB_TEST_KEEP is set.
set -uo pipefail

cd "$(dirname "$0")/.."
build_dir=${1:-build}
game="$PWD/$build_dir/hoverlance"
out="$PWD/$build_dir/web_test"

say() { echo "web_test: $*"; }
fail() {
    say "FAIL: $*"
    [ -d "$out" ] && say "pictures and logs kept in $out"
    exit 1
}

[ -x "$game" ] || fail "$game is not built"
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

# The headless runs of the keys the test presses: the first question on the text screen, and
# mission 1 on its pad after `\` on the EGA, with a joystick resting in its centre (the page's
# gamepad), every tenth of a second from half a second to three
# seconds after it (the wind's readout may change meanwhile, at a moment that depends on the
# keys' exact times; the canvas must show one of these pictures exactly).
cat >"$out/question.txt" <<'SCRIPT'
wait 200
screenshot question.png
SCRIPT
cat >"$out/flight.txt" <<'SCRIPT'
stick 128 128 3
key y
wait 300
key 2
wait 19000
key space
wait 1000
key 1
wait 3000
key \
wait 400
SCRIPT
for i in $(seq -w 1 26); do
    printf 'wait 100\nscreenshot flight_%s.png\n' "$i" >>"$out/flight.txt"
done
# And a short session recorded headless, which the page plays back as a replay.
cat >"$out/session.txt" <<'SCRIPT'
key n
wait 300
key 2
wait 3000
screenshot replay_end.png
SCRIPT
for name in question flight; do
    (cd "$out" && "$game" --headless --script "$name.txt") >>"$out/headless.log" 2>&1 ||
        fail "the headless run of $name.txt failed (see $out/headless.log)"
done
(cd "$out" && "$game" --headless --script session.txt --record session.replay) \
    >>"$out/headless.log" 2>&1 || fail "the headless recording failed (see $out/headless.log)"
for png in "$out"/question.png "$out"/flight_*.png "$out"/replay_end.png; do
    convert "$png" -depth 8 "rgb:${png%.png}.rgb" ||
        fail "could not read the headless screenshot $png"
done

(cd tests/web && npm ci --no-audit --no-fund --loglevel=error) >"$out/npm.log" 2>&1 ||
    fail "npm could not install playwright-core (see $out/npm.log)"
node tests/web/page_test.mjs build-web/site "$out" || fail "the page did not play as the headless run"

if [ -z "${WEB_TEST_KEEP:-}" ]; then
    rm -rf "$out"
else
    say "pictures and logs kept in $out"
fi
say "PASS"
