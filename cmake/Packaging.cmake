# Installing and packaging the game, and the one place its version comes from.
# Included last from the top-level CMakeLists.txt, once every other target exists.

include(GNUInstallDirs)

# ---- application icon ----
# Drawn at build time by the game's own emblem code; no image files live in the sources.
set(KESTAVO_APP_ID net.kestavo.Kestavo)
set(KESTAVO_ICON_SIZES 16 24 32 48 64 128 256)
set(KESTAVO_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)

add_executable(kestavo-icon tools/kestavo-icon/icon.cpp)
# The icon tool draws with the same libraries as kestavo-shot, whatever they are called.
get_target_property(_kestavo_shot_libs kestavo-shot LINK_LIBRARIES)
target_link_libraries(kestavo-icon PRIVATE ${_kestavo_shot_libs})

set(_kestavo_icons)
foreach(size IN LISTS KESTAVO_ICON_SIZES)
    list(APPEND _kestavo_icons ${KESTAVO_ICON_DIR}/${size}x${size}/apps/${KESTAVO_APP_ID}.png)
endforeach()
list(APPEND _kestavo_icons ${KESTAVO_ICON_DIR}/scalable/apps/${KESTAVO_APP_ID}.svg)
add_custom_command(OUTPUT ${_kestavo_icons}
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy
            $<TARGET_FILE:kestavo-icon> ${KESTAVO_ICON_DIR} ${KESTAVO_APP_ID} ${KESTAVO_ICON_SIZES}
    DEPENDS kestavo-icon
    COMMENT "Drawing the application icon")
add_custom_target(kestavo-icons ALL DEPENDS ${_kestavo_icons})

# ---- desktop entry and metainfo ----
set(KESTAVO_HOMEPAGE "https://kestavo.net/")
set(KESTAVO_BUGTRACKER "https://kestavo.net/bugs/")
set(KESTAVO_HELP "https://kestavo.net/help/")
# The changelog is the one record of releases: the metainfo's releases and their notes, the
# release date on the manual pages and the package's timestamps all come from it.
include(${CMAKE_CURRENT_LIST_DIR}/Changelog.cmake)
kestavo_read_changelog(${CMAKE_SOURCE_DIR}/packaging/changelog KESTAVO_RELEASES_XML
    KESTAVO_RELEASE_DATE KESTAVO_RELEASE_EPOCH)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
