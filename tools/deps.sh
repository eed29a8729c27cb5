# The Debian packages hoverlance needs, installed when missing. Sourced by tools/play and
# tools/test: `hoverlance_deps build` for building and playing, `hoverlance_deps test` for the
# tests as well (Xvfb, xdotool and ImageMagick drive and capture the window, evilwm puts it on the
# whole screen, xprop sees it ready; desktop-file-utils, man-db and appstream check what cmake --install installs;
# clang and its runtime build the fuzz targets).

hoverlance_build_packages=(
    cmake ninja-build g++ pkg-config
    libsdl2-dev libx11-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
    nlohmann-json3-dev libtomlplusplus-dev clang-format
)
hoverlance_test_packages=(xvfb xdotool imagemagick evilwm x11-utils desktop-file-utils man-db appstream python3 clang-14
    libclang-rt-14-dev)
# `hoverlance_deps web`: the browser build (tools/web); `hoverlance_deps browser`: the page's test
# in a real browser (npm brings playwright-core, which drives Debian's Chromium).
# The page's icons are drawn by the host's own build of the game (g++, libpng, CLI11).
hoverlance_web_packages=(cmake ninja-build emscripten binaryen node-acorn nlohmann-json3-dev g++
    pkg-config libpng-dev libcli11-dev gzip)
hoverlance_browser_packages=(chromium)
# `hoverlance_deps package`: the Debian package (CPack finds the libraries with dpkg-shlibdeps,
# which reads the binary with file and objdump) and its checks.
hoverlance_package_packages=(cmake ninja-build dpkg-dev file binutils lintian appstream
    desktop-file-utils man-db)
# `hoverlance_deps gallery`: tools/gallery's pictures (ImageMagick scales, webp animates).
hoverlance_gallery_packages=(imagemagick webp)
# npm comes with some builds of node (NodeSource's nodejs, which conflicts with Debian's npm).
command -v npm >/dev/null 2>&1 || hoverlance_browser_packages+=(npm)

hoverlance_installed() {
    dpkg -s "$1" 2>/dev/null | grep -q '^Status: install ok installed$'
}

hoverlance_deps() {
    local packages=("${hoverlance_build_packages[@]}")
    if [ "${1:-build}" = test ]; then
        packages+=("${hoverlance_test_packages[@]}")
    fi
    [ "${1:-build}" = web ] && packages=("${hoverlance_web_packages[@]}")
    [ "${1:-build}" = browser ] && packages=("${hoverlance_browser_packages[@]}")
    [ "${1:-build}" = package ] && packages=("${hoverlance_package_packages[@]}")
    [ "${1:-build}" = gallery ] && packages=("${hoverlance_gallery_packages[@]}")
    local missing=() p
    for p in "${packages[@]}"; do
        hoverlance_installed "$p" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local install=(apt-get install -y --no-install-recommends "${missing[@]}")
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "hoverlance needs these Debian packages: ${missing[*]}" >&2
            echo "Install them as root, then run this again:" >&2
            echo "  apt-get update && ${install[*]}" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q || exit 1
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}" || exit 1
    for p in "${missing[@]}"; do
        if ! hoverlance_installed "$p"; then
            echo "hoverlance: $p is still not installed" >&2
            exit 1
        fi
    done
}
