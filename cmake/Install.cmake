# Installing Drizzlet the way a distribution installs a game, and packing it
# as a .deb:
#   cmake --install build --prefix /usr/local    (or any prefix)
#   cmake -B build -DDRIZZLET_MAINTAINER="Name <address>" && (cd build && cpack -G DEB)
#
#   games/drizzlet                        the launcher (packaging/drizzlet.in)
#   libexec/drizzlet/drizzlet             the game itself
#   share/drizzlet/data/                  its media, tuning file and font licence
#   share/applications/, share/metainfo/, share/icons/hicolor/NxN/apps/
#   share/locale/<language>/LC_MESSAGES/drizzlet.mo   its texts in other languages
#   share/man/man6/drizzlet.6.gz          the manual page
#   share/man/pl/man6/drizzlet.6.gz       the manual page in Polish
#   share/doc/drizzlet/                   copyright, changelog.Debian.gz, the font licence
#
# The game reads and writes data/ in its working directory; the launcher gives
# each player one of their own under $XDG_DATA_HOME/drizzlet.
include(GNUInstallDirs)

set(DRIZZLET_LAUNCHER_DIR games CACHE STRING "Where the launcher goes, under the prefix")
set(DRIZZLET_MAINTAINER "" CACHE STRING
  "Maintainer of the .deb, as \"Name <address>\"; cpack -G DEB needs one")
set(DRIZZLET_DEBIAN_REVISION 1)
set(DRIZZLET_GAME_DIR ${CMAKE_INSTALL_LIBEXECDIR}/drizzlet)
set(DRIZZLET_MEDIA_DIR ${CMAKE_INSTALL_DATADIR}/drizzlet/data)

# The launcher finds the game and its media from where it lies itself, so the
# same file works under any prefix and in a package unpacked anywhere.
file(RELATIVE_PATH DRIZZLET_LAUNCHER_TO_GAME
  ${CMAKE_INSTALL_PREFIX}/${DRIZZLET_LAUNCHER_DIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/drizzlet/drizzlet)
file(RELATIVE_PATH DRIZZLET_LAUNCHER_TO_MEDIA
  ${CMAKE_INSTALL_PREFIX}/${DRIZZLET_LAUNCHER_DIR} ${CMAKE_INSTALL_FULL_DATADIR}/drizzlet/data)
file(RELATIVE_PATH DRIZZLET_LAUNCHER_TO_LOCALE
  ${CMAKE_INSTALL_PREFIX}/${DRIZZLET_LAUNCHER_DIR} ${CMAKE_INSTALL_FULL_LOCALEDIR})
configure_file(${PROJECT_SOURCE_DIR}/packaging/drizzlet.in ${PROJECT_BINARY_DIR}/packaging/drizzlet @ONLY)

install(TARGETS drizzlet RUNTIME DESTINATION ${DRIZZLET_GAME_DIR})
foreach(language ${DRIZZLET_LANGUAGES})
  install(FILES ${PROJECT_BINARY_DIR}/locale/${language}/LC_MESSAGES/drizzlet.mo
    DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/drizzlet DESTINATION ${DRIZZLET_LAUNCHER_DIR})

# Everything in data/ but what a game run from the checkout leaves there
# (packaging/player-files lists it: results, history, settings, replays and
# the temporary files they are written through).
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/player-files drizzlet_player_files REGEX "^data/")
set(drizzlet_player_patterns)
foreach(left ${drizzlet_player_files})
  string(REGEX REPLACE "^data/|/$" "" left "${left}")
  list(APPEND drizzlet_player_patterns PATTERN "${left}" EXCLUDE)
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${DRIZZLET_MEDIA_DIR} ${drizzlet_player_patterns})

# Documentation: the licences in Debian's machine-readable copyright format,
# the font's own licence file, the manual page and, when a maintainer is set,
# the changelog of the package; gzip -9n keeps the compressed files free of
# time stamps.
set(DRIZZLET_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/drizzlet)
include(${CMAKE_CURRENT_LIST_DIR}/Copyright.cmake)
drizzlet_write_copyright(${PROJECT_BINARY_DIR}/packaging/copyright)
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright ${PROJECT_SOURCE_DIR}/data/Arial.ttf.LICENSE.txt
  DESTINATION ${DRIZZLET_DOC_DIR})

find_program(DRIZZLET_GZIP gzip REQUIRED)
configure_file(${PROJECT_SOURCE_DIR}/packaging/drizzlet.6 ${PROJECT_BINARY_DIR}/packaging/drizzlet.6 @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/drizzlet.6.gz
  COMMAND ${DRIZZLET_GZIP} -9nc ${PROJECT_BINARY_DIR}/packaging/drizzlet.6 > ${PROJECT_BINARY_DIR}/packaging/drizzlet.6.gz
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/drizzlet.6
  COMMENT "Compressing the manual page")
