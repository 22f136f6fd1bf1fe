/*
 * Drives SFML windows from a test through the X server. Close requests and keys are built as raw X
 * events and go out through send on a separate connection, so the window receives them in its
 * ordinary event queue; resize instead asks through SFML and reads that queue itself.
 */
#include "support/XEvents.hpp"

#include <X11/Xlib.h>

#include <stdexcept>

namespace {

// One connection of the test's own, beside the one SFML keeps.
Display* display()
{
    // Opened at the first use and shared by the later calls.
    static Display* connection = XOpenDisplay(nullptr);
    if (!connection)
        throw std::runtime_error("no X display");
    return connection;
}

void send(const sf::Window& window, XEvent& event, long mask)
{
    Display* x = display();
    XSendEvent(x, static_cast<::Window>(window.getSystemHandle()), False, mask, &event);
    // Flushes the request and waits until the server has handled it, so the event is on its way
    // before the caller polls.
    XSync(x, False);
}

} // namespace

namespace XEvents {

void requestClose(const sf::Window& window)
{
    Display* x = display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<::Window>(window.getSystemHandle());
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty mask the X server delivers the event to the client that created the window.
    send(window, event, NoEventMask);
}

void sendKey(const sf::Window& window, unsigned long keysym, bool pressed)
{
    Display* x = display();
    XEvent event{};
    event.xkey.type = pressed ? KeyPress : KeyRelease;
    event.xkey.display = x;
    event.xkey.window = static_cast<::Window>(window.getSystemHandle());
    event.xkey.root = DefaultRootWindow(x);
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(x, keysym);
    send(window, event, pressed ? KeyPressMask : KeyReleaseMask);
}

sf::Event resize(sf::Window& window, sf::Vector2u size)
{
    window.setSize(size);
    sf::Event event{};
    // Comparing sizes skips a Resized event left from an earlier change.
    while (window.waitEvent(event))
        if (event.type == sf::Event::Resized && sf::Vector2u(event.size.width, event.size.height) == size)
            break;
    return event;
}

} // namespace XEvents
