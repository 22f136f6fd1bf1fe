# The game in five layers, each a library that links only the layers below it:
#   drizzlet_system <- drizzlet_files <- drizzlet_gameplay <- drizzlet_backdrop <- drizzlet_app
# Includes are written from src/ ("files/Tuning.hpp"), but src/ itself would
# let a layer reach the ones above it. So each layer compiles against an
# include root that holds its own folder alone (a link made in the build
# tree); the roots of the layers below come with the libraries it links. An
# include that reaches upward finds no file, and the build stops there. Each
# header is also compiled on its own in its layer, so one that no source of
# the layer includes is held to the same rule.
#
#   drizzlet_layer(LAYER SOURCE...)
# makes the library drizzlet_LAYER of the sources, whose folder is src/LAYER.
include_guard(GLOBAL)

function(drizzlet_layer layer)
  set(folder ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src/${layer})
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
endfunction()
