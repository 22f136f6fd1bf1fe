/*
 * Checks Feedback against one table of events: the first test compares the cue for each row's
 * event with that row, and the second takes the same rows' sounds and looks for their files on
 * disk.
 */
#include "gameplay/Feedback.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

using Event = Feedback::Event;
using Sound = Feedback::Sound;
using Drawing = Feedback::Drawing;

struct Row {
    Event event;
    Sound sound;
    Drawing drawing;
};

// Both tests walk these rows alone, so an event without a row here goes unchecked.
const Row kTable[] = {
    {Event::Catch, Sound::Drip, Drawing::None},
    {Event::Miss, Sound::Miss, Drawing::FloorBurst},
    {Event::LifeLost, Sound::LifeLost, Drawing::LifeFade},
    {Event::GameOver, Sound::GameOver, Drawing::GameOverMark},
    {Event::NewRecord, Sound::NewRecord, Drawing::RecordMark},
    {Event::Pause, Sound::Pause, Drawing::None},
    {Event::Resume, Sound::Resume, Drawing::None},
    {Event::MenuMove, Sound::MenuMove, Drawing::None},
    {Event::MenuChoice, Sound::MenuChoice, Drawing::None},
};

} // namespace

TEST(Feedback, EachEventAsksForItsOwnSoundAndItsDrawing)
{
    std::set<Sound> heard;
    for (const Row& row : kTable) {
        const Feedback::Cue cue = Feedback::cueFor(row.event);
        EXPECT_EQ(cue.sound, row.sound) << "event " << static_cast<int>(row.event);
        EXPECT_EQ(cue.drawing, row.drawing) << "event " << static_cast<int>(row.event);
        heard.insert(cue.sound);
    }
    // A set drops repeats: with nine rows, two sharing a sound would leave eight.
    EXPECT_EQ(heard.size(), std::size(kTable)) << "no two events share a sound";
}

TEST(Feedback, EverySoundComesFromItsOwnFileInTheDataFolder)
{
    EXPECT_EQ(Feedback::fileOf(Sound::None), nullptr);
    EXPECT_STREQ(Feedback::fileOf(Sound::Drip), "data/kapanie.ogg");
    std::set<std::string> files;
    for (const Row& row : kTable) {
        const char* file = Feedback::fileOf(row.sound);
        // Ends the test before a null pointer could be made into a std::string below.
        ASSERT_NE(file, nullptr);
        files.insert(file);
        // The name already begins with data/, so the ".." first steps out of the data folder.
        const std::filesystem::path shipped = std::filesystem::path(DRIZZLET_DATA_DIR) / ".." / file;
        EXPECT_TRUE(std::filesystem::is_regular_file(shipped)) << file;
    }
    EXPECT_EQ(files.size(), std::size(kTable));
}
