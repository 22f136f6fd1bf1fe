#include "app/Game.hpp"

#include <clocale>
#include <iostream>

int main()
{
    std::setlocale(LC_ALL, "polish");
    Game game;
    // Without its font the menu can't be shown: say so and fail.
    if (game.state == ScreenState::Exit) {
        std::cerr << "drizzlet: cannot load data/Arial.ttf; nothing to show without it\n";
        return 1;
    }
    game.run();
    return 0;
}
