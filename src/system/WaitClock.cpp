/*
 * Supplies the real clock: steady time, sleeps of the calling thread, and one shared instance
 * built at the first call.
 */
#include "system/WaitClock.hpp"

#include <chrono>
#include <thread>

WaitClock::~WaitClock() = default;

namespace {

class SteadyClock : public WaitClock
{
public:
    double seconds() override
    {
        // The starting point is arbitrary, so just differences between readings mean anything.
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void wait(double seconds) override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
};

} // namespace

WaitClock& WaitClock::steady()
{
    static SteadyClock clock;
    return clock;
}
