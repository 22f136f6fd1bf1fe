# The game in five layers, each a library that links only the layers below it:
#   drizzlet_system <- drizzlet_files <- drizzlet_gameplay <- drizzlet_backdrop <- drizzlet_app
# Includes are written from src/ ("files/Tuning.hpp"), but src/ itself would
# let a layer reach the ones above it. So each layer compiles against an
# include root that holds its own folder alone (a link made in the build
# tree); the roots of the layers below come with the libraries it links. An
# include that reaches upward finds no file, and the build stops there. Each
# header is also compiled on its own in its layer, so one that no source of
# the layer includes is held to the same rule; and before a layer is built,
# cmake/LayerIncludes.cmake refuses a quoted include not written from src/
# ("../app/Game.hpp") or naming a layer above.
#
#   drizzlet_layer(LAYER SOURCE...)
# makes the library drizzlet_LAYER of the sources, whose folder is src/LAYER.
include_guard(GLOBAL)

function(drizzlet_layer layer)
  get_filename_component(folder ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src/${layer} ABSOLUTE)
  set(root ${CMAKE_CURRENT_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${folder} ${root}/${layer} SYMBOLIC)
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.hpp)
  set(header_checks)
  foreach(header ${headers})
    set(check ${CMAKE_CURRENT_BINARY_DIR}/layers/${layer}-headers/${header}.cpp)
    file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${layer}/${header}\"\n")
    list(APPEND header_checks ${check})
  endforeach()
  add_library(drizzlet_${layer} STATIC ${ARGN} ${header_checks})
  target_include_directories(drizzlet_${layer} PUBLIC ${root})
  target_link_libraries(drizzlet_${layer} PRIVATE drizzlet_warnings)

  # The layers from the bottom up: this one's includes name it or those below.
  set(layers system files gameplay backdrop app)
  list(FIND layers ${layer} at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${layer} is none of the layers ${layers}")
  endif()
  math(EXPR count "${at} + 1")
  list(SUBLIST layers 0 ${count} allowed)
  file(GLOB files CONFIGURE_DEPENDS ${folder}/*.hpp ${folder}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layers/${layer}-includes.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} "-DALLOWED=${allowed}" -DSTAMP=${stamp}
      -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/LayerIncludes.cmake
    DEPENDS ${files} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/LayerIncludes.cmake
    COMMENT "Checking the includes of src/${layer}/"
    VERBATIM)
  add_custom_target(drizzlet_${layer}_includes DEPENDS ${stamp})
  add_dependencies(drizzlet_${layer} drizzlet_${layer}_includes)
endfunction()
