# The game's texts in other languages: po/<language>.po for every language in
# po/LINGUAS, compiled and checked by msgfmt into
#   <build>/locale/<language>/LC_MESSAGES/drizzlet.mo
# beside the game, where it finds them when run from the build folder (and
# the Windows zip takes them). scripts/update-po brings the .po files up to
# date with the texts marked in src/.
find_program(DRIZZLET_MSGFMT msgfmt)
if(NOT DRIZZLET_MSGFMT)
  message(FATAL_ERROR "msgfmt is missing: the game's catalogues need it (scripts/setup installs gettext)")
endif()

file(STRINGS ${PROJECT_SOURCE_DIR}/po/LINGUAS DRIZZLET_LANGUAGES REGEX "^[a-zA-Z_@]+$")
set(DRIZZLET_CATALOGUES)
foreach(language ${DRIZZLET_LANGUAGES})
  set(folder ${PROJECT_BINARY_DIR}/locale/${language}/LC_MESSAGES)
  add_custom_command(OUTPUT ${folder}/drizzlet.mo
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${DRIZZLET_MSGFMT} --check --output-file=${folder}/drizzlet.mo ${PROJECT_SOURCE_DIR}/po/${language}.po
    DEPENDS ${PROJECT_SOURCE_DIR}/po/${language}.po
    COMMENT "Compiling the ${language} catalogue"
    VERBATIM)
  list(APPEND DRIZZLET_CATALOGUES ${folder}/drizzlet.mo)
endforeach()
add_custom_target(drizzlet_catalogues ALL DEPENDS ${DRIZZLET_CATALOGUES})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/LINGUAS)
