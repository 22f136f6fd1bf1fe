#pragma once

#include "system/WaitClock.hpp"

#include <cstdint>

// The player's folder, locked against every other copy of the game for as
// long as one of these lives: a copy reads, changes and writes a file of the
// player's under it, so two copies saving at once both count. The lock is
// data/.lock in the player's folder, which is no file of results, and is held
// only for the change. Another copy holding it is waited for, for at most
// waitSeconds; one made while another lives in this copy holds what the
// first holds.
class FolderLock
{
public:
    static constexpr const char* path = "data/.lock";
    static constexpr double waitSeconds = 2.0;
    static constexpr double tryEverySeconds = 0.02;

    FolderLock();
    explicit FolderLock(WaitClock& clock);
    virtual ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when another copy held the folder all the while: nothing may be
    // written then. True also where no lock file can be made (no data/, a
    // read-only one): no other copy can lock there either, and the save
    // itself finds out whether the folder takes it.
    bool held() const { return holding; }

private:
    bool holding = true;
};
