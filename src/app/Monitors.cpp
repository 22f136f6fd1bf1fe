#include "app/Monitors.hpp"

#include "files/Catalogue.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#endif

std::string Monitors::noDisplay()
{
    return _("drizzlet: no display to open the window on (is DISPLAY set?); "
             "without a desktop it runs under Xvfb: xvfb-run drizzlet\n");
}

#ifdef _WIN32

namespace {

struct Found {
    bool workAreas;
    std::vector<sf::IntRect> monitors;
};

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    Found& found = *reinterpret_cast<Found*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info))
        return TRUE;
    const RECT& area = found.workAreas ? info.rcWork : info.rcMonitor;
    const sf::IntRect rect(area.left, area.top, area.right - area.left, area.bottom - area.top);
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        found.monitors.insert(found.monitors.begin(), rect);
    else
        found.monitors.push_back(rect);
    return TRUE;
}

} // namespace

std::vector<sf::IntRect> Monitors::list(bool workAreas)
{
    Found found{workAreas, {}};
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&found));
    return found.monitors;
}

void Monitors::coverMonitor(sf::WindowHandle)
{
    // Windows shows a bare window that covers a monitor as its full screen.
}

#else

std::vector<sf::IntRect> Monitors::list(bool)
{
    std::vector<sf::IntRect> found;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return found;
    // RandR's monitor list came with version 1.5; an older server leaves the
    // caller to the desktop mode.
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (XRRQueryExtension(display, &eventBase, &errorBase) && XRRQueryVersion(display, &major, &minor)
        && (major > 1 || (major == 1 && minor >= 5))) {
        int count = 0;
        XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
        for (int i = 0; monitors != nullptr && i < count; ++i) {
            const sf::IntRect rect(monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height);
            if (rect.width <= 0 || rect.height <= 0)
                continue;
            if (monitors[i].primary)
                found.insert(found.begin(), rect);
            else
                found.push_back(rect);
        }
        if (monitors != nullptr)
            XRRFreeMonitors(monitors);
    }
    XCloseDisplay(display);
    return found;
}

void Monitors::coverMonitor(sf::WindowHandle window)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    // The window manager's way (EWMH) to a full screen: a request to add the
    // fullscreen state, sent to the root window. Without a window manager
    // nobody answers and the bare window already covers the monitor.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // add
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[3] = 1; // from a normal application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

#endif

bool Monitors::displayReachable()
{
#ifdef _WIN32
    return true;
#else
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
#endif
}
