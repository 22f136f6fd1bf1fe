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

    // The left button's press or release event over a point of the 400 x 600 layout.
    sf::Event buttonAt(sf::Event::EventType type, sf::Vector2f at) const
    {
        sf::Event event = plainEvent(type);
        const sf::Vector2i pixel = game.window.mapCoordsToPixel(at);
        event.mouseButton.button = sf::Mouse::Left;
        event.mouseButton.x = pixel.x;
        event.mouseButton.y = pixel.y;
        return event;
    }
    sf::Event movedTo(sf::Vector2f at) const
    {
        sf::Event event = plainEvent(sf::Event::MouseMoved);
        const sf::Vector2i pixel = game.window.mapCoordsToPixel(at);
        event.mouseMove.x = pixel.x;
        event.mouseMove.y = pixel.y;
        return event;
    }
    sf::Event keyPress(sf::Keyboard::Key code) const
    {
        sf::Event event = plainEvent(sf::Event::KeyPressed);
        event.key.code = code;
        return event;
    }
    // Asks the X server for a new window size and waits until it is applied.
    sf::Vector2u resizeWindow(sf::Vector2u size)
    {
        game.window.setSize(size);
        for (int i = 0; i < 100 && game.window.getSize() != size; ++i) {
            sf::Event event;
            while (game.window.pollEvent(event)) {}
            sf::sleep(sf::milliseconds(10));
        }
        return game.window.getSize();
    }
    void clickAt(sf::Vector2f at) { game.handleMenuEvent(buttonAt(sf::Event::MouseButtonPressed, at), true); }
    void clickOn(const sf::FloatRect& bounds) { clickAt(middleOf(bounds)); }
    sf::FloatRect item(int i) const { return game.itemTexts[i].getGlobalBounds(); }
};

} // namespace

// The window's size and place on its monitor are ScreenTest's.
TEST_F(GameTest, OpensAWindowAndStartsInTheMenuWithRealistic)
{
    EXPECT_TRUE(game.window.isOpen());
    EXPECT_EQ(game.windowPtr, &game.window);
    EXPECT_EQ(game.state, ScreenState::Menu);
    EXPECT_EQ(game.selectedMode, GameMode::Realistic);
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
    game.handleMenuEvent(buttonAt(sf::Event::MouseButtonReleased, middleOf(item(0))), false);
    game.handleMenuEvent(keyPress(sf::Keyboard::Tab), false);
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
        // Only a press closes a sheet: moving with the button held no longer does.
        {ScreenState::Credits, plainEvent(sf::Event::MouseMoved), true, ScreenState::Credits},
        {ScreenState::Statistics, plainEvent(sf::Event::MouseMoved), false, ScreenState::Statistics},
    };
    for (const Case& c : cases) {
        game.state = c.state;
        game.handleMenuEvent(c.event.type == sf::Event::MouseMoved ? movedTo(nowhere) : c.event, c.left);
        EXPECT_EQ(game.state, c.after) << c.state << ' ' << c.event.type << ' ' << c.left;
    }
}

TEST_F(GameTest, ModeButtonsSwapImagesAndRecentreTheLabel)
{
    clickOn(game.modeButtons[2].getGlobalBounds());
    EXPECT_EQ(game.selectedMode, GameMode::Arcade);
    EXPECT_EQ(game.modeButtons[2].getTexture(), &game.dropTexture);
    EXPECT_EQ(game.modeButtons[0].getTexture(), &game.dimDropTexture);
    EXPECT_EQ(game.modeLabel.getString(), "Arcade");
    EXPECT_FLOAT_EQ(game.modeLabel.getPosition().x, 200.f - 0.5f * game.modeLabel.getGlobalBounds().width);
    EXPECT_FLOAT_EQ(game.modeLabel.getPosition().y, 120.f);

    clickOn(game.modeButtons[2].getGlobalBounds());
    EXPECT_EQ(game.selectedMode, GameMode::Arcade) << "the selected button stays selected";
    EXPECT_EQ(game.modeButtons[2].getTexture(), &game.dropTexture);

    // Under the statistics sheet a click on a button closes the sheet and selects the mode.
    game.state = ScreenState::Statistics;
    clickOn(game.modeButtons[1].getGlobalBounds());
    EXPECT_EQ(game.state, ScreenState::Menu);
    EXPECT_EQ(game.selectedMode, GameMode::Mixed);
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
    ASSERT_EQ(resizeWindow({800, 1200}), sf::Vector2u(800, 1200));
    // The pointer is over "Credits" as the player sees it: twice its layout position.
    const sf::Vector2f credits = middleOf(item(2));
    const sf::Vector2i pixel(static_cast<int>(credits.x * 2.f), static_cast<int>(credits.y * 2.f));
    const sf::Vector2f mapped = game.window.mapPixelToCoords(pixel);
    EXPECT_TRUE(item(2).contains(mapped));
    sf::Event press = plainEvent(sf::Event::MouseButtonPressed);
    press.mouseButton.button = sf::Mouse::Left;
    press.mouseButton.x = pixel.x;
    press.mouseButton.y = pixel.y;
    game.handleMenuEvent(press, true);
    EXPECT_EQ(game.state, ScreenState::Credits);
    // The layout itself still comes from the 400 x 600 view.
    game.layoutItems();
    EXPECT_FLOAT_EQ(game.itemTexts[0].getPosition().x, 200.f - 0.5f * item(0).width);
}

