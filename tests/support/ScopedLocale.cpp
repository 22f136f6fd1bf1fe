#include "support/ScopedLocale.hpp"

#include <clocale>
#include <stdexcept>

ScopedLocale::ScopedLocale() : previousC(std::setlocale(LC_ALL, nullptr)), previousGlobal() {}

ScopedLocale::~ScopedLocale()
{
    // The C++ global first: installing a named one sets the C locale as well.
    std::locale::global(previousGlobal);
    std::setlocale(LC_ALL, previousC.c_str());
}

bool ScopedLocale::set(const char* name)
{
    if (!std::setlocale(LC_ALL, name))
        return false;
    try {
        std::locale::global(std::locale(name));
    } catch (const std::runtime_error&) {
#if defined(_WIN32)
        // MinGW's C++ library knows no locale by name but "C"; the C locale,
        // the one the game itself sets, has switched.
        return true;
#else
        std::setlocale(LC_ALL, previousC.c_str());
        return false;
#endif
    }
    return true;
}

std::vector<const char*> ScopedLocale::decimalCommaLocales()
{
#if defined(_WIN32)
    return {"German_Germany.1252", "Polish_Poland.1250"};
#else
    return {"de_DE.UTF-8", "pl_PL.UTF-8"};
#endif
}
