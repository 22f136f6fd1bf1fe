#pragma once

// <windows.h> as the game includes it on Windows, and nothing elsewhere:
// without the parts it never uses, and without the min and max macros that
// would stand in for std::min and std::max.
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif
