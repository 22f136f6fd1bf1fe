# SFML for the Windows build: its static libraries, with OpenAL Soft's DLL.
# SFML 2.5's package looks for OpenAL under names that OpenAL Soft's MinGW
# build doesn't have, and links OpenGL as "OpenGL32" where MinGW's import
# library is libopengl32.a; both are given here. With -static an import
# library is only found by its full path, which find_library gives.
set(SFML_STATIC_LIBRARIES TRUE)
find_library(OpenAL_LIB NAMES OpenAL32 REQUIRED)
find_package(SFML 2.5 COMPONENTS graphics window system audio REQUIRED)
set_property(TARGET OpenGL PROPERTY INTERFACE_LINK_LIBRARIES opengl32)
