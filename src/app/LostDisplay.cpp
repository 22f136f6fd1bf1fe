#include "app/LostDisplay.hpp"

#include "files/Catalogue.hpp"
#include "files/Error_log.hpp"
#include "system/LastSave.hpp"

#include <cstdlib>
#include <iostream>

#if !defined(_WIN32)
#include <X11/Xlib.h>
#endif

LostDisplay::~LostDisplay() = default;

const char* LostDisplay::message()
{
    return _("the connection to the display was lost; the game in progress is stored");
}

void LostDisplay::end()
{
    LastSave::storeEverything();
    std::cerr << "drizzlet: " << message() << std::endl;
    Error_log::note(message());
    // Nothing else may run: whatever would clean up still talks to the
    // display that is gone.
    std::_Exit(1);
}

#if defined(_WIN32)

void LostDisplay::watch() {}

#else

namespace {

int onLostConnection(Display*)
{
    LostDisplay::end();
}

} // namespace

void LostDisplay::watch()
{
    XSetIOErrorHandler(onLostConnection);
}

#endif
