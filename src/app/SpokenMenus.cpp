#include "app/SpokenMenus.hpp"

#include "app/Page.hpp"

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
    if (!speech.open(language) && !noted) {
        noted = true;
        std::cerr << speech.note() << std::endl;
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
        if (!lit.empty())
            said += (said.empty() ? "" : ". ") + lit;
        if (!said.empty())
            say(said);
        return;
    }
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