TEST_F(GameTest, APressAndAReleaseInOneFrameAreOneClickOnEveryElement)
{
    struct Case {
        int state;
        sf::FloatRect target;
        int after;
        int mode;
    };
    const Case cases[] = {
        {ScreenState::Menu, item(0), ScreenState::Play, GameMode::Realistic},
        {ScreenState::Menu, item(1), ScreenState::Statistics, GameMode::Realistic},
        {ScreenState::Menu, item(2), ScreenState::Credits, GameMode::Realistic},
        {ScreenState::Menu, item(3), ScreenState::Exit, GameMode::Realistic},
        {ScreenState::Menu, game.modeButtons[2].getGlobalBounds(), ScreenState::Menu, GameMode::Arcade},
        {ScreenState::Statistics, {5.f, 585.f, 10.f, 10.f}, ScreenState::Menu, GameMode::Realistic},
        {ScreenState::Credits, game.modeButtons[1].getGlobalBounds(), ScreenState::Menu, GameMode::Mixed},
    };
    for (const Case& c : cases) {
        game.state = c.state;
        game.selectMode(GameMode::Realistic);
        // Both events are queued before the frame reads them; the button is up by then.
        game.handleMenuEvent(buttonAt(sf::Event::MouseButtonPressed, middleOf(c.target)), false);
        game.handleMenuEvent(buttonAt(sf::Event::MouseButtonReleased, middleOf(c.target)), false);
        EXPECT_EQ(game.state, c.after) << c.state << " at " << c.target.left << ',' << c.target.top;
        EXPECT_EQ(game.selectedMode, c.mode);
    }
}

TEST_F(GameTest, APressOffTheItemsDraggedOverPlayDoesNothing)
{
    const sf::Vector2f empty(10.f, 580.f);
    game.handleMenuEvent(buttonAt(sf::Event::MouseButtonPressed, empty), true);
    for (float y = 580.f; y > item(0).top; y -= 20.f)
        game.handleMenuEvent(movedTo({200.f, y}), true);
    game.handleMenuEvent(movedTo(middleOf(item(0))), true);
    game.handleMenuEvent(movedTo(middleOf(game.modeButtons[2].getGlobalBounds())), true);
    game.handleMenuEvent(buttonAt(sf::Event::MouseButtonReleased, middleOf(item(0))), false);
    EXPECT_EQ(game.state, ScreenState::Menu);
    EXPECT_EQ(game.selectedMode, GameMode::Realistic);

    // The right button is not a click at all.
    sf::Event right = buttonAt(sf::Event::MouseButtonPressed, middleOf(item(0)));
    right.mouseButton.button = sf::Mouse::Right;
    game.handleMenuEvent(right, false);
    EXPECT_EQ(game.state, ScreenState::Menu);
}

