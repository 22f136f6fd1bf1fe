# Writes the copyright file of the package in Debian's machine-readable format
# from the licence files themselves: our code and media under the zlib licence
# of LICENSE, the font under the SIL OFL 1.1 as data/Arial.ttf.LICENSE.txt
# (itself in that format) tells.
function(drizzlet_write_copyright output)
  set(license_file ${PROJECT_SOURCE_DIR}/LICENSE)
  set(font_file ${PROJECT_SOURCE_DIR}/data/Arial.ttf.LICENSE.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${license_file} ${font_file})

  # LICENSE: "Copyright (c) <year> <holders>", a blank line, the licence.
  file(READ ${license_file} license)
  if(NOT license MATCHES "^Copyright \\(c\\) ([^\n]+)\n\n(.+)$")
    message(FATAL_ERROR "${license_file} does not start with its copyright line")
  endif()
  set(holders "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" text)
  # A licence text in the format: every line indented, blank lines as " .".
  string(REGEX REPLACE "\n\n" "\n.\n" text "${text}")
  string(REGEX REPLACE "\n" "\n " text " ${text}")

  # The font's "Files: *" paragraph, for data/Arial.ttf.
  file(READ ${font_file} font)
  string(FIND "${font}" "\nFiles: *\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${font_file} has no \"Files: *\" paragraph")
  endif()
  math(EXPR start "${start} + 10")
  string(SUBSTRING "${font}" ${start} -1 font)
  string(FIND "${font}" "\n\n" end)
  string(SUBSTRING "${font}" 0 ${end} font)
  string(REGEX REPLACE "\n \\.$" "" font "${font}")
  string(REPLACE "License: SIL-OFL-1.1\n" "License: OFL-1.1\n" font "${font}")

  file(WRITE ${output}
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: Drizzlet\n"
    "\n"
    "Files: *\n"
    "Copyright: ${holders}\n"
    "License: Zlib\n"
    "\n"
    "Files: data/Arial.ttf\n"
    "Comment: Liberation Sans Regular, as Debian's fonts-liberation2 ships it.\n"
    "${font}\n"
    "\n"
    "License: Zlib\n"
    "${text}\n")
endfunction()
