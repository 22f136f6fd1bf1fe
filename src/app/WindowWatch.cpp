/*
 * Tracks whether the window can be seen and whether it has to be drawn whole again, with one body
 * for X11 and one for Windows. On X11, poll() drains the events queued on its own connection into
 * shown and covered; on Windows it compares the current state with the last. Either way exposed
 * stays set until takeExposed() collects it, so several exposures between two collections count as
 * one.
 */
#include "app/WindowWatch.hpp"

#include "system/WindowsApi.hpp"

#ifndef _WIN32
#include <X11/Xlib.h>
#endif

#ifndef _WIN32

namespace {

Display* watching = nullptr;
XErrorHandler before = nullptr;

// A window gone between two looks is no reason to end the game: errors on
// the watch's own connection are let go, the rest are handled as before.
int forgiving(Display* display, XErrorEvent* error)
{
    // Asking about a destroyed window raises an X error, and Xlib's default handler would end the
    // process.
    if (display == watching)
        return 0;
    return before ? before(display, error) : 0;
}

bool viewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    // IsViewable needs every ancestor mapped too, so a window inside an unmapped frame counts as
    // not shown.
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

} // namespace

WindowWatch::WindowWatch() = default;

WindowWatch::~WindowWatch()
{
    if (display) {
        // Cleared before closing, so that the handler doesn't go on matching a freed connection.
        if (watching == display)
            watching = nullptr;
        XCloseDisplay(static_cast<Display*>(display));
    }
}

bool WindowWatch::poll(const sf::Window& window)
{
    const Window handle = window.getSystemHandle();
    if (handle == 0)
        return false;
    if (!display) {
        display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        watching = static_cast<Display*>(display);
        before = XSetErrorHandler(forgiving);
    }
    Display* connection = static_cast<Display*>(display);
    const bool wasSeen = seen();
    bool uncovered = false;
    if (handle != watched) {
        watched = handle;
        // Events are selected before the state is asked, so a change in between is queued rather
        // than lost. The mask belongs to this connection alone and leaves SFML's own selection as
        // it is.
        XSelectInput(connection, handle, StructureNotifyMask | VisibilityChangeMask | ExposureMask);
        shown = viewable(connection, handle);
        covered = false;
    }
    while (XPending(connection) > 0) {
        XEvent event;
        XNextEvent(connection, &event);
        // Events still queued for an earlier window must not change the state of the new one.
        if (event.xany.window != watched)
            continue;
        switch (event.type) {
        case MapNotify:
        case UnmapNotify:
        case ReparentNotify:
            // A minimised window is unmapped; one whose frame is may only be unviewable.
            shown = viewable(connection, watched);
            uncovered = uncovered || shown;
            break;
        case VisibilityNotify:
            // The old covered is read before it is overwritten: going from fully to partly
            // obscured counts as uncovered, from partly to unobscured doesn't.
            uncovered = uncovered || (covered && event.xvisibility.state != VisibilityFullyObscured);
            covered = event.xvisibility.state == VisibilityFullyObscured;
            break;
        case Expose:
            uncovered = true;
            break;
        default:
            break;
        }
    }
    exposed = exposed || uncovered;
    // Hidden and shown again within one call leaves seen() equal to wasSeen; uncovered still
    // reports it.
    return uncovered || seen() != wasSeen;
}

#else

WindowWatch::WindowWatch() = default;

WindowWatch::~WindowWatch() = default;

bool WindowWatch::poll(const sf::Window& window)
{
    const HWND handle = window.getSystemHandle();
    if (!handle)
        return false;
    const bool now = IsWindowVisible(handle) && !IsIconic(handle);
    if (now == shown)
        return false;
    shown = now;
    // Windows repaints what was covered by itself; a window restored is drawn anew.
    exposed = exposed || shown;
    return true;
}

#endif

bool WindowWatch::takeExposed()
{
    const bool was = exposed;
    exposed = false;
    return was;
}
