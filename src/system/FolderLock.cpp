/*
 * Shares one file lock among the FolderLocks alive in this process: the first tries for it, later
 * ones copy its answer, and the last to go releases it.
 */
#include "system/FolderLock.hpp"

#include "system/Platform.hpp"

namespace {

// The lock of this copy: how many FolderLocks live, and what the first got.
struct Held {
    int depth = 0;
    bool holding = false;
    bool locked = false;
    std::intptr_t handle = 0;
};

Held& thisCopy()
{
    static Held lock;
    return lock;
}

} // namespace

FolderLock::FolderLock() : FolderLock(WaitClock::steady()) {}

FolderLock::FolderLock(WaitClock& clock)
{
    Held& lock = thisCopy();
    // Counted even when the lock is not won, since the destructor always counts down.
    if (lock.depth++ > 0) {
        holding = lock.holding;
        return;
    }
    const std::string where = Platform::playerPath(path);
    const double start = clock.seconds();
    for (;;) {
        const Platform::Lock tried = Platform::tryLockFile(where, lock.handle);
        // A failed try also ends the wait and counts as holding, but leaves `locked` false, so the
        // destructor has nothing to unlock.
        if (tried != Platform::Lock::Busy) {
            lock.locked = tried == Platform::Lock::Taken;
            holding = true;
            break;
        }
        if (clock.seconds() - start >= waitSeconds) {
            holding = false;
            break;
        }
        clock.wait(tryEverySeconds);
    }
    lock.holding = holding;
}

FolderLock::~FolderLock()
{
    Held& lock = thisCopy();
    if (--lock.depth > 0 || !lock.locked)
        return;
    Platform::unlockFile(lock.handle);
    lock.locked = false;
}