TEST_F(GameTest, TheKeyboardWalksTheItemsPicksModesAndClosesSheets)
{
    struct Step {
        sf::Keyboard::Key key;
        int highlighted;
        int mode;
        int state;
    };
    using K = sf::Keyboard;
    const int menu = ScreenState::Menu;
    const Step steps[] = {
        {K::Down, 0, GameMode::Realistic, menu}, // the first arrow lights "Play"
        {K::Down, 1, GameMode::Realistic, menu},
        {K::S, 2, GameMode::Realistic, menu},
        {K::Down, 3, GameMode::Realistic, menu},
        {K::Down, 3, GameMode::Realistic, menu}, // stops at "Exit"
        {K::Up, 2, GameMode::Realistic, menu},
        {K::W, 1, GameMode::Realistic, menu},
        {K::Up, 0, GameMode::Realistic, menu},
        {K::Up, 0, GameMode::Realistic, menu},   // stops at "Play"
        {K::Left, 0, GameMode::Realistic, menu}, // no mode before "Realistic"
        {K::Right, 0, GameMode::Mixed, menu},
        {K::D, 0, GameMode::Arcade, menu},
        {K::Right, 0, GameMode::Arcade, menu}, // none after "Arcade"
        {K::A, 0, GameMode::Mixed, menu},
        {K::Down, 1, GameMode::Mixed, menu},
        {K::Enter, 1, GameMode::Mixed, ScreenState::Statistics},
        {K::Down, 1, GameMode::Mixed, ScreenState::Statistics}, // the sheet takes no arrows
        {K::BackSpace, 1, GameMode::Mixed, menu},
        {K::Down, 2, GameMode::Mixed, menu},
        {K::Space, 2, GameMode::Mixed, ScreenState::Credits},
        {K::Space, 2, GameMode::Mixed, menu},
        {K::Up, 1, GameMode::Mixed, menu},
        {K::Enter, 1, GameMode::Mixed, ScreenState::Statistics},
        {K::Enter, 1, GameMode::Mixed, menu},
        {K::Up, 0, GameMode::Mixed, menu},
        {K::Enter, 0, GameMode::Mixed, ScreenState::Play},
    };
    int i = 0;
    for (const Step& step : steps) {
        game.handleMenuEvent(keyPress(step.key), false);
        EXPECT_EQ(game.highlighted, step.highlighted) << "step " << i;
        EXPECT_EQ(game.selectedMode, step.mode) << "step " << i;
        EXPECT_EQ(game.state, step.state) << "step " << i++;
    }
    EXPECT_EQ(game.modeLabel.getString(), "Mixed");
}

TEST_F(GameTest, TheHighlightIsLitAloneAndFollowsThePointer)
{
    game.menuFrame(1.f / 60.f, middleOf(item(2)));
    EXPECT_EQ(game.itemTexts[2].getFillColor(), sf::Color::Cyan) << "before any key the pointer lights its item";
    EXPECT_EQ(game.highlighted, -1) << "and sets no highlight";

    game.handleMenuEvent(keyPress(sf::Keyboard::Enter), false);
    EXPECT_EQ(game.state, ScreenState::Menu) << "Enter with nothing lit only lights Play";
    game.menuFrame(1.f / 60.f, middleOf(item(2)));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(game.itemTexts[i].getFillColor(), i == 0 ? sf::Color::Cyan : sf::Color::White) << i;

    game.handleMenuEvent(movedTo(middleOf(item(3))), false);
    EXPECT_EQ(game.highlighted, 3);
    game.handleMenuEvent(movedTo({5.f, 590.f}), false);
    EXPECT_EQ(game.highlighted, 3) << "moving off the items keeps the highlight";
    game.handleMenuEvent(keyPress(sf::Keyboard::Enter), false);
    EXPECT_EQ(game.state, ScreenState::Exit);
}

