#include "system/LastSave.hpp"

#include "system/WholeFile.hpp"

#include <utility>

namespace {

std::function<void()>& storeGame()
{
    static std::function<void()> store;
    return store;
}

} // namespace

LastSave::GameInProgress::GameInProgress(std::function<void()> store)
{
    storeGame() = std::move(store);
}

LastSave::GameInProgress::~GameInProgress()
{
    storeGame() = nullptr;
}

bool LastSave::storeEverything()
{
    // Taken first: a store that ends the program again finds no game to store.
    const std::function<void()> store = std::exchange(storeGame(), nullptr);
    if (store)
        store();
    return WholeFile::retryUnsaved();
}