configure_file(packaging/${KESTAVO_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${KESTAVO_APP_ID}.metainfo.xml @ONLY)

# ---- manual pages ----
# Each program's --help is its manual page: written at build time, so they cannot disagree.
set(KESTAVO_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(KESTAVO_SUMMARY_kestavo "motor-racing management and business tycoon game")
set(KESTAVO_SUMMARY_kestavo-sim "the Kestavo rules engine, driven by JSON lines")
set(KESTAVO_SUMMARY_kestavo-shot "pictures of the Kestavo screens, drawn without a display")
set(_kestavo_man_pages)
foreach(t kestavo kestavo-sim kestavo-shot)
    add_custom_command(OUTPUT ${KESTAVO_MAN_DIR}/${t}.6 ${KESTAVO_MAN_DIR}/${t}.6.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${KESTAVO_MAN_DIR}
        COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${t}> -DNAME=${t} -DSECTION=6
                "-DSUMMARY=${KESTAVO_SUMMARY_${t}}" -DVERSION=${PROJECT_VERSION}
                -DDATE=${KESTAVO_RELEASE_DATE} -DOUT=${KESTAVO_MAN_DIR}
                -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
        DEPENDS ${t} ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
        COMMENT "Writing the manual page ${t}(6)" VERBATIM)
    list(APPEND _kestavo_man_pages ${KESTAVO_MAN_DIR}/${t}.6.gz)
endforeach()
add_custom_target(kestavo-man ALL DEPENDS ${_kestavo_man_pages})

# ---- changelog ----
# Written by hand, an entry per release; the package test checks its top entry is this version.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
    COMMENT "Compressing the changelog")
add_custom_target(kestavo-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

# ---- install ----
# The game and its tools go where Debian puts games (games/, /usr/games in the package): a
# package in the games section may not put programs in /usr/bin, and the tools belong to the
# game. Installed binaries sit outside the project folder, so they save as a packaged run does.
foreach(t kestavo kestavo-sim kestavo-shot)
    if(TARGET ${t})
        install(TARGETS ${t} RUNTIME DESTINATION games)
        # The compiler's version note (.comment) is of no use to a player, and Debian's
        # tools strip it as well.
        if(CMAKE_OBJCOPY)
            install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/${t}\")")
        endif()
    endif()
endforeach()
# The desktop entry names the game by its installed path, which is known only when installing
# (cmake --install --prefix, or the package's /usr).
install(CODE "
    file(READ \"${CMAKE_SOURCE_DIR}/packaging/${KESTAVO_APP_ID}.desktop\" entry)
    string(REPLACE \"Exec=kestavo\" \"Exec=\${CMAKE_INSTALL_PREFIX}/games/kestavo\" entry \"\${entry}\")
    file(WRITE \"${CMAKE_BINARY_DIR}/packaging/${KESTAVO_APP_ID}.desktop\" \"\${entry}\")
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\" TYPE FILE
         FILES \"${CMAKE_BINARY_DIR}/packaging/${KESTAVO_APP_ID}.desktop\")
")
install(FILES ${CMAKE_BINARY_DIR}/packaging/${KESTAVO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${KESTAVO_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${_kestavo_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestavo)
# Lintian's findings that are not faults, each with its reason (see the file).
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME kestavo)

# ---- Debian package: cpack -G DEB ----
set(CPACK_PACKAGE_NAME kestavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kestavo team")
set(CPACK_PACKAGE_CONTACT "The Kestavo team <team@kestavo.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "motor-racing management and business tycoon game")
# Debian wants the extended description in lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Kestavo is an offline, single-player management game with two games in one
career: run a motor-racing team as its principal, then turn the company's cash
into an empire as its chairman.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${KESTAVO_HOMEPAGE})
set(CPACK_PACKAGE_INSTALL_DIRECTORY Kestavo)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Install as into /usr (with DESTDIR), so the desktop entry names /usr/games/kestavo.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The fonts the game draws with, and the libraries it links: dpkg-shlibdeps names those
# (with their lowest versions, and the C and C++ runtimes) when it is there to ask.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-liberation")
find_program(KESTAVO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KESTAVO_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    if(KESTAVO_UPDATE_CHECK)
        string(PREPEND CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, ")
    endif()
    string(PREPEND CPACK_DEBIAN_PACKAGE_DEPENDS
        "libsdl2-2.0-0, libsdl2-ttf-2.0-0, libcairo2, libfontconfig1, ")
endif()
# File times in the archive: SOURCE_DATE_EPOCH when the packager sets it, else the release's
# day, so the same sources make the same package.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging/CPackProject.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${KESTAVO_RELEASE_EPOCH})
endif()
")
include(CPack)

# ---- packaging tests ----
if(NOT BUILD_TESTING)
    return()
endif()
# Each works in a temporary folder; exit status 77 marks a test skipped for want of a tool.
set(_kestavo_pkg_args ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} ${KESTAVO_APP_ID} "${KESTAVO_ICON_SIZES}")
add_test(NAME install_tree
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/install_test.sh tree ${_kestavo_pkg_args})
add_test(NAME install_metadata_valid
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/install_test.sh validate ${_kestavo_pkg_args})
add_test(NAME deb_package_runs
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/deb_test.sh runs ${_kestavo_pkg_args})
add_test(NAME deb_package_lintian_clean
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/deb_test.sh lintian ${_kestavo_pkg_args})
add_test(NAME deb_package_hardened
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/deb_test.sh hardened ${_kestavo_pkg_args})
add_test(NAME deb_package_dated
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/deb_test.sh dated ${_kestavo_pkg_args})
set_tests_properties(install_tree install_metadata_valid deb_package_runs deb_package_lintian_clean
    deb_package_hardened deb_package_dated PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 900
    ENVIRONMENT "KESTAVO_CMAKE=${CMAKE_COMMAND};KESTAVO_CPACK=${CMAKE_CPACK_COMMAND}")
if(KESTAVO_SANITIZE)
    set_property(TEST deb_package_hardened deb_package_lintian_clean APPEND PROPERTY ENVIRONMENT
        "KESTAVO_SANITIZED=1")
endif()
