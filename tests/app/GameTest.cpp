#include "app/Game.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <SFML/Config.hpp>

#include <cstdio>
#include <sys/wait.h>

namespace {

sf::Event plainEvent(sf::Event::EventType type)
{
    sf::Event event{};
    event.type = type;
    return event;
}

sf::Vector2f middleOf(const sf::FloatRect& bounds)
{
    return {bounds.left + bounds.width / 2.f, bounds.top + bounds.height / 2.f};
}

struct GameTest : ::testing::Test {
    ScratchDir dir;
    Game game;
    sf::Text title = (game.layoutItems(), game.makeTitle());

    // A left-button press over a point of the 400 x 600 layout.
    void clickAt(sf::Vector2f at) { game.handleMenuEvent(plainEvent(sf::Event::MouseButtonPressed), at, true); }
    void clickOn(const sf::FloatRect& bounds) { clickAt(middleOf(bounds)); }
    sf::FloatRect item(int i) const { return game.itemTexts[i].getGlobalBounds(); }
};

} // namespace

TEST_F(GameTest, OpensA400By600WindowAndStartsInTheMenuWithRealistic)
{
    EXPECT_TRUE(game.window.isOpen());
    EXPECT_EQ(game.window.getSize(), sf::Vector2u(400, 600));
    EXPECT_EQ(game.windowPtr, &game.window);
    EXPECT_EQ(game.state, ScreenState::Menu);
    EXPECT_EQ(game.selectedMode, 1);
    EXPECT_EQ(game.modeLabel.getString(), "Realistic");
    EXPECT_FALSE(dir.exists("error_log.txt"));
}

TEST_F(GameTest, LaysOutTitleItemsButtonsAndLabelCentred)
{
    const float ys[] = {230.f, 310.f, 390.f, 470.f};
    const char* labels[] = {"Play", "Statistics", "Credits", "Exit"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(game.itemTexts[i].getString(), labels[i]);
        EXPECT_FLOAT_EQ(game.itemTexts[i].getPosition().y, ys[i]);
        EXPECT_FLOAT_EQ(game.itemTexts[i].getPosition().x, 200.f - 0.5f * item(i).width) << labels[i];
    }
    EXPECT_FLOAT_EQ(title.getPosition().y, 20.f);
    EXPECT_EQ(title.getStyle(), sf::Text::Bold);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(game.modeButtons[k].getPosition(), sf::Vector2f(160.f + 40.f * k, 150.f));
    EXPECT_EQ(game.modeButtons[0].getTexture(), &game.dropTexture);
    EXPECT_EQ(game.modeButtons[1].getTexture(), &game.dimDropTexture);
    EXPECT_FLOAT_EQ(game.modeLabel.getPosition().y, 120.f);
}

TEST_F(GameTest, ClicksOnItemsChooseTheScreenAndGapsOrReleasesDoNothing)
{
    const sf::Vector2f gap(200.f, (item(0).top + item(0).height + item(1).top) / 2.f);
    clickAt(gap);
    clickOn(title.getGlobalBounds());
    game.handleMenuEvent(plainEvent(sf::Event::MouseButtonReleased), middleOf(item(0)), false);
    sf::Event other = plainEvent(sf::Event::KeyPressed);
    other.key.code = sf::Keyboard::Enter;
    game.handleMenuEvent(other, middleOf(item(0)), false);
    EXPECT_EQ(game.state, ScreenState::Menu);

    const std::pair<int, int> items[] = {
        {0, ScreenState::Play}, {1, ScreenState::Statistics}, {2, ScreenState::Credits}, {3, ScreenState::Exit}};
    for (auto [i, state] : items) {
        game.state = ScreenState::Menu;
        clickOn(item(i));
        EXPECT_EQ(game.state, state) << i;
    }
}

