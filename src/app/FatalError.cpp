/*
 * Shows a start-up failure in a Windows message box when the error stream leads nowhere, and does
 * nothing on other systems.
 */
#include "app/FatalError.hpp"

#if defined(_WIN32)

#include "system/WindowsApi.hpp"

#include <algorithm>

void FatalError::tell(const std::string& message)
{
    const HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    if (errors != nullptr && errors != INVALID_HANDLE_VALUE && GetFileType(errors) != FILE_TYPE_UNKNOWN)
        return;
    // The message is UTF-8; the box takes UTF-16.
    const int length = MultiByteToWideChar(CP_UTF8, 0, message.c_str(), -1, nullptr, 0);
    // The length counts the ending zero; a failed conversion gives 0, and max still leaves one
    // zero character.
    std::wstring text(static_cast<std::size_t>(std::max(length, 1)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, message.c_str(), -1, text.data(), length);
    MessageBoxW(nullptr, text.c_str(), L"Drizzlet", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

#else

void FatalError::tell(const std::string&) {}

#endif
