#include "gameplay/BoardOverlay.hpp"

#include <gtest/gtest.h>

TEST(BoardOverlaySaveProblem, NamesTheHomeFolderAsATilde)
{
    struct Case {
        const char* folder;
        const char* home;
        const char* shown;
    };
    const Case cases[] = {
        {"/home/ola/games/data", "/home/ola", "~/games/data"}, {"/home/ola", "/home/ola", "~"},
        {"/home/olaf/data", "/home/ola", "/home/olaf/data"}, // another folder that starts alike
        {"/srv/drizzlet/data", "/home/ola", "/srv/drizzlet/data"},
        {"C:\\Users\\Ola\\Drizzlet\\data", "C:\\Users\\Ola", "~\\Drizzlet\\data"},
        {"/data", "", "/data"},  // no home known
        {"/data", "/", "/data"}, // a home of the root names nothing shorter
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoardOverlay::shortFolder(c.folder, c.home), c.shown) << c.folder << " in " << c.home;
}