TEST_F(GameTest, EscapeOrCloseQuitsUnlessTheButtonDismissesAnOverlay)
{
    sf::Event escape = plainEvent(sf::Event::KeyPressed);
    escape.key.code = sf::Keyboard::Escape;
    const sf::Event closed = plainEvent(sf::Event::Closed);
    const sf::Vector2f nowhere(5.f, 590.f);
    struct Case {
        int state;
        sf::Event event;
        bool left;
        int after;
    };
    const Case cases[] = {
        {ScreenState::Menu, escape, false, ScreenState::Exit},
        {ScreenState::Menu, closed, false, ScreenState::Exit},
        {ScreenState::Statistics, escape, false, ScreenState::Exit},
        {ScreenState::Credits, closed, false, ScreenState::Exit},
        {ScreenState::Statistics, closed, true, ScreenState::Menu},
        {ScreenState::Credits, escape, true, ScreenState::Menu},
        {ScreenState::Credits, plainEvent(sf::Event::MouseMoved), true, ScreenState::Menu},
        {ScreenState::Statistics, plainEvent(sf::Event::MouseMoved), false, ScreenState::Statistics},
    };
    for (const Case& c : cases) {
        game.state = c.state;
        game.handleMenuEvent(c.event, nowhere, c.left);
        EXPECT_EQ(game.state, c.after) << c.state << ' ' << c.event.type << ' ' << c.left;
    }
}

TEST_F(GameTest, ModeButtonsSwapImagesAndRecentreTheLabel)
{
    clickOn(game.modeButtons[2].getGlobalBounds());
    EXPECT_EQ(game.selectedMode, 3);
    EXPECT_EQ(game.modeButtons[2].getTexture(), &game.dropTexture);
    EXPECT_EQ(game.modeButtons[0].getTexture(), &game.dimDropTexture);
    EXPECT_EQ(game.modeLabel.getString(), "Arcade");
    EXPECT_FLOAT_EQ(game.modeLabel.getPosition().x, 200.f - 0.5f * game.modeLabel.getGlobalBounds().width);
    EXPECT_FLOAT_EQ(game.modeLabel.getPosition().y, 120.f);

    clickOn(game.modeButtons[2].getGlobalBounds());
    EXPECT_EQ(game.selectedMode, 3) << "the selected button stays selected";
    EXPECT_EQ(game.modeButtons[2].getTexture(), &game.dropTexture);

    // Under the statistics sheet a click on a button closes the sheet and selects the mode.
    game.state = ScreenState::Statistics;
    clickOn(game.modeButtons[1].getGlobalBounds());
    EXPECT_EQ(game.state, ScreenState::Menu);
    EXPECT_EQ(game.selectedMode, 2);
    EXPECT_EQ(game.modeLabel.getString(), "Mixed");
}

TEST_F(GameTest, TheItemUnderThePointerTurnsCyanEvenUnderASheet)
{
    for (int state : {ScreenState::Menu, ScreenState::Credits}) {
        game.state = state;
        game.menuFrame(1.f / 60.f, middleOf(item(2)));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(game.itemTexts[i].getFillColor(), i == 2 ? sf::Color::Cyan : sf::Color::White) << i;
    }
    game.menuFrame(1.f / 60.f, {0.f, 0.f});
    EXPECT_EQ(game.itemTexts[2].getFillColor(), sf::Color::White);
}

TEST_F(GameTest, StatisticsShowEveryRecordAndTotalReadAsUnsigned)
{
    dir.write("data/rekord.dat", "12 -3 4294967295 ");
    dir.write("data/statistics.dat", "40\n7");
    clickOn(item(1));
    ASSERT_EQ(game.state, ScreenState::Statistics);
    const char* strings[] = {"Statistics", "Realistic", "Record: ", "12", "Total: ", "40", "Mixed",
        "Record: ", "4294967293", "Total: ", "7", "Arcade", "Record: ", "4294967295", "Total: ", "0"};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(game.statisticsTexts[i].getString(), strings[i]) << i;
    EXPECT_FLOAT_EQ(game.statisticsTexts[0].getPosition().y, 54.f);
    EXPECT_EQ(game.statisticsTexts[0].getCharacterSize(), 30u);
    const float ys[3][3] = {{108.f, 162.f, 216.f}, {270.f, 324.f, 378.f}, {432.f, 486.f, 540.f}};
    for (int k = 0; k < 3; ++k) {
        const sf::Text* row = &game.statisticsTexts[1 + 5 * k];
        EXPECT_FLOAT_EQ(row[0].getPosition().y, ys[k][0]);
        EXPECT_EQ(row[1].getPosition(), sf::Vector2f(80.f, ys[k][1]));
        EXPECT_EQ(row[3].getPosition(), sf::Vector2f(80.f, ys[k][2]));
        const sf::FloatRect label = row[1].getGlobalBounds();
        EXPECT_FLOAT_EQ(row[2].getPosition().x, label.left + label.width + 10.f);
        EXPECT_FLOAT_EQ(row[2].getPosition().y, ys[k][1]);
    }

    // Each opening reads the files again.
    dir.remove("data/rekord.dat");
    dir.remove("data/statistics.dat");
    clickAt({5.f, 590.f});
    ASSERT_EQ(game.state, ScreenState::Menu);
    clickOn(item(1));
    for (int i : {3, 5, 8, 10, 13, 15})
        EXPECT_EQ(game.statisticsTexts[i].getString(), "0") << i;
}

