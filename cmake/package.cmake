# The Debian package, made by CPack's DEB generator from the install rules (cmake/install.cmake):
#   cmake --preset deb && cmake --build --preset deb && (cd build-deb && cpack)
# writes build-deb/hoverlance_VERSION_ARCH.deb. The preset installs under /usr with the binary
# in /usr/games, as Debian's policy has games; `lintian` on the package shows no error.
#
# Lintian's warnings, and why each stands (tools/package_test.sh fails on an error, and on a
# warning not named here):
#   (none at present)
# Its notes are answered too: the preset links with -z now (hardening-no-bindnow) and builds
# without the compiler's .comment section (binary-has-unneeded-section).
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_NAME hoverlance)
set(CPACK_PACKAGE_VENDOR "the hoverlance authors")
set(CPACK_PACKAGE_CONTACT "${HOVERLANCE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "helicopter flight and combat, as on the IBM PC")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# Debian ships stripped binaries (the debugging symbols would go to a -dbgsym package).
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
# The libraries the binary links (SDL2, libpng, the C++ library, X11), found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The long description; CPack puts the summary before it, indents it and marks its paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "hoverlance is a real-time helicopter flight and combat game for the IBM PC
with a CGA or EGA, brought to a modern machine exactly as it played: the same
pictures, the same speaker sound and the same six missions, in a window with
keyboard, joystick or game controller.

Flights can be recorded and watched again frame for frame, the game saved and
loaded in flight, and a headless mode driven by a script makes screenshots,
state dumps and sound files for tests and bug reports.")
include(CPack)
