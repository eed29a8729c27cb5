#!/usr/bin/env bash
# The Debian package as a player gets it. lintian first: no error, and every warning one that
# cmake/package.cmake explains. Then, where this user may install packages (root, or sudo
# without a password), the package installed with dpkg -i: the installed game tells its version
# and flies a headless script to the same screenshot as the build beside it, `man 6 hoverlance`
# shows its page, desktop-file-validate and appstreamcli accept its desktop entry and AppStream
# file; then it is purged again, also when a check fails or the test is stopped. Elsewhere it
# says why it did not install.
#
# Usage: tools/package_test.sh DEB BUILD_DIR   (BUILD_DIR: a build whose hoverlance the installed
#                                               one is compared with)
set -uo pipefail

cd "$(dirname "$0")/.."
deb=${1:?usage: tools/package_test.sh DEB BUILD_DIR}
build=${2:?usage: tools/package_test.sh DEB BUILD_DIR}
say() { echo "package_test: $*"; }
fail() {
    say "FAIL: $*"
    exit 1
}
[ -f "$deb" ] || fail "no package at $deb"

# lintian's errors fail; a warning must be named where the package is described, with its reason.
# lintian leaves its scratch files behind: they go in a folder of the test's own, removed after.
scratch=$(mktemp -d)
report=$(TMPDIR="$scratch" lintian --no-tag-display-limit "$deb" 2>&1 |
    grep -v '^running with root privileges')
rm -rf "$scratch"
errors=$(grep '^E: ' <<<"$report")
[ -z "$errors" ] || fail "lintian: $errors"
warnings=$(sed -n 's/^W: [^:]*: \([a-z0-9-]*\).*/\1/p' <<<"$report" | sort -u)
for tag in $warnings; do
    grep -q "^#.*\b$tag\b" cmake/package.cmake ||
        fail "lintian warns $tag, which cmake/package.cmake does not explain: $report"
done
say "PASS: lintian shows no error${warnings:+, and only the warnings explained ($(echo $warnings))}"

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1 || ! sudo -n true 2>/dev/null; then
        say "SKIP: installing the package needs root or sudo without a password; not installed"
        exit 0
    fi
    sudo=(sudo -n)
fi

# One install at a time on this machine: another test's removal would pull the package from
# under this one.
exec 9>/tmp/hoverlance-package-test.lock
flock 9
if dpkg-query -W -f='${db:Status-Status}' hoverlance 2>/dev/null | grep -qv '^not-installed$'; then
    say "SKIP: a hoverlance package is installed already; the test does not replace it"
    exit 0
fi
work=$(mktemp -d /tmp/hoverlance-package-XXXXXX)
remove() {
    # Whatever state dpkg left it in (installed, unpacked, half-configured), it goes.
    if dpkg-query -W -f='${db:Status-Status}' hoverlance 2>/dev/null | grep -qv '^not-installed$'; then
        "${sudo[@]}" dpkg --purge hoverlance >"$work/purge.log" 2>&1 ||
            say "could not purge hoverlance: $(cat "$work/purge.log")"
    fi
    rm -rf "$work"
}
trap remove EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

"${sudo[@]}" dpkg -i "$deb" >"$work/install.log" 2>&1 || fail "dpkg -i: $(cat "$work/install.log")"

game=/usr/games/hoverlance
[ -x "$game" ] || fail "no $game after dpkg -i"
version=$(dpkg-deb -f "$deb" Version)
out=$("$game" --version) || fail "$game --version did not exit 0"
[ "$out" = "hoverlance $version" ] || fail "$game --version says '$out', the package is $version"

# From program start to the menu on the EGA; the installed game must draw what the build does.
printf 'key n\nwait 200\nkey 2\nwait 20000\nkey space\nwait 1000\nscreenshot %s\n' \
    "$work/installed.png" >"$work/installed.txt"
sed "s|installed.png|built.png|" "$work/installed.txt" >"$work/built.txt"
"$game" --headless --script "$work/installed.txt" || fail "the installed game's headless run failed"
"$build/hoverlance" --headless --script "$work/built.txt" || fail "$build/hoverlance's headless run failed"
cmp -s "$work/installed.png" "$work/built.png" ||
    fail "the installed game's menu differs from $build/hoverlance's"

page=$(MANWIDTH=80 man 6 hoverlance 2>&1) || fail "man 6 hoverlance: $page"
grep -q "hoverlance $version" <<<"$page" || fail "man 6 hoverlance does not name version $version"

entry=/usr/share/applications/hoverlance.desktop
problems=$(desktop-file-validate "$entry" 2>&1) && [ -z "$problems" ] ||
    fail "desktop-file-validate: $problems"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "$game" ] || fail "the desktop entry starts '$exec_line', not $game"
metainfo=$(dpkg -L hoverlance | grep '^/usr/share/metainfo/.*\.metainfo\.xml$') ||
    fail "the package holds no AppStream file"
problems=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $problems"

"${sudo[@]}" dpkg --purge hoverlance >"$work/purge.log" 2>&1 || fail "dpkg --purge: $(cat "$work/purge.log")"
[ ! -e "$game" ] || fail "$game is still there after dpkg --purge"
say "PASS: installed $(basename "$deb"): --version, a headless flight, man 6, the desktop entry and AppStream file; removed again"
