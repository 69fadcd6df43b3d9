# SPDX-License-Identifier: GPL-3.0-or-later
# Installation as a desktop program (`cmake --install`) and the Debian package (`cpack -G DEB`).
include(GNUInstallDirs)

set(QUILLON_APP_ID org.quillon.Quillon)

install(TARGETS quillon-cli quillon-virtual-01w RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(QUILLON_GUI)
    install(TARGETS quillon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES data/${QUILLON_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    # The release it describes is the project's version.
    configure_file(data/${QUILLON_APP_ID}.metainfo.xml.in ${QUILLON_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${QUILLON_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES data/icons/${QUILLON_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(DIRECTORY data/icons/hicolor/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    # The help viewer looks for the manual here, relative to the executable's folder.
    install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quillon/manual FILES_MATCHING PATTERN "*.md"
            PATTERN "*.png" PATTERN man EXCLUDE)
endif()

# The manual pages, the changelog and the copyright file, where Debian keeps them; the pages and the changelog
# compressed as Debian ships them (gzip -n, so the package's bytes do not depend on the build's time).
set(QUILLON_MAINTAINER "The Quillon developers <quillon@invalid>" CACHE STRING
    "The Debian package's maintainer, as \"Name <address>\"")
file(STRINGS packaging/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^quillon \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog's first entry is not version ${PROJECT_VERSION}: ${changelog_head}")
endif()
find_program(QUILLON_GZIP gzip REQUIRED)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quillon)
configure_file(packaging/changelog changelog @ONLY)
set(compressed ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
foreach(page quillon quillon-cli quillon-virtual-01w)
    configure_file(docs/man/${page}.1.in man/${page}.1 @ONLY)
    list(APPEND compressed ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1.gz)
endforeach()
foreach(gz ${compressed})
    string(REGEX REPLACE "\\.gz$" "" plain "${gz}")
    add_custom_command(OUTPUT ${gz} COMMAND ${QUILLON_GZIP} -9nc ${plain} > ${gz} DEPENDS ${plain} VERBATIM)
endforeach()
add_custom_target(quillon_docs ALL DEPENDS ${compressed})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz packaging/copyright DESTINATION ${doc_dir})
set(man_pages ${CMAKE_CURRENT_BINARY_DIR}/man/quillon-cli.1.gz ${CMAKE_CURRENT_BINARY_DIR}/man/quillon-virtual-01w.1.gz)
if(QUILLON_GUI)
    list(APPEND man_pages ${CMAKE_CURRENT_BINARY_DIR}/man/quillon.1.gz)
endif()
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# A placeholder address lies under .invalid, which lintian reports; the override says why (see the file).
if(QUILLON_MAINTAINER MATCHES "[@.]invalid>$")
    install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
            RENAME quillon)
endif()

set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VENDOR "The Quillon developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and librarian for the Korg 01W synthesizer")
set(CPACK_PACKAGE_CONTACT "${QUILLON_MAINTAINER}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quillon)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# Lines of at most 80 characters, as Debian's package descriptions want.
set(CPACK_PACKAGE_DESCRIPTION
    "Quillon fetches the memory of a Korg 01W over MIDI SysEx, shows its programs\n\
and combinations as bank lists, edits every parameter live and keeps sounds in\n\
files and libraries. quillon-cli converts, fetches and sends dump files from\n\
the command line; quillon-virtual-01w is a simulated instrument on virtual MIDI\n\
ports.")
find_program(QUILLON_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QUILLON_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    # Debian 12's runtime libraries, for a machine that builds the package without dpkg-dev.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "librtmidi6, libsqlite3-0, libstdc++6, libc6, libgcc-s1")
    if(QUILLON_GUI)
        string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libqt6widgets6, libqt6gui6, libqt6core6, libqt6printsupport6")
    endif()
endif()
if(QUILLON_GUI)
    # Qt's libraries only recommend their platform plugins: without them the window cannot open.
    if(CPACK_DEBIAN_PACKAGE_DEPENDS)
        string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt6-qpa-plugins")
    else()
        set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
    endif()
endif()
include(CPack)
