/*
 * Checks a SoundBank against the game's sound files: the rain's loop, voices, muting, volumes,
 * missing files, the volume step's sample and placing from left to right. Each test first makes a
 * ScratchDir, because the files and error_log.txt are found by relative path; declared first, the
 * folder also outlives the bank. A file meant to be missing is removed before the bank is built,
 * as the constructor already logs a missing one, except for the drip, which is loaded later.
 */
#include "gameplay/SoundBank.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using Sound = Feedback::Sound;
using Event = Feedback::Event;

// The sounds whose absence is logged while the bank is built. Drip is left out, as it waits for
// loadSample.
const Sound kBankSounds[] = {Sound::Miss, Sound::LifeLost, Sound::GameOver, Sound::NewRecord, Sound::Pause,
    Sound::Resume, Sound::MenuMove, Sound::MenuChoice, Sound::Nozzle, Sound::BucketMove};

// Root mean square, the measure of strength used at the seam. The sum is a double because 16-bit
// squares added over a whole recording would overflow an int; count must not be 0.
double rms(const sf::Int16* samples, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(count));
}

} // namespace

TEST(SoundBankAmbience, TheRainLoopsWithoutAStepOrAGapAtItsSeam)
{
    ScratchDir dir;
    sf::SoundBuffer rain;
    ASSERT_TRUE(rain.loadFromFile(SoundBank::ambienceFile));
    ASSERT_EQ(rain.getChannelCount(), 1u);
    EXPECT_GE(rain.getDuration().asSeconds(), 20.f);

    const sf::Int16* s = rain.getSamples();
    const std::size_t n = static_cast<std::size_t>(rain.getSampleCount());
    std::vector<int> steps;
    for (std::size_t i = 1; i < n; ++i)
        steps.push_back(std::abs(s[i] - s[i - 1]));
    // Only the element at the 99 % index needs its sorted place, so no full sort is done: of 1000
    // steps it is index 990, with 990 steps no larger than it.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    const int ordinary = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(s[0] - s[n - 1]), ordinary) << "the last sample runs on into the first";

    // No gap: the rain is as strong across the seam as anywhere.
    const std::size_t window = 2205; // 50 ms
    const double whole = rms(s, n);
    EXPECT_GT(rms(s, window), 0.6 * whole);
    EXPECT_GT(rms(s + n - window, window), 0.6 * whole);
}

// The rain plays when it has been started and the bank is not muted. A mute only suspends it,
// while a stop must outlast a mute and its lifting.
TEST(SoundBankAmbience, StartsStopsAndWaitsOutAMute)
{
    ScratchDir dir;
    SoundBank bank;
    EXPECT_EQ(bank.ambienceVolume(), 60);
    bank.startAmbience();
    EXPECT_TRUE(bank.ambiencePlaying());
    bank.setMuted(true);
    EXPECT_FALSE(bank.ambiencePlaying());
    bank.setMuted(false);
    EXPECT_TRUE(bank.ambiencePlaying()) << "unmuting brings the rain back";
    bank.stopAmbience();
    bank.setMuted(true);
    bank.setMuted(false);
    EXPECT_FALSE(bank.ambiencePlaying()) << "a stopped rain stays stopped";
}

TEST(SoundBankVoices, SeveralSoundsOfOneKindInOneFramePlayTogether)
{
    ScratchDir dir;
    SoundBank bank;
    for (int i = 0; i < 3; ++i)
        bank.play(Event::GameOver);
    EXPECT_EQ(bank.playing(Sound::GameOver), 3);
    // More than the voices: the oldest starts again, nothing waits or grows.
    for (int i = 0; i < 5; ++i)
        bank.play(Sound::GameOver);
    // Three requests and five more make eight, so this can hold only while voicesPerSound is from
    // 3 to 8.
    EXPECT_EQ(bank.playing(Sound::GameOver), SoundBank::voicesPerSound);
    EXPECT_EQ(bank.playing(Sound::NewRecord), 0);
    bank.play(Sound::Drip);
    EXPECT_EQ(bank.playing(Sound::Drip), 0) << "the drip is the pipe's";
}

TEST(SoundBankVoices, MutedNothingSoundsAndVolumesStayInRange)
{
    ScratchDir dir;
    SoundBank bank;
    bank.play(Sound::GameOver);
    bank.setMuted(true);
    EXPECT_EQ(bank.playing(Sound::GameOver), 0) << "muting stops what sounds";
    bank.play(Event::NewRecord);
    EXPECT_EQ(bank.playing(Sound::NewRecord), 0);
    bank.setMuted(false);
    bank.play(Event::NewRecord);
    // One voice, not two: the event played during the mute was dropped, not kept for later.
    EXPECT_EQ(bank.playing(Sound::NewRecord), 1);

    // The volume asked for and the one kept: -5 is raised to 0 and 250 lowered to 100, for the
    // sounds and the rain alike.
    const std::pair<int, int> volumes[] = {{-5, 0}, {0, 0}, {37, 37}, {100, 100}, {250, 100}};
    for (const auto& [asked, kept] : volumes) {
        bank.setVolume(asked);
        bank.setAmbienceVolume(asked);
        EXPECT_EQ(bank.volume(), kept);
        EXPECT_EQ(bank.ambienceVolume(), kept);
    }
}

