/*
 * Checks how the program picks its language and finds the translation for it. Tables of cases go
 * through Language one stage at a time: environment variables give the system's name, that name
 * and the setting give a language code, and the code gives a catalogue's path. The environment is
 * passed in as a function, so the cases leave the real one alone.
 */
#include "files/Language.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

namespace {

// Answers like getenv: null for an absent variable, "" for one set to nothing. The map is captured
// by value because callers pass temporaries, and the pointers handed out last as long as the
// returned function.
Language::Environment environment(const std::map<std::string, std::string>& variables)
{
    return [variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

TEST(Language, polishIsTranslated)
{
    const auto languages = Language::translated();
    EXPECT_NE(std::find(languages.begin(), languages.end(), "pl"), languages.end());
    EXPECT_EQ(std::find(languages.begin(), languages.end(), "en"), languages.end());
}

TEST(Language, theSettingAndTheSystemsNameChooseIt)
{
    // Case is ignored and the language part must match whole: "PL_pl.utf8" is pl, "plt" is not. In
    // a list the first entry decides, so "en:pl" gives en. An unknown setting counts as auto: "de"
    // on a Polish system still gives pl.
    const struct {
        const char* setting;
        const char* system;
        const char* language;
    } cases[] = {
        {"auto", "pl_PL.UTF-8", "pl"},
        {"auto", "pl_PL", "pl"},
        {"auto", "pl", "pl"},
        {"auto", "pl-PL", "pl"},
        {"auto", "PL_pl.utf8", "pl"},
        {"auto", "pl_PL.ISO-8859-2@euro", "pl"},
        {"auto", "pl:en", "pl"},
        {"auto", "en_GB.UTF-8", "en"},
        {"auto", "de_DE.UTF-8", "en"},
        {"auto", "en:pl", "en"},
        {"auto", "C", "en"},
        {"auto", "C.UTF-8", "en"},
        {"auto", "POSIX", "en"},
        {"auto", "", "en"},
        {"auto", "plt", "en"},
        {"en", "pl_PL.UTF-8", "en"},
        {"pl", "C", "pl"},
        {"pl", "", "pl"},
        {"", "pl_PL.UTF-8", "pl"},
        {"polski", "de_DE", "en"},
        {"de", "pl_PL.UTF-8", "pl"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Language::choose(c.setting, c.system), c.language)
            << "setting '" << c.setting << "', system '" << c.system << "'";
}

TEST(Language, theFirstVariableSetAndNotEmptyNamesTheSystemsLanguage)
{
    // The order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG. LANGUAGE wins even over LC_ALL=C, and an
    // empty variable is passed over as if it were not set.
    const struct {
        std::map<std::string, std::string> variables;
        const char* name;
    } cases[] = {
        {{}, ""},
        {{{"LANG", "pl_PL.UTF-8"}}, "pl_PL.UTF-8"},
        {{{"LANG", "pl_PL.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "en_US.UTF-8"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "C"}, {"LC_ALL", "pl_PL"}}, "pl_PL"},
        {{{"LANG", "C"}, {"LC_ALL", "C"}, {"LANGUAGE", "pl:en"}}, "pl:en"},
        {{{"LANG", "pl_PL"}, {"LC_ALL", ""}, {"LANGUAGE", ""}}, "pl_PL"},
        {{{"LC_CTYPE", "pl_PL.UTF-8"}, {"LC_NUMERIC", "pl_PL.UTF-8"}}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Language::fromEnvironment(environment(c.variables)), c.name);
}

TEST(Language, theCatalogueIsFoundWhereTheLauncherTheProgramOrTheWorkingDirectorySays)
{
    const ScratchDir scratch(ScratchDir::Media::None);
    const std::string tail = "/pl/LC_MESSAGES/drizzlet.mo";
    for (const std::string folder : {"installed", "program/locale", "locale"}) {
        std::filesystem::create_directories(scratch.path() + "/" + folder + "/pl/LC_MESSAGES");
        scratch.write(folder + tail, "mo");
    }
    const std::string installed = scratch.path() + "/installed";
    const std::string program = scratch.path() + "/program";

    EXPECT_EQ(
        Language::findCatalogue("pl", environment({{"DRIZZLET_LOCALEDIR", installed}}), program), installed + tail);
    EXPECT_EQ(
        Language::findCatalogue("pl", environment({{"DRIZZLET_LOCALEDIR", ""}}), program), program + "/locale" + tail);
    // A named folder without the catalogue is no error: the search goes on to the program's folder
    // and ends at the relative "locale", which is found because the scratch folder is the working
    // directory.
    EXPECT_EQ(Language::findCatalogue(
                  "pl", environment({{"DRIZZLET_LOCALEDIR", scratch.path() + "/none"}}), scratch.path() + "/nothing"),
        "locale" + tail);
    EXPECT_EQ(Language::findCatalogue("pl", environment({}), ""), "locale" + tail);
    EXPECT_EQ(Language::findCatalogue("en", environment({{"DRIZZLET_LOCALEDIR", installed}}), program), "");
    EXPECT_EQ(Language::findCatalogue("de", environment({{"DRIZZLET_LOCALEDIR", installed}}), program), "");
}

TEST(Language, theProgramLiesInAFolder)
{
    const std::string folder = Language::programFolder();
    EXPECT_FALSE(folder.empty());
    // findCatalogue appends "/locale" to this folder, so a slash at the end would be doubled.
    EXPECT_NE(folder.back(), '/');
}

} // namespace
