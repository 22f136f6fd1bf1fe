/*
 * Compares what the page on show has to say with what was said last and passes only the changes to
 * Speech. follow keeps the page and its lit text between calls, so a steady screen is spoken once;
 * setOn forgets both when it opens the speech.
 */
#include "app/SpokenMenus.hpp"

#include "app/Page.hpp"
#include "files/Catalogue.hpp"
#include "gameplay/Wording.hpp"

#include <iostream>

void SpokenMenus::setOn(bool on, const std::string& language)
{
    if (!on) {
        speech.close();
        return;
    }
    if (speech.isOpen()) {
        setLanguage(language);
        return;
    }
    // Whatever is on show is said afresh once the speech is there.
    shownPage = nullptr;
    lastLit.clear();
    // noted keeps the reason to one line, however often the setting is switched on.
    if (!speech.open(language) && !noted) {
        noted = true;
        std::cerr << note() << std::endl;
    }
}

void SpokenMenus::setLanguage(const std::string& language)
{
    speech.setLanguage(language);
}

void SpokenMenus::follow(const Page* page)
{
    if (!on())
        return;
    const std::string lit = page ? page->spokenLit() : "";
    if (page != shownPage) {
        shownPage = page;
        lastLit = lit;
        std::string said = page ? page->spokenLines() : "";
        // Lines "Menu" and lit item "Play" go out as "Menu. Play" in one call, since a second say
        // would cut off the first.
        if (!lit.empty())
            said += (said.empty() ? "" : ". ") + lit;
        if (!said.empty())
            say(said);
        return;
    }
    // An item going dark is remembered without a word, so lighting it again speaks.
    if (lit != lastLit) {
        lastLit = lit;
        if (!lit.empty())
            say(lit);
    }
}

void SpokenMenus::say(const std::string& text)
{
    speech.say(text);
}

void SpokenMenus::pump()
{
    speech.pump();
}

std::string SpokenMenus::note() const
{
    switch (speech.problem()) {
    case Speech::Problem::NoAddress:
        return _("drizzlet: no speech-dispatcher socket is known (SPEECHD_ADDRESS, XDG_RUNTIME_DIR); the menus are "
                 "not spoken");
    case Speech::Problem::NoListener:
        return Wording::fill(_("drizzlet: no speech-dispatcher at %s; the menus are not spoken"), {speech.address()});
    case Speech::Problem::ListenerGone:
        return _("drizzlet: speech-dispatcher stopped listening; the menus are no longer spoken");
    case Speech::Problem::NoVoice:
        return _("drizzlet: this system has no speech (SAPI); the menus are not spoken");
    case Speech::Problem::None:
        break;
    }
    return "";
}