TEST(SoundBankMedia, AMissingSoundIsLoggedAndStaysSilentWhileTheOthersPlay)
{
    for (const Sound missing : kBankSounds) {
        ScratchDir dir;
        const std::string file = Feedback::fileOf(missing);
        dir.remove(file);
        SoundBank bank;
        // The entry's first eight characters are skipped and the rest compared to the end, so a
        // second logged line would fail too. With no log, read gives an empty string and substr
        // throws, which also fails the test.
        EXPECT_EQ(dir.read("error_log.txt").substr(8), " Brak pliku: " + file + "\n");
        EXPECT_FALSE(bank.loaded(missing));
        bank.play(missing);
        EXPECT_EQ(bank.playing(missing), 0) << file;
        // The sound that must still play can't be the missing one, so NewRecord stands in when
        // GameOver is removed.
        const Sound other = missing == Sound::GameOver ? Sound::NewRecord : Sound::GameOver;
        EXPECT_TRUE(bank.loaded(other));
        bank.play(other);
        EXPECT_EQ(bank.playing(other), 1) << "with " << file << " missing";
    }
}

TEST(SoundBankMedia, ABankWithoutTheRainNeitherLoadsNorMissesIt)
{
    ScratchDir dir;
    dir.remove(SoundBank::ambienceFile);
    SoundBank bank(SoundBank::Ambience::Left);
    EXPECT_FALSE(dir.exists("error_log.txt"));
    bank.startAmbience();
    EXPECT_FALSE(bank.ambiencePlaying());
    bank.play(Sound::Pause);
    EXPECT_EQ(bank.playing(Sound::Pause), 1);
}

TEST(SoundBankMedia, AMissingRainIsLoggedAndTheAmbienceStaysSilent)
{
    ScratchDir dir;
    dir.remove(SoundBank::ambienceFile);
    SoundBank bank;
    EXPECT_EQ(dir.read("error_log.txt").substr(8), std::string(" Brak pliku: ") + SoundBank::ambienceFile + "\n");
    bank.startAmbience();
    EXPECT_FALSE(bank.ambiencePlaying());
    bank.play(Sound::Miss);
    EXPECT_EQ(bank.playing(Sound::Miss), 1);
}

TEST(SoundBankSample, TheVolumeStepIsHeardThroughTheBankAndObeysItsMute)
{
    ScratchDir dir;
    SoundBank bank;
    bank.playSample();
    EXPECT_FALSE(bank.samplePlaying()) << "not loaded until it is first wanted";
    bank.loadSample();
    bank.setMuted(true);
    bank.playSample();
    EXPECT_FALSE(bank.samplePlaying()) << "muted, the step is silent";
    bank.setMuted(false);
    bank.playSample();
    EXPECT_TRUE(bank.samplePlaying());
    bank.setMuted(true);
    EXPECT_FALSE(bank.samplePlaying()) << "muting stops it as it stops every sound";

    // This folder becomes the working directory on top of the first. Locals are destroyed in
    // reverse, so it returns to the first folder before that one restores the original.
    ScratchDir without;
    without.remove(Feedback::fileOf(Sound::Drip));
    SoundBank quiet;
    EXPECT_FALSE(without.exists("error_log.txt")) << "a missing step is said when it is wanted";
    quiet.loadSample();
    EXPECT_EQ(
        without.read("error_log.txt").substr(8), std::string(" Brak pliku: ") + Feedback::fileOf(Sound::Drip) + "\n");
    quiet.playSample();
    EXPECT_FALSE(quiet.samplePlaying());
}

TEST(SoundBankPlaces, TheLanesAreHeardLeftMiddleAndRightAndOffEverythingIsInTheMiddle)
{
    ScratchDir dir;
    // The drops' middles of the three lanes, and the edges of the board.
    const std::pair<float, float> lanes[] = {{58.f, -0.8f}, {163.f, 0.f}, {273.f, 0.8f}, {0.f, -1.f}, {325.f, 1.f}};
    for (const auto& [x, pan] : lanes)
        EXPECT_NEAR(SoundBank::panOf(x), pan, 0.05f) << x;

    SoundBank bank;
    sf::Sound sound;
    for (const bool on : {true, false}) {
        bank.setPanning(on);
        for (const auto& [x, pan] : lanes) {
            bank.place(sound, SoundBank::panOf(x));
            EXPECT_TRUE(sound.isRelativeToListener());
            // Compared with panOf itself, not the table's rounded value, so the tolerance can be
            // as tight as 1e-5.
            EXPECT_NEAR(sound.getPosition().x, on ? SoundBank::panOf(x) : 0.f, 1e-5f) << x;
            EXPECT_LE(sound.getPosition().z, 0.f) << "ahead of the listener, never behind";
        }
    }
    // The sounds of drops are mono, or OpenAL could not place them.
    for (const Sound sound : {Sound::Drip, Sound::Miss, Sound::LifeLost, Sound::Nozzle, Sound::BucketMove}) {
        sf::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromFile(Feedback::fileOf(sound)));
        EXPECT_EQ(buffer.getChannelCount(), 1u) << Feedback::fileOf(sound);
    }
}
