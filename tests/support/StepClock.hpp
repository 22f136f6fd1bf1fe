#pragma once

#include "system/WaitClock.hpp"

#include <functional>

// A clock for the saves and the folder's lock whose time passes only when
// they wait; something may happen at each wait.
class StepClock : public WaitClock
{
public:
    explicit StepClock(double start = 1000.0) : now(start) {}

    double seconds() override { return now; }
    void wait(double seconds) override
    {
        now += seconds;
        ++waits;
        if (onWait)
            onWait(waits);
    }

    double now;
    int waits = 0;
    std::function<void(int)> onWait;
};
