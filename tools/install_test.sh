#!/usr/bin/env bash
# Installs a build into a fresh folder as a user would (cmake --install) and checks what lands
# there: the game, which tells its version; its manual page, compressed, which renders; its
# desktop entry, which desktop-file-validate accepts; its AppStream file, which appstreamcli
# accepts; its copyright file and changelog; its icons at every size.
#
# Usage: tools/install_test.sh BUILD_DIR
set -uo pipefail

build=${1:?usage: tools/install_test.sh BUILD_DIR}
fail() {
    echo "install_test: FAIL: $*"
    exit 1
}
prefix=$(mktemp -d /tmp/hoverlance-install-XXXXXX)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$prefix.log")"
rm -f "$prefix.log"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
out=$("$prefix/bin/hoverlance" --version) || fail "hoverlance --version did not exit 0"
[ "$out" = "hoverlance $version" ] || fail "hoverlance --version printed '$out'"

page="$prefix/share/man/man6/hoverlance.6.gz"
[ -f "$page" ] || fail "no manual page at $page"
text=$(MANWIDTH=80 man -l "$page" 2>&1) || fail "man -l could not render the page: $text"
for word in --scaling --aspect --fullscreen --volume --mute --screenshot-dir --version \
    --headless --script --record --replay --timedemo hoverlance.toml '\[keys\]' Alt\+Enter F12 screenshot "$version"; do
    grep -q -- "$word" <<<"$text" || fail "the manual page does not mention $word"
done

entry="$prefix/share/applications/hoverlance.desktop"
[ -f "$entry" ] || fail "no desktop entry at $entry"
problems=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $problems"
[ -z "$problems" ] || fail "desktop-file-validate: $problems"

metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml 2>/dev/null) || fail "no AppStream file"
problems=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $problems"

for doc in copyright changelog.gz; do
    [ -s "$prefix/share/doc/hoverlance/$doc" ] || fail "no $doc in share/doc/hoverlance"
done

for size in 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/hoverlance.png"
    [ -f "$icon" ] || fail "no ${size}px icon at $icon"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    dims=$(od -An -j16 -N8 -tu1 "$icon" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }')
    [ "$dims" = "$size $size" ] || fail "the ${size}px icon is $dims"
done
echo "install_test: PASS: binary, manual page, desktop entry, AppStream file, copyright, changelog and icons installed"