set(docs ${PROJECT_BINARY_DIR}/packaging/drizzlet.6.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/drizzlet.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The manual pages in other languages: packaging/drizzlet.<language>.6.
file(GLOB DRIZZLET_TRANSLATED_PAGES RELATIVE ${PROJECT_SOURCE_DIR}/packaging ${PROJECT_SOURCE_DIR}/packaging/drizzlet.*.6)
foreach(page ${DRIZZLET_TRANSLATED_PAGES})
  string(REGEX REPLACE "^drizzlet\\.(.*)\\.6$" "\\1" language ${page})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${page} ${PROJECT_BINARY_DIR}/packaging/man/${language}/drizzlet.6 @ONLY)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/man/${language}/drizzlet.6.gz
    COMMAND ${DRIZZLET_GZIP} -9nc ${PROJECT_BINARY_DIR}/packaging/man/${language}/drizzlet.6
            > ${PROJECT_BINARY_DIR}/packaging/man/${language}/drizzlet.6.gz
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/man/${language}/drizzlet.6
    COMMENT "Compressing the ${language} manual page")
  list(APPEND docs ${PROJECT_BINARY_DIR}/packaging/man/${language}/drizzlet.6.gz)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/man/${language}/drizzlet.6.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}/man6)
endforeach()

if(DRIZZLET_MAINTAINER)
  if(NOT DRIZZLET_MAINTAINER MATCHES "^[^<>@]+ <[^<>@ ]+@[^<>@ ]+>$")
    message(FATAL_ERROR "DRIZZLET_MAINTAINER is \"${DRIZZLET_MAINTAINER}\"; it takes \"Name <address>\"")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog.Debian @ONLY)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
    COMMAND ${DRIZZLET_GZIP} -9nc ${PROJECT_BINARY_DIR}/packaging/changelog.Debian
            > ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.Debian
    COMMENT "Compressing the package's changelog")
  list(APPEND docs ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz DESTINATION ${DRIZZLET_DOC_DIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME drizzlet)
endif()
add_custom_target(drizzlet_docs ALL DEPENDS ${docs})

install(FILES ${PROJECT_SOURCE_DIR}/packaging/drizzlet.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The AppStream data, whose newest release is the project's version.
configure_file(${PROJECT_SOURCE_DIR}/packaging/drizzlet.metainfo.xml.in ${PROJECT_BINARY_DIR}/packaging/drizzlet.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/drizzlet.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The menu icon is our drop, data/kropelka.png (16 x 20), on square transparent
# canvases: scaled by whole pixels where it fits twice or more, smoothly below.
find_program(DRIZZLET_CONVERT convert)
if(DRIZZLET_CONVERT)
  set(icons)
  foreach(size 16 32 48 64 128 256)
    set(icon ${PROJECT_BINARY_DIR}/packaging/icons/${size}x${size}/drizzlet.png)
    math(EXPR factor "${size} / 20")
    if(factor GREATER_EQUAL 2)
      math(EXPR percent "${factor} * 100")
      set(scale -filter point -resize ${percent}%)
    else()
      set(scale -resize x${size})
    endif()
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging/icons/${size}x${size}
      COMMAND ${DRIZZLET_CONVERT} ${PROJECT_SOURCE_DIR}/data/kropelka.png ${scale}
              -background none -gravity center -extent ${size}x${size} PNG32:${icon}
      DEPENDS ${PROJECT_SOURCE_DIR}/data/kropelka.png
      COMMENT "Drawing the ${size}x${size} icon from our drop"
      VERBATIM)
    list(APPEND icons ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(drizzlet_icons ALL DEPENDS ${icons})
else()
  message(WARNING "ImageMagick's convert is missing: the install has no menu icon (scripts/setup installs it)")
endif()

# The .deb: cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME drizzlet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Drizzlet developers")
set(CPACK_PACKAGE_CONTACT "${DRIZZLET_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catch the drops from a dripping pipe in a bucket")
set(CPACK_PACKAGE_DESCRIPTION
  "A small arcade game: a dripping pipe across the top of the window drops\n"
  "water, and you move a bucket to catch it. Every drop falls faster the longer\n"
  "it falls, and the drops come faster as the game goes on. Three modes:\n"
  "Realistic (the bucket glides), Mixed and Arcade (it jumps between lanes).")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not Debian's own package, but packed the way Debian packs: the upstream
# version of CMakeLists.txt, package revision 1 (drizzlet_1.1-1_amd64.deb),
# with the changelog of that revision.
set(CPACK_DEBIAN_PACKAGE_RELEASE ${DRIZZLET_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# dpkg-shlibdeps names the packages of the libraries the game links: Debian's
# SFML 2.5 runtime (libsfml-graphics2.5, -audio2.5, -window2.5, -system2.5)
# and the C and C++ runtimes. The launcher is a POSIX shell script that needs
# only coreutils; both are essential.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Files and directories as Debian wants them, whatever the builder's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackProject.cmake)
include(CPack)
