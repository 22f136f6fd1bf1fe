#include "app/SessionMessages.hpp"

#include "system/LastSave.hpp"

#if defined(_WIN32)

#include "system/WindowsApi.hpp"

namespace {

// SFML's own handling of every message, the same for each of its windows.
WNDPROC sfmlMessages = nullptr;

LRESULT CALLBACK onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The program ends once this returns: what it holds is stored now.
    if (message == WM_ENDSESSION && wParam) {
        LastSave::storeEverything();
        return 0;
    }
    return CallWindowProcW(sfmlMessages, window, message, wParam, lParam);
}

} // namespace

void SessionMessages::follow(sf::WindowHandle window)
{
    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    if (current == nullptr || current == onMessage)
        return;
    sfmlMessages = current;
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(onMessage));
}

#else

void SessionMessages::follow(sf::WindowHandle) {}

#endif
