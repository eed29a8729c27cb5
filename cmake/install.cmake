# cmake --install: the game, its manual page, its desktop entry, its icons, its AppStream file
# and its copyright file. The version in each is the project's (project() in CMakeLists.txt).
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)

# The address the AppStream file and the package point to, and where its screenshots are served.
set(HOVERLANCE_APPSTREAM_ID "io.github.hoverlance.hoverlance")
set(HOVERLANCE_SCREENSHOT_URL
    "https://raw.githubusercontent.com/hoverlance/hoverlance/v${PROJECT_VERSION}/docs/screenshots")
set(HOVERLANCE_MAINTAINER "the hoverlance authors <hoverlance@users.noreply.github.com>")

# The releases in the AppStream file come from the changelog; an edit to it configures again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
hoverlance_changelog(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_VERSION} "${HOVERLANCE_MAINTAINER}")
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog CONTENT "${HOVERLANCE_DEBIAN_CHANGELOG}")

# The desktop entry starts the game by its name, found on the PATH; a game in Debian's
# /usr/games (the deb preset) by its whole path, as that folder is on a player's PATH but not
# always on a desktop session's.
if(CMAKE_INSTALL_BINDIR STREQUAL "games")
    set(HOVERLANCE_EXEC ${CMAKE_INSTALL_FULL_BINDIR}/hoverlance)
else()
    set(HOVERLANCE_EXEC hoverlance)
endif()
set(HOVERLANCE_METAINFO ${HOVERLANCE_APPSTREAM_ID}.metainfo.xml)
configure_file(data/hoverlance.6.in ${CMAKE_CURRENT_BINARY_DIR}/hoverlance.6 @ONLY)
configure_file(data/hoverlance.desktop.in ${CMAKE_CURRENT_BINARY_DIR}/hoverlance.desktop @ONLY)
configure_file(data/hoverlance.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/${HOVERLANCE_METAINFO}
    @ONLY)
configure_file(data/copyright.in ${CMAKE_CURRENT_BINARY_DIR}/copyright @ONLY)

# The manual page and the changelog are installed compressed, as man reads them and Debian's
# policy asks; -n keeps the build's time out of the file, so the same sources give the same bytes.
foreach(name hoverlance.6 changelog)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz
        COMMAND sh -c "gzip -9nc ${name} > ${name}.gz"
        DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${name}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} VERBATIM)
endforeach()
add_custom_target(hoverlance_compressed ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/hoverlance.6.gz
    ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)

install(TARGETS hoverlance RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/hoverlance.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/hoverlance.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${HOVERLANCE_METAINFO}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
foreach(size IN LISTS ICON_SIZES)
    install(FILES ${ICON_DIR}/hoverlance-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME hoverlance.png)
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
