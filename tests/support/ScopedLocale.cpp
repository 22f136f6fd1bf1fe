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
        std::setlocale(LC_ALL, previousC.c_str());
        return false;
    }
    return true;
}
