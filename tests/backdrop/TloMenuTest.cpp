/*
 * Runs the menu backdrop update by update and checks when drops appear and leave, how the record
 * number is read, what a missing file does and how far the overlay darkens the picture. A
 * ScratchDir comes first in each test, because TloMenu loads its files while it is built. The
 * tests then call update with chosen times and read or set the backdrop's own fields, such as
 * drops and spawnTimer.
 */
#include "backdrop/TloMenu.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

namespace {

constexpr float frame = 1.f / 60.f;

// Counts from 1; -1 means that no drop came within 1000 updates. The caller passes the present
// size of drops. Only sizes are compared, so an update that removed one drop and released another
// would go unnoticed.
int updatesUntilADrop(TloMenu& backdrop, std::size_t dropsBefore)
{
    for (int n = 1; n <= 1000; ++n) {
        backdrop.update(frame);
        if (backdrop.drops.size() > dropsBefore)
            return n;
    }
    return -1;
}

} // namespace

TEST(TloMenu, ReleasesTheFirstDropOnThe30thUpdateAndOneEvery30After)
{
    ScratchDir dir;
    TloMenu backdrop;
    // 30 updates of 1/60 s make about half a second, the time between drops. The timer then starts
    // again, hence 30 once more.
    EXPECT_EQ(updatesUntilADrop(backdrop, 0), 30);
    EXPECT_EQ(updatesUntilADrop(backdrop, 1), 30);
    for (const Kropla& drop : backdrop.drops) {
        const sf::Vector2f at = drop.sprite.getPosition();
        EXPECT_TRUE(at.x == 50.f || at.x == 155.f || at.x == 265.f) << at.x;
        EXPECT_EQ(drop.sprite.getTexture(), &backdrop.dropTexture);
    }
    EXPECT_EQ(backdrop.drops[1].sprite.getPosition().y, 35.f) << "a new drop first moves in the next call";

    // A long stall adds all of its time but releases one drop (the old ones fell out of sight).
    backdrop.update(100.f);
    ASSERT_EQ(backdrop.drops.size(), 1u);
    EXPECT_EQ(backdrop.drops[0].sprite.getPosition().y, 35.f);
}

TEST(TloMenu, RemovesDropsBelow500AndKeepsAtMost30)
{
    ScratchDir dir;
    TloMenu backdrop;
    Kropla still = backdrop.dropTemplate;
    // Without motion, update leaves the heights set below as they are, and only the removal shows.
    still.setMotion(0.f, 0.f, 0.f);
    for (float y : {500.f, 500.5f, 600.f, 300.f}) {
        still.sprite.setPosition(50.f, y);
        backdrop.drops.push_back(still);
    }
    backdrop.update(0.f);
    ASSERT_EQ(backdrop.drops.size(), 2u) << "both drops below 500 go in the same call";
    EXPECT_EQ(backdrop.drops[0].sprite.getPosition().y, 500.f);
    EXPECT_EQ(backdrop.drops[1].sprite.getPosition().y, 300.f);

    while (backdrop.drops.size() < 30)
        backdrop.drops.push_back(still);
    // 0.6 s is past the half second, so a drop is due, but the list is full.
    backdrop.spawnTimer = 0.6f;
    backdrop.update(0.f);
    EXPECT_EQ(backdrop.drops.size(), 30u);
    EXPECT_FLOAT_EQ(backdrop.spawnTimer, 0.6f) << "the timer waits for room";

    // One drop goes, leaving 29, and the one that is due fills the gap: update has to remove
    // before it releases.
    backdrop.drops[3].sprite.setPosition(50.f, 501.f);
    backdrop.update(0.f);
    EXPECT_EQ(backdrop.drops.size(), 30u) << "the call that makes room releases a drop";
    EXPECT_FLOAT_EQ(backdrop.spawnTimer, 0.f);
}

TEST(TloMenu, ShowsTheRealisticRecordReadOnce)
{
    // Only the first number is shown. Text that isn't a number gives 0, and one too large for an
    // int gives the largest int.
    const std::pair<const char*, const char*> cases[] = {
        {"12 7 3", "12"}, {"-5\n1\n1", "-5"}, {"x 7", "0"}, {nullptr, "0"}, {"99999999999", "2147483647"}};
    for (auto [file, shown] : cases) {
        ScratchDir dir;
        if (file)
            dir.write("data/rekord.dat", file);
        TloMenu backdrop;
        EXPECT_EQ(backdrop.recordText.getString(), shown) << (file ? file : "no file");
        EXPECT_EQ(backdrop.recordText.getPosition(), sf::Vector2f(335.f, 165.f));
        dir.write("data/rekord.dat", "77 0 0 ");
        backdrop.update(1.f);
        EXPECT_EQ(backdrop.recordText.getString(), shown) << "read only when the program starts";
    }
}

TEST(TloMenu, TheFirstMissingFileIsLoggedAndTheRestIsNotTried)
{
    const char* order[] = {
        "data/kropelka.png", "data/rura.png", "data/tlo.png", "data/menu.png", "data/kupa.png", "data/Arial.ttf"};
    for (const char* missing : order) {
        ScratchDir dir;
        dir.remove(missing);
        dir.remove("data/Arial.ttf"); // would be logged last if anything went on after the first failure
        TloMenu backdrop;
        // The first 8 characters are the time. A later failure would replace this entry, as the
        // log holds only the last one.
        EXPECT_EQ(dir.read("error_log.txt").substr(8), std::string(" Brak pliku: ") + missing + "\n");
        EXPECT_EQ(backdrop.overlay.getSize(), sf::Vector2f(0.f, 0.f));
        // What the set-up did not reach still lets the backdrop run.
        EXPECT_EQ(updatesUntilADrop(backdrop, 0), 30) << missing;
        const float x = backdrop.drops[0].sprite.getPosition().x;
        EXPECT_TRUE(x == 50.f || x == 155.f || x == 265.f);
    }
}

TEST(TloMenu, DimsTheSceneWithADarkSheet)
{
    ScratchDir dir;
    TloMenu backdrop;
    EXPECT_EQ(backdrop.overlay.getFillColor(), sf::Color(0, 0, 0, 200));
    EXPECT_EQ(backdrop.overlay.getSize(), sf::Vector2f(400.f, 600.f));
    EXPECT_EQ(backdrop.pipeSprite.getPosition(), sf::Vector2f(0.f, 25.f));
    EXPECT_EQ(backdrop.panelSprite.getPosition(), sf::Vector2f(325.f, 0.f));
    const std::string score = backdrop.scoreText.getString();
    const std::string time = backdrop.timeText.getString();
    EXPECT_TRUE(score == "0" || score == "999x9");
    EXPECT_TRUE(time == "00:00" || time == "TO.DIE");

    // Drawn, the sheet leaves the background at most a fifth of its brightness.
    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(400, 600));
    canvas.clear();
    canvas.draw(backdrop);
    canvas.display();
    const sf::Image dimmed = canvas.getTexture().copyToImage();
    const sf::Image board = backdrop.boardTexture.copyToImage();
    const sf::Color before = board.getPixel(200, 300);
    const sf::Color after = dimmed.getPixel(200, 300);
    // Black with alpha 200 leaves 55/255 of the colour under it. The bound takes 56 and adds 2 for
    // rounding: a red of 100 may become 23 at most.
    EXPECT_LE(after.r, before.r * 56 / 255 + 2);
    EXPECT_LE(after.b, before.b * 56 / 255 + 2);
}
