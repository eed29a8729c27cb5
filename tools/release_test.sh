#!/usr/bin/env bash
# tools/release's refusals, in a small repository of its own made for the test: a tree with
# changes not committed, a version the changelog does not date, a version released with other
# contents, failing tests; and what it lets through: the commit that dated the version, or the one tagged for
# it. Only the checks run (--check-only): nothing is built.
#
# Usage: tools/release_test.sh
set -uo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
fail() {
    echo "release_test: FAIL: $*"
    exit 1
}
command -v git >/dev/null || { echo "release_test: SKIP: git is not installed"; exit 0; }
work=$(mktemp -d /tmp/hoverlance-release-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
git init -q repo && cd repo || fail "git init"
g() { git -c user.name=test -c user.email=test@example.org "$@" >/dev/null; }
mkdir tools && cp "$here/tools/release" tools/ || fail "no tools/release"
# Tests that fail: the release must stop before it makes anything.
printf '#!/bin/sh\necho the tests ran\nexit 1\n' >tools/test && chmod +x tools/test
printf 'project(hoverlance VERSION 2.3.4 LANGUAGES CXX)\n' >CMakeLists.txt
printf '# Changelog\n\n## [Unreleased]\n\n- a change\n\n## [2.3.3] - 2026-12-01\n\n- old\n' >CHANGELOG.md
g add -A && g commit -qm one

# expect STATUS WORDS: tools/release --check-only ends with STATUS and says WORDS.
expect() {
    local status=$1 words=$2 out
    out=$(tools/release --check-only 2>&1)
    local got=$?
    [ "$got" = "$status" ] || fail "status $got, not $status, for '$words': $out"
    grep -qF -- "$words" <<<"$out" || fail "expected '$words' in: $out"
}

expect 1 "has no section '## [2.3.4] - YYYY-MM-DD'"
sed -i 's/^## \[Unreleased\]$/## [2.3.4] - 2027-01-05/' CHANGELOG.md
expect 1 "changes that are not committed"
g commit -qam "2.3.4 dated"
dated=$(git rev-parse --short HEAD)
expect 0 "released at $dated (dated in CHANGELOG.md)"
out=$(tools/release 2>&1) && fail "a release with failing tests went on: $out"
grep -q "refused: the tests failed" <<<"$out" || fail "failing tests not refused: $out"
[ ! -e dist ] || fail "a release with failing tests wrote dist/"
touch new_file
expect 1 "changes that are not committed"
g add new_file && g commit -qm "a change after the release"
expect 1 "2.3.4 was released at $dated (dated in CHANGELOG.md), and this tree"
g tag v2.3.4
expect 0 "(tagged v2.3.4)"
echo more >>new_file && g commit -qam "and another"
expect 1 "(tagged v2.3.4), and this tree"
sed -i 's/VERSION 2.3.4/VERSION two/' CMakeLists.txt && g commit -qam "no version"
expect 1 "no project(hoverlance VERSION X.Y.Z)"
echo "release_test: PASS: a dirty tree, an undated version, a changed release and failing tests refused"
