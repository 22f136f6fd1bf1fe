#pragma once

#include <functional>

// What is saved when the program must end at once, without leaving the game
// in progress first (the display gone): that game, stored as if it had been
// left, and every file whose save failed earlier. The game in progress says
// how it is stored, for as long as it runs.
namespace LastSave {

// While one lives, `store` stores the game in progress.
class GameInProgress
{
public:
    explicit GameInProgress(std::function<void()> store);
    virtual ~GameInProgress();
    GameInProgress(const GameInProgress&) = delete;
    GameInProgress& operator=(const GameInProgress&) = delete;
};

// Stores the game in progress, if there is one, then tries every kept
// file once more. True when nothing is left unsaved.
bool storeEverything();

} // namespace LastSave
