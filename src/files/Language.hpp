#pragma once

#include <functional>
#include <string>
#include <vector>

// Which language the game speaks, and where that language's catalogue lies.
// Languages go by their ISO 639 codes: "en" is the code's own text and needs
// no catalogue; every other is one po/<code>.po, listed in po/LINGUAS.
namespace Language {

// One variable of the environment: its value, or nullptr when it is unset.
using Environment = std::function<const char*(const char* name)>;

constexpr const char* english = "en";
// The setting that follows the system.
constexpr const char* automatic = "auto";

// The languages the game has a catalogue for, as po/LINGUAS lists them.
std::vector<std::string> translated();
// What the language setting takes, in order: "auto", "en", then every
// translated language.
const std::vector<std::string>& settingChoices();

// The language the `setting` asks for: "en" or a translated language
// itself; "auto" (and a setting the game doesn't know, which stands for
// the default) the one `systemName` names, English when it names none
// the game has. Only the name is read, never setlocale's answer: the game
// speaks Polish under LANG=pl_PL.UTF-8 even where that locale is not
// installed.
std::string choose(const std::string& setting, const std::string& systemName);

// The language a POSIX system asks for: the first of LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG that is set and not empty, as it stands
// ("pl_PL.UTF-8", "pl:en"); "" when none is.
std::string fromEnvironment(const Environment& environment);
// On Windows the user's interface language ("pl"), elsewhere
// fromEnvironment of the process's environment.
std::string systemName();

// The compiled catalogue of `language`, the first found of
//   $DRIZZLET_LOCALEDIR/<language>/LC_MESSAGES/drizzlet.mo  (set by the
//       launcher of the installed game and of the tarball),
//   <programFolder>/locale/<language>/LC_MESSAGES/drizzlet.mo  (the build
//       folder, the Windows folder),
//   locale/<language>/LC_MESSAGES/drizzlet.mo  (beside data/ in the
//       working directory);
// "" for English, or when there is none.
std::string findCatalogue(
    const std::string& language, const Environment& environment, const std::string& programFolder);

// What main loads: the catalogue of the language the setting asks for on
// this system, with the process's environment; "" for English.
std::string cataloguePath(const std::string& setting);

// The folder the running program lies in, "" when the system won't say.
std::string programFolder();

} // namespace Language
