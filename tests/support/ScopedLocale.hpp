#pragma once

#include <locale>
#include <string>

// Switches the process locale, C and C++ alike, for a test and puts the one
// it found back when it goes, even when a failed assertion leaves early.
class ScopedLocale
{
public:
    ScopedLocale();
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // False, changing nothing, when the system has no such locale.
    bool set(const char* name);

private:
    std::string previousC;
    std::locale previousGlobal;
};
