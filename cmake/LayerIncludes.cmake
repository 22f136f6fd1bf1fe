# Fails unless every quoted include of a layer's files is written from src/
# and names its own layer or one below it ("files/Tuning.hpp" in gameplay/),
# so that no include reaches upward by a path of its own ("../app/Game.hpp").
#   cmake -DFOLDER=<src/layer> -DALLOWED=<layer;below...> -DSTAMP=<file> -P cmake/LayerIncludes.cmake
list(JOIN ALLOWED "|" allowed)
file(GLOB files ${FOLDER}/*.hpp ${FOLDER}/*.cpp)
set(wrong "")
foreach(file IN LISTS files)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"(${allowed})/[A-Za-z0-9_]+\\.hpp\"")
      list(APPEND wrong "${file}: ${line}")
    endif()
  endforeach()
endforeach()
if(wrong)
  list(JOIN wrong "\n  " lines)
  message(FATAL_ERROR "an include that is not written from src/ or reaches above its layer (${ALLOWED}):\n  ${lines}")
endif()
file(TOUCH ${STAMP})
