#include "app/CreditsSheet.hpp"

#include "app/ScreenState.hpp"
#include "files/Catalogue.hpp"
#include "gameplay/Wording.hpp"

#include <SFML/Config.hpp>

CreditsSheet::CreditsSheet(const sf::Font& font) : Sheet(ScreenState::Credits), font(font)
{
    credits.setFont(font);
    credits.setCharacterSize(20);
    credits.setPosition(120.f, 100.f);
    credits.setFillColor(sf::Color::White);
    credits.setString(Wording::fromUtf8(text()));
}

void CreditsSheet::enter()
{
    setUpBackLine(font);
}

std::string CreditsSheet::text()
{
#if defined(__clang__)
    const std::string compiler = "Clang " + std::to_string(__clang_major__) + "." + std::to_string(__clang_minor__)
                                 + "." + std::to_string(__clang_patchlevel__);
#elif defined(__GNUC__)
    // As the compiler's --version names itself: "12.2.0" here, "12-posix" for
    // MinGW-w64, whose patch level reads 0 whatever its release.
    const std::string compiler = std::string("GCC ") + __VERSION__;
#else
    const std::string compiler = _("a C++17 compiler");
#endif
    const std::string sfml = "SFML " + std::to_string(SFML_VERSION_MAJOR) + "." + std::to_string(SFML_VERSION_MINOR)
                             + "." + std::to_string(SFML_VERSION_PATCH);
    // The tools go by their own names and versions in every language.
    return std::string(_("Drizzlet team")) + "\n" + _("no web page yet") + "\n" + _("Tools:") + "\n" + compiler + "\n"
           + sfml + "\n";
}

void CreditsSheet::listContent(PieceList& pieces, float) const
{
    pieces.add(credits);
}

std::string CreditsSheet::spokenLines() const
{
    return wordsOf(credits);
}