TEST_F(GameTest, AGamepadAloneReachesEveryScreenAndEveryMode)
{
    auto button = [](unsigned which, bool pressed) {
        sf::Event event = plainEvent(pressed ? sf::Event::JoystickButtonPressed : sf::Event::JoystickButtonReleased);
        event.joystickButton.joystickId = 1;
        event.joystickButton.button = which;
        return event;
    };
    auto axis = [](sf::Joystick::Axis which, float position) {
        sf::Event event = plainEvent(sf::Event::JoystickMoved);
        event.joystickMove.joystickId = 1;
        event.joystickMove.axis = which;
        event.joystickMove.position = position;
        return event;
    };
    auto feed = [&](const sf::Event& event) {
        for (const sf::Event& key : game.gamepad.translate(event, false))
            game.handleMenuEvent(key, false);
        game.handleMenuEvent(event, false);
    };
    struct Step {
        sf::Event event;
        int highlighted;
        int mode;
        int state;
    };
    const int menu = ScreenState::Menu;
    const Step steps[] = {
        {axis(sf::Joystick::PovY, -100.f), 0, 1, menu}, // D-pad down
        {axis(sf::Joystick::PovY, 0.f), 0, 1, menu},
        {axis(sf::Joystick::Y, 90.f), 1, 1, menu}, // stick down
        {axis(sf::Joystick::Y, 60.f), 1, 1, menu}, // still down: no second step
        {axis(sf::Joystick::Y, 10.f), 1, 1, menu}, // back inside the dead zone
        {button(0, true), 1, 1, ScreenState::Statistics},
        {button(0, false), 1, 1, ScreenState::Statistics},
        {button(1, true), 1, 1, menu},
        {axis(sf::Joystick::PovY, 100.f), 0, 1, menu}, // D-pad up
        {axis(sf::Joystick::PovY, 0.f), 0, 1, menu},
        {axis(sf::Joystick::X, 80.f), 0, 2, menu}, // stick right
        {axis(sf::Joystick::X, 0.f), 0, 2, menu},
        {axis(sf::Joystick::PovX, 100.f), 0, 3, menu}, // D-pad right
        {axis(sf::Joystick::PovX, 0.f), 0, 3, menu},
        {axis(sf::Joystick::X, -20.f), 0, 3, menu},  // inside the dead zone
        {axis(sf::Joystick::Z, -100.f), 0, 3, menu}, // triggers do nothing
        {button(0, true), 0, 3, ScreenState::Play},
    };
    int i = 0;
    for (const Step& step : steps) {
        feed(step.event);
        EXPECT_EQ(game.highlighted, step.highlighted) << "step " << i;
        EXPECT_EQ(game.selectedMode, step.mode) << "step " << i;
        EXPECT_EQ(game.state, step.state) << "step " << i++;
    }

    // Down to "Credits" and "Exit": the last two screens.
    game.state = menu;
    feed(axis(sf::Joystick::Y, 100.f));
    feed(axis(sf::Joystick::Y, 0.f));
    feed(axis(sf::Joystick::Y, 100.f));
    feed(axis(sf::Joystick::Y, 0.f));
    feed(button(0, true));
    EXPECT_EQ(game.state, ScreenState::Credits);
    feed(button(1, true));
    feed(axis(sf::Joystick::PovY, -100.f));
    feed(button(0, true));
    EXPECT_EQ(game.state, ScreenState::Exit);
}

TEST_F(GameTest, MMutesForTheSessionAndTheMenuSaysSo)
{
    EXPECT_FALSE(game.muted);
    game.handleMenuEvent(keyPress(sf::Keyboard::M), false);
    EXPECT_TRUE(game.muted);
    EXPECT_EQ(game.mutedText.getString(), "MUTED (M)");
    const sf::FloatRect shown = game.mutedText.getGlobalBounds();
    EXPECT_GE(shown.left, 0.f);
    EXPECT_LE(shown.left + shown.width, 400.f);
    EXPECT_LE(shown.top + shown.height, 600.f);
    game.state = ScreenState::Statistics;
    game.handleMenuEvent(keyPress(sf::Keyboard::M), false);
    EXPECT_FALSE(game.muted);
    EXPECT_EQ(game.state, ScreenState::Statistics) << "M is no way out of a sheet";
}

TEST_F(GameTest, AStalledMenuFrameMovesTheBackdropATenthOfASecond)
{
    game.backdrop.spawnTimer = 0.f;
    game.menuFrame(5.f, {0.f, 0.f});
    EXPECT_FLOAT_EQ(game.backdrop.spawnTimer, 0.1f);
    game.menuFrame(0.016f, {0.f, 0.f});
    EXPECT_FLOAT_EQ(game.backdrop.spawnTimer, 0.116f);
}

TEST_F(GameTest, ALetterboxedWindowTakesClicksOnItemsAndNoneInTheBars)
{
    ASSERT_EQ(resizeWindow({1000, 600}), sf::Vector2u(1000, 600));
    Screen::fit(game.window);
    // The scene stands unscaled in the middle, from x = 300 to 700, bars on both sides.
    EXPECT_EQ(game.window.mapCoordsToPixel({0.f, 0.f}), sf::Vector2i(300, 0));
    EXPECT_EQ(game.window.mapCoordsToPixel({400.f, 600.f}), sf::Vector2i(700, 600));

    auto pressAtPixel = [&](int x, int y) {
        sf::Event press = plainEvent(sf::Event::MouseButtonPressed);
        press.mouseButton.button = sf::Mouse::Left;
        press.mouseButton.x = x;
        press.mouseButton.y = y;
        game.handleMenuEvent(press, false);
    };
    const sf::Vector2f play = middleOf(item(0));
    for (int x : {5, 150, 299, 701, 995}) {
        pressAtPixel(x, static_cast<int>(play.y));
        EXPECT_EQ(game.state, ScreenState::Menu) << "a click in a bar at x = " << x;
    }
    pressAtPixel(300 + static_cast<int>(play.x), static_cast<int>(play.y));
    EXPECT_EQ(game.state, ScreenState::Play);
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
