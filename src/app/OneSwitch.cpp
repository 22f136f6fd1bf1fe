/*
 * Turns a switch's edges and the passing time into acts; only advance() can answer Choose, so it
 * must be called while the switch is held.
 */
#include "app/OneSwitch.hpp"

OneSwitch::~OneSwitch() = default;

OneSwitch::Act OneSwitch::press()
{
    // A key held down repeats its press: the hold goes on.
    if (down)
        return Act::None;
    down = true;
    chosen = false;
    heldFor = 0.f;
    return Act::None;
}

OneSwitch::Act OneSwitch::release()
{
    if (!down)
        return Act::None;
    down = false;
    return chosen ? Act::None : Act::Step;
}

OneSwitch::Act OneSwitch::advance(float seconds)
{
    if (!down || chosen)
        return Act::None;
    heldFor += seconds;
    if (heldFor < holdSeconds)
        return Act::None;
    chosen = true;
    return Act::Choose;
}

OneSwitch::Act OneSwitch::advance(sf::Clock& clock)
{
    // Restarting even while the switch is up keeps idle time out of the next hold.
    return advance(clock.restart().asSeconds());
}
