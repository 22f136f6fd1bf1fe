#pragma once

#include <cstddef>
#include <map>
#include <string>

// The texts of one language, read from a compiled gettext catalogue (a .mo
// file, as msgfmt makes it from po/<language>.po). The game reads it itself
// on every system alike, so it needs neither libintl nor an installed locale.
// A text the catalogue lacks stays as written in the code: English is the
// code's own text, with no catalogue at all.
class Catalogue
{
public:
    // Reads the catalogue's bytes, in either byte order. A file that is not a
    // whole, sound catalogue is refused whole (false, and the catalogue is left
    // empty): half a language is worse than English.
    bool parse(const std::string& bytes);
    // The same from a file; false when it is missing or refused.
    bool read(const std::string& path);

    // The translation of `text`, or `text` itself (the very pointer) when the
    // catalogue has none. The translation lives as long as the catalogue.
    const char* translate(const char* text) const;

    // Original text to translation, the header and untranslated texts left out.
    const std::map<std::string, std::string>& entries() const { return translations; }

    // The catalogue every _() looks in: main installs the player's language
    // once, before anything shows a text; until then every text is English.
    static void install(Catalogue catalogue);
    static const Catalogue& installed();

private:
    std::map<std::string, std::string> translations;
};

// The text in the player's language, UTF-8 encoded: gettext's usual name, which
// xgettext looks for (scripts/update-po). Only a literal can be extracted, so
// write _("Play"), never _(variable) of a text not marked elsewhere.
const char* _(const char* text);

// Marks a literal for xgettext where it can't be translated at once, as in a
// table built before the catalogue is installed; it is translated with _()
// where it is shown.
#define N_(text) text