TEST_F(GameTest, AResizedWindowStillTakesClicksWhereTheItemsAreShown)
{
    game.window.setSize({800, 1200});
    for (int i = 0; i < 100 && game.window.getSize() != sf::Vector2u(800, 1200); ++i) {
        sf::Event event;
        while (game.window.pollEvent(event)) {}
        sf::sleep(sf::milliseconds(10));
    }
    ASSERT_EQ(game.window.getSize(), sf::Vector2u(800, 1200));
    // The pointer is over "Credits" as the player sees it: twice its layout position.
    const sf::Vector2f credits = middleOf(item(2));
    const sf::Vector2i pixel(static_cast<int>(credits.x * 2.f), static_cast<int>(credits.y * 2.f));
    const sf::Vector2f mapped = game.window.mapPixelToCoords(pixel);
    EXPECT_TRUE(item(2).contains(mapped));
    game.handleMenuEvent(plainEvent(sf::Event::MouseButtonPressed), mapped, true);
    EXPECT_EQ(game.state, ScreenState::Credits);
    // The layout itself still comes from the 400 x 600 view.
    game.layoutItems();
    EXPECT_FLOAT_EQ(game.itemTexts[0].getPosition().x, 200.f - 0.5f * item(0).width);
}

TEST(GameCredits, NameTheTeamTheToolsAndTheSfmlBuiltAgainst)
{
    const std::string credits = Game::creditsString();
    const std::string sfml = "SFML " + std::to_string(SFML_VERSION_MAJOR) + "." + std::to_string(SFML_VERSION_MINOR)
                             + "." + std::to_string(SFML_VERSION_PATCH);
    EXPECT_EQ(credits.rfind("Drizzlet team\nno web page yet\nTools:\n", 0), 0u) << credits;
    EXPECT_EQ(credits.substr(credits.size() - sfml.size() - 1), sfml + "\n");
    int lines = 0;
    for (char c : credits)
        lines += c == '\n';
    EXPECT_EQ(lines, 5);
#if defined(__GNUC__) && !defined(__clang__)
    EXPECT_NE(credits.find("GCC " + std::to_string(__GNUC__) + "."), std::string::npos);
#endif
}

TEST(GameWithoutFont, LogsTheFontAndEndsAtOnce)
{
    ScratchDir dir;
    dir.remove("data/Arial.ttf");
    // The backdrop logs the font first; the game's own entry replaces it.
    Game game;
    EXPECT_EQ(game.state, ScreenState::Exit);
    EXPECT_EQ(dir.read("error_log.txt").substr(8), " Brak pliku: data/Arial.ttf\n");
    game.run(); // returns at once
}

TEST(GameProgram, WithoutItsFontExitsWithStatusOneAndOneLineOnStandardError)
{
    ScratchDir dir;
    dir.remove("data/Arial.ttf");
    const int status = std::system(DRIZZLET_BINARY " 2> stderr.txt");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = dir.read("stderr.txt");
    // OpenAL or the font loader may add their own lines; ours is exactly one.
    int ours = 0;
    for (std::size_t at = err.find("drizzlet:"); at != std::string::npos; at = err.find("drizzlet:", at + 1))
        ++ours;
    EXPECT_EQ(ours, 1) << err;
    EXPECT_NE(err.find("data/Arial.ttf"), std::string::npos);
    EXPECT_EQ(dir.read("error_log.txt").substr(8), " Brak pliku: data/Arial.ttf\n");
}
