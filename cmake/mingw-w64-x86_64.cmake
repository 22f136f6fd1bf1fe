# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model, which gives C++ its std::thread and std::mutex):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH=<where the Windows builds of SFML and OpenAL Soft are>
# scripts/release-windows does all of it. Programs are linked statically
# (libgcc, libstdc++, winpthread), so they need no MinGW DLL beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DRIZZLET_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DRIZZLET_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DRIZZLET_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DRIZZLET_MINGW_TRIPLE}-windres)

# Libraries, headers and CMake packages come from the MinGW tree and from the
# prefixes given in CMAKE_PREFIX_PATH, never from the Linux system; programs
# (the build tools) from the Linux system.
set(CMAKE_FIND_ROOT_PATH /usr/${DRIZZLET_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Windows programs built here run under Wine (ctest, gtest_discover_tests).
find_program(DRIZZLET_WINE wine)
if(DRIZZLET_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DRIZZLET_WINE})
endif()
