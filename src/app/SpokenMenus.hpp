#pragma once

#include "system/Speech.hpp"

#include <string>

class Page;

// The menus read aloud for a player who can't see them (the setting
// `speech`): each page's title and lines as it opens, the item it lights as
// it is lit, the value of an option as it changes; and whatever else the
// program has to say (the mode chosen, the end of a game). Every text goes
// out through Speech, which never waits.
class SpokenMenus
{
public:
    // Turns the speaking on or off; on, in `language` (an ISO 639 code).
    // Without the system's speech it stays silent, and says why once a
    // session on the error stream.
    void setOn(bool on, const std::string& language);
    bool on() const { return speech.isOpen(); }
    void setLanguage(const std::string& language);

    // After every frame of the menus: what the page on show says, if it is
    // another page than before, or what it lights, if that changed.
    void follow(const Page* page);
    // Says `text` now, cutting off what was being said.
    void say(const std::string& text);
    // Hands on what is still waiting; never waits.
    void pump();
    // The line the error stream gets when there is no speech, in the
    // player's language; "" while there is.
    std::string note() const;

    Speech speech;

private:
    const Page* shownPage = nullptr;
    std::string lastLit;
    bool noted = false;
};
