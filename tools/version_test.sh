#!/usr/bin/env bash
# The version is written once, in CMakeLists.txt's project(); this checks that everything that
# names it says the same: the program's --version, the replays it records, the manual page, the
# desktop entry, the AppStream file (its releases are the changelog's), the package's changelog
# and CPack's package, and the page where a browser build stands beside the build. No other
# file in the tree may spell the version out.
#
# Usage: tools/version_test.sh BUILD_DIR VERSION [SOURCE_DIR]
set -uo pipefail

build=${1:?usage: tools/version_test.sh BUILD_DIR VERSION [SOURCE_DIR]}
version=${2:?usage: tools/version_test.sh BUILD_DIR VERSION [SOURCE_DIR]}
source_dir=${3:-$(cd "$(dirname "$0")/.." && pwd)}
fail() {
    echo "version_test: FAIL: $*"
    exit 1
}
work=$(mktemp -d /tmp/hoverlance-version-XXXXXX)
trap 'rm -rf "$work"' EXIT

out=$("$build/hoverlance" --version) || fail "hoverlance --version did not exit 0"
[ "$out" = "hoverlance $version" ] || fail "hoverlance --version says '$out'"

printf 'wait 100\nend\n' >"$work/run.txt"
"$build/hoverlance" --headless --script "$work/run.txt" --record "$work/run.replay" ||
    fail "a headless run with --record failed"
program=$(sed -n 2p "$work/run.replay")
[ "$program" = "program hoverlance $version" ] || fail "a replay's program line is '$program'"

th=$(zcat "$build/hoverlance.6.gz" | grep '^\.TH') || fail "no .TH line in the manual page"
grep -qF "\"hoverlance $version\"" <<<"$th" || fail "the manual page's heading is $th"

entry=$(grep '^X-Hoverlance-Version=' "$build/hoverlance.desktop")
[ "$entry" = "X-Hoverlance-Version=$version" ] || fail "the desktop entry says '$entry'"

# The changelog's dated sections, newest first, are the AppStream file's releases; none is newer
# than the program, and the program's own version, once dated, is the newest.
released=$(sed -n 's/^## \[\([0-9.]*\)\] - [0-9-]*$/\1/p' "$source_dir/CHANGELOG.md")
metainfo=$(ls "$build"/*.metainfo.xml) || fail "no AppStream file in $build"
listed=$(sed -n 's/^ *<release version="\([^"]*\)".*/\1/p' "$metainfo")
[ -n "$listed" ] || fail "the AppStream file lists no release"
[ "$listed" = "$released" ] || fail "the AppStream file lists $(echo $listed), the changelog $(echo $released)"
newest=$(head -1 <<<"$released")
[ "$(printf '%s\n%s\n' "$newest" "$version" | sort -V | tail -1)" = "$version" ] ||
    fail "the changelog has $newest released, newer than the program's $version"
if ! grep -qx "$version" <<<"$released"; then
    grep -q '^## \[Unreleased\]$' "$source_dir/CHANGELOG.md" ||
        fail "the changelog has neither a section for $version nor one for what is unreleased"
fi

debian=$(zcat "$build/changelog.gz" | head -1)
[[ "$debian" == "hoverlance ($version) "* ]] || fail "the package's changelog begins '$debian'"
grep -qF "set(CPACK_PACKAGE_VERSION \"$version\")" "$build/CPackConfig.cmake" ||
    fail "CPack's package is not version $version"

# The page is compared where a browser build of this version stands beside the build (tools/web
# makes one); one configured for another version is only out of date.
page="$source_dir/build-web/site/index.html"
web_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$source_dir/build-web/CMakeCache.txt" 2>/dev/null)
if [ -f "$page" ] && [ "$web_version" = "$version" ]; then
    grep -qF "hoverlance $version<" "$page" || fail "the page ($page) does not say hoverlance $version"
elif [ -f "$page" ]; then
    echo "version_test: build-web is configured for ${web_version:-no version}: the page is not compared"
else
    echo "version_test: no browser build in $source_dir/build-web: the page is not compared"
fi

# Nothing else spells the version out, so nothing can be left behind when it changes.
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
    others=$(git -C "$source_dir" grep -lF "$version" -- . ':!CMakeLists.txt' ':!CHANGELOG.md' \
        ':!tests/replays' ':!fuzz/regressions' ':!*package-lock.json')
    [ -z "$others" ] || fail "these files spell out $version themselves: $(echo $others)"
fi
echo "version_test: PASS: version $version everywhere"
