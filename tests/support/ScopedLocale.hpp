#pragma once

#include <locale>
#include <string>
#include <vector>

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

    // Locales that write a half as "0,5", by the names this system gives them.
    static std::vector<const char*> decimalCommaLocales();

private:
    std::string previousC;
    std::locale previousGlobal;
};
