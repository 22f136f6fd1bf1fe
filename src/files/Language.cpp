/*
 * Turns the language setting into the path of a compiled catalogue. The setting wins if it names
 * English or a translated language; otherwise the system's locale name is cut down to its language
 * part and checked against the list built into the program. The catalogue is then looked for in up
 * to three places. An empty path means that no catalogue is to be loaded, so the game's own
 * English text stands.
 */
#include "files/Language.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <climits>
#include <unistd.h>
#endif

// The build fills this in from po/LINGUAS (src/files/CMakeLists.txt).
#ifndef DRIZZLET_LANGUAGES
#define DRIZZLET_LANGUAGES ""
#endif

namespace {

// The language part of a locale name: "pl" of "pl_PL.UTF-8@euro", "pl-PL" and
// "pl:en" (LANGUAGE's list, of which the first counts), in lower case.
std::string languagePart(const std::string& name)
{
    // With no separator the search gives npos, and substr then takes the whole name.
    const std::string code = name.substr(0, name.find_first_of("_-.@:"));
    std::string lower;
    // Only ASCII letters are lowered, so the result doesn't depend on the C locale.
    for (const char c : code)
        lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return lower;
}

bool isTranslated(const std::string& language)
{
    const auto languages = Language::translated();
    return std::find(languages.begin(), languages.end(), language) != languages.end();
}

bool isFile(const std::string& path)
{
    return std::ifstream(path, std::ios::binary).is_open();
}

std::string catalogueIn(const std::string& folder, const std::string& language)
{
    return folder + "/" + language + "/LC_MESSAGES/drizzlet.mo";
}

} // namespace

std::vector<std::string> Language::translated()
{
    std::vector<std::string> languages;
    std::istringstream list(DRIZZLET_LANGUAGES);
    // Splits on whitespace; an empty list gives no languages.
    for (std::string language; list >> language;)
        languages.push_back(language);
    return languages;
}

const std::vector<std::string>& Language::settingChoices()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good.
    static const std::vector<std::string> choices = [] {
        std::vector<std::string> all{automatic, english};
        for (const std::string& language : translated())
            all.push_back(language);
        return all;
    }();
    return choices;
}

std::string Language::choose(const std::string& setting, const std::string& systemName)
{
    // The setting is compared as it stands, case included: "PL" is not "pl" and falls through to
    // the system's language.
    if (setting == english || isTranslated(setting))
        return setting;
    // With "pl" in the list, "pl_PL.UTF-8" gives "pl"; the locale "C" becomes "c", which is not
    // listed, and gives English.
    const std::string asked = languagePart(systemName);
    return isTranslated(asked) ? asked : english;
}

std::string Language::fromEnvironment(const Environment& environment)
{
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment(name);
        // A variable set to nothing counts as unset, and the next one is tried.
        if (value && *value)
            return value;
    }
    return "";
}

std::string Language::systemName()
{
#ifdef _WIN32
    // The language of the user's menus and dialogs, which is what a player
    // picks in the system's settings; the regional format may differ.
    char code[16] = {};
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (GetLocaleInfoA(locale, LOCALE_SISO639LANGNAME, code, sizeof code) > 0)
        return code;
    return "";
#else
    return fromEnvironment([](const char* name) { return std::getenv(name); });
#endif
}

std::string Language::findCatalogue(
    const std::string& language, const Environment& environment, const std::string& programFolder)
{
    if (language.empty() || language == english)
        return "";
    std::vector<std::string> places;
    // A folder named here without the catalogue doesn't end the search; the later places are still
    // tried.
    if (const char* installed = environment("DRIZZLET_LOCALEDIR"); installed && *installed)
        places.push_back(catalogueIn(installed, language));
    if (!programFolder.empty())
        places.push_back(catalogueIn(programFolder + "/locale", language));
    // Relative, so it depends on the working directory at the time of the call.
    places.push_back(catalogueIn("locale", language));
    for (const std::string& place : places)
        if (isFile(place))
            return place;
    return "";
}

std::string Language::cataloguePath(const std::string& setting)
{
    return findCatalogue(
        choose(setting, systemName()), [](const char* name) { return std::getenv(name); }, programFolder());
}

std::string Language::programFolder()
{
    std::string path;
#ifdef _WIN32
    char buffer[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    // A length equal to MAX_PATH means the path was cut short; it is dropped rather than used in
    // part.
    if (length > 0 && length < MAX_PATH)
        path.assign(buffer, length);
#else
    char buffer[PATH_MAX + 1] = {};
    // readlink writes no closing zero, so the text is taken by the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, PATH_MAX);
    if (length > 0)
        path.assign(buffer, static_cast<std::size_t>(length));
#endif
    // Both kinds of slash are accepted: "/opt/game/drizzlet" gives "/opt/game". An unknown path
    // has none and gives "", which makes findCatalogue skip this place.
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "" : path.substr(0, slash);
}
