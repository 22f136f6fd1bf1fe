#pragma once

// The time a save or the folder's lock reads while it waits for a file
// another program holds, and the waiting itself; tests pass one whose time
// passes only when it waits.
class WaitClock
{
public:
    virtual double seconds() = 0;
    virtual void wait(double seconds) = 0;
    virtual ~WaitClock();

    // The clock of the wall, for saves that really wait.
    static WaitClock& steady();
};
