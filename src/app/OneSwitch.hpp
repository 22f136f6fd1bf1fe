#pragma once

#include <SFML/System/Clock.hpp>

// The menus walked with one switch: pressed and let go, the highlight moves
// on; held for holdSeconds, it chooses, once, and its release then does
// nothing more.
class OneSwitch
{
public:
    static constexpr float holdSeconds = 0.5f;

    enum class Act { None, Step, Choose };

    // The switch's edges as they come.
    Act press();
    Act release();
    // Time passes while it is held: Choose once it has been held holdSeconds.
    Act advance(float seconds);
    // The same, by the seconds a clock shows since it was last restarted; restarts it.
    Act advance(sf::Clock& clock);

    bool held() const { return down; }

    virtual ~OneSwitch();

private:
    bool down = false;
    bool chosen = false;
    float heldFor = 0.f;
};
