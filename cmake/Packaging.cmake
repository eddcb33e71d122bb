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
add_custom_command(OUTPUT ${_kestavo_icons}
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy
            $<TARGET_FILE:kestavo-icon> ${KESTAVO_ICON_DIR} ${KESTAVO_APP_ID} ${KESTAVO_ICON_SIZES}
    DEPENDS kestavo-icon
    COMMENT "Drawing the application icon")
add_custom_target(kestavo-icons ALL DEPENDS ${_kestavo_icons})

# ---- desktop entry and metainfo ----
set(KESTAVO_HOMEPAGE "https://kestavo.net/")
# The day PROJECT_VERSION was released; moves on with it.
set(KESTAVO_RELEASE_DATE 2026-12-15)
configure_file(packaging/${KESTAVO_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${KESTAVO_APP_ID}.metainfo.xml @ONLY)

# ---- install ----
# Installed binaries sit outside the project folder, so they save as a packaged run does.
foreach(t kestavo kestavo-sim kestavo-shot)
    if(TARGET ${t})
        install(TARGETS ${t} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()
install(FILES packaging/${KESTAVO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${KESTAVO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${KESTAVO_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# ---- Debian package: cpack -G DEB ----
set(CPACK_PACKAGE_NAME kestavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kestavo team")
set(CPACK_PACKAGE_CONTACT "The Kestavo team <team@kestavo.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "motor-racing management and business tycoon game")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestavo is an offline, single-player management game with two games in one career: run a motor-racing team as its principal, then turn the company's cash into an empire as its chairman.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${KESTAVO_HOMEPAGE})
set(CPACK_PACKAGE_INSTALL_DIRECTORY Kestavo)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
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
    string(PREPEND CPACK_DEBIAN_PACKAGE_DEPENDS
        "libsdl2-2.0-0, libsdl2-ttf-2.0-0, libcairo2, libfontconfig1, libcurl4, ")
endif()
include(CPack)

# ---- packaging tests ----
# Each works in a temporary folder; exit status 77 marks a test skipped for want of a tool.
set(_kestavo_pkg_args ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} ${KESTAVO_APP_ID} "${KESTAVO_ICON_SIZES}")
add_test(NAME install_tree
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/install_test.sh tree ${_kestavo_pkg_args})
add_test(NAME install_metadata_valid
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/install_test.sh validate ${_kestavo_pkg_args})
add_test(NAME deb_package_runs
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/deb_test.sh ${_kestavo_pkg_args})
set_tests_properties(install_tree install_metadata_valid deb_package_runs PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 900
    ENVIRONMENT "KESTAVO_CMAKE=${CMAKE_COMMAND};KESTAVO_CPACK=${CMAKE_CPACK_COMMAND}")
