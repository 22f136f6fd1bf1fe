# Fails unless docs/developing.md names, in backticks, every folder under src/
# (as `src/<folder>/`), every header's own name and every class, struct, union,
# enum class and namespace a header under src/ declares at its top level, so
# that the map of the code stays true. A forward declaration ("class Foo;")
# names a class declared elsewhere and is passed over.
#   cmake -DSOURCE=<checkout> -P tests/DevelopingMap.cmake
if(NOT SOURCE)
  message(FATAL_ERROR "give the checkout as -DSOURCE=<folder>")
endif()
set(map_file ${SOURCE}/docs/developing.md)
if(NOT EXISTS ${map_file})
  message(FATAL_ERROR "no ${map_file}")
endif()
file(READ ${map_file} map)

set(missing "")
set(named 0)
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE}/src ${SOURCE}/src/*)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY ${SOURCE}/src/${folder})
    math(EXPR named "${named} + 1")
    string(FIND "${map}" "`src/${folder}/`" at)
    if(at EQUAL -1)
      list(APPEND missing "the folder `src/${folder}/`")
    endif()
  endif()
endforeach()

file(GLOB_RECURSE headers RELATIVE ${SOURCE}/src ${SOURCE}/src/*.hpp)
if(NOT headers)
  message(FATAL_ERROR "no header under ${SOURCE}/src")
endif()
foreach(header IN LISTS headers)
  get_filename_component(stem ${header} NAME_WE)
  set(names ${stem})
  # A name followed by anything but a semicolon or more of the name: a
  # definition, not a forward declaration.
  file(STRINGS ${SOURCE}/src/${header} declarations
    REGEX "^(class|struct|union|namespace|enum class|enum struct) [A-Za-z_][A-Za-z0-9_]*([^;A-Za-z0-9_]|$)")
  foreach(declaration IN LISTS declarations)
    string(REGEX MATCH "^(class|struct|union|namespace|enum class|enum struct) ([A-Za-z_][A-Za-z0-9_]*)" _ "${declaration}")
    if(CMAKE_MATCH_2)
      list(APPEND names ${CMAKE_MATCH_2})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  foreach(name IN LISTS names)
    math(EXPR named "${named} + 1")
    string(FIND "${map}" "`${name}`" at)
    if(at EQUAL -1)
      list(APPEND missing "`${name}` (src/${header})")
    endif()
  endforeach()
endforeach()

if(missing)
  list(JOIN missing "\n  " lines)
  message(FATAL_ERROR "docs/developing.md does not name:\n  ${lines}\n"
    "Give each a line in its layer's list there.")
endif()
message(STATUS "docs/developing.md names all ${named} folders, headers and classes under src/")
