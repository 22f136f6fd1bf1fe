#include "app/OneSwitch.hpp"

#include <gtest/gtest.h>

#include <vector>

using Act = OneSwitch::Act;

// Pressed and let go it steps; held half a second it chooses, once, and its
// release then does nothing; the seconds of a hold add up frame by frame.
TEST(OneSwitch, AShortPressStepsAndAHoldChoosesOnce)
{
    struct Case {
        const char* name;
        std::vector<float> held; // the frames' seconds while it is held
        Act during;              // what the hold did, the last act that was not None
        Act onRelease;
    };
    const Case cases[] = {
        {"a tap", {}, Act::None, Act::Step},
        {"short of half a second", {0.2f, 0.2f, 0.09f}, Act::None, Act::Step},
        {"half a second in frames", {0.2f, 0.2f, 0.1f}, Act::Choose, Act::None},
        {"held on and on", {0.3f, 0.3f, 0.3f, 0.3f}, Act::Choose, Act::None},
    };
    for (const Case& c : cases) {
        OneSwitch button;
        EXPECT_EQ(button.press(), Act::None) << c.name;
        EXPECT_TRUE(button.held());
        Act during = Act::None;
        int choices = 0;
        for (const float seconds : c.held) {
            const Act act = button.advance(seconds);
            if (act != Act::None)
                during = act;
            choices += act == Act::Choose;
        }
        EXPECT_EQ(during, c.during) << c.name;
        EXPECT_LE(choices, 1) << c.name;
        EXPECT_EQ(button.press(), Act::None) << c.name << ": a key's repeat is the same hold";
        EXPECT_EQ(button.release(), c.onRelease) << c.name;
        EXPECT_FALSE(button.held());
        EXPECT_EQ(button.release(), Act::None) << c.name << ": let go twice";
        EXPECT_EQ(button.advance(1.f), Act::None) << c.name << ": time alone does nothing";
    }
}
