#include "app/Game.hpp"
#include "support/Events.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using K = sf::Keyboard;

// The menus of a game in a scratch directory, on the statistics sheet.
struct StatisticsSheetTest : ::testing::Test {
    // Declared before the game, so it is made first and removed last: the directory is there for
    // the game's whole life.
    ScratchDir dir;
    Game game;
    StatisticsSheet& sheet = game.statistics;

    // Passing through the menu makes this a fresh entry from any state, including Exit or a sheet
    // that is still open. Files written before the call are therefore the ones shown.
    void open()
    {
        game.switchTo(ScreenState::Menu);
        game.switchTo(ScreenState::Statistics);
    }
    // An event through the pads as Game's controls pass it on: the keys a
    // pad's move stands for, then the move itself.
    void feed(const sf::Event& event)
    {
        for (const sf::Event& key : game.gamepad.translate(event, false))
            game.handleEvent(key, false);
        game.handleEvent(event, false);
    }
};

} // namespace

TEST_F(StatisticsSheetTest, ArrowsLettersPadsAndTheWheelTurnThePagesAndLeaveTheModeAlone)
{
    open();
    ASSERT_FALSE(sheet.historyShown) << "the designed page opens first";
    const sf::Event horizontal = [] {
        sf::Event event = Events::wheel(-1.f);
        event.mouseWheelScroll.wheel = sf::Mouse::HorizontalWheel;
        return event;
    }();
    using S = StatisticsSheet;
    struct Step {
        sf::Event event;
        int page;
    };
    const Step steps[] = {
        {Events::press(K::Left), S::RecordsPage},                          // nothing before the first page
        {Events::press(K::Right), S::HistoryPage},                         // the history
        {Events::press(K::Right), S::FirstBestPage},                       // the best games of Realistic
        {Events::press(K::Right), S::FirstBestPage + 1},                   // of Mixed
        {Events::press(K::Right), S::LastBestPage},                        // of Arcade
        {Events::press(K::Right), S::LastBestPage},                        // nothing after them
        {Events::press(K::Left), S::FirstBestPage + 1},                    // back
        {Events::press(K::Left), S::FirstBestPage},                        //
        {Events::press(K::Left), S::HistoryPage},                          //
        {Events::press(K::A), S::RecordsPage},                             // back
        {Events::press(K::D), S::HistoryPage},                             // over
        {Events::press(K::Left), S::RecordsPage},                          // back
        {Events::wheel(-1.f), S::HistoryPage},                             // the wheel down
        {Events::wheel(1.f), S::RecordsPage},                              // the wheel up
        {horizontal, S::RecordsPage},                                      // a sideways wheel: nothing
        {Events::release(K::Right), S::RecordsPage},                       // a release: nothing
        {Events::press(K::Down), S::RecordsPage},                          // an arrow that turns nothing
        {Events::padMoved(0, sf::Joystick::PovX, 100.f), S::HistoryPage},  // the D-pad right
        {Events::padMoved(0, sf::Joystick::PovX, 0.f), S::HistoryPage},    // and let go
        {Events::padMoved(0, sf::Joystick::PovX, -100.f), S::RecordsPage}, // the D-pad left
        {Events::padMoved(0, sf::Joystick::PovX, 0.f), S::RecordsPage},    // and let go
        {Events::padMoved(0, sf::Joystick::X, 90.f), S::HistoryPage},      // the stick right
    };
    int i = 0;
    for (const Step& step : steps) {
        feed(step.event);
        EXPECT_EQ(game.state, ScreenState::Statistics) << "step " << i;
        EXPECT_EQ(sheet.shownPage, step.page) << "step " << i;
        EXPECT_EQ(sheet.historyShown, step.page == S::HistoryPage) << "step " << i;
        EXPECT_EQ(sheet.nextHint.getFillColor() == sf::Color::White, step.page != S::LastBestPage) << "step " << i;
        EXPECT_EQ(sheet.previousHint.getFillColor() == sf::Color::White, step.page != S::RecordsPage) << "step " << i++;
    }
    EXPECT_EQ(game.menu.selectedMode, GameMode::Realistic) << "the sheet's arrows are no mode choice";
    EXPECT_EQ(sheet.previousHint.getString(), sf::String(L"\u25C4"));
    EXPECT_EQ(sheet.nextHint.getString(), sf::String(L"\u25BA"));

    // Opened again, the sheet starts on its first page.
    game.handleEvent(Events::press(K::Enter), false);
    ASSERT_EQ(game.state, ScreenState::Menu);
    game.handleEvent(Events::press(K::Enter), false);
    game.handleEvent(Events::press(K::Down), false);
    game.handleEvent(Events::press(K::Enter), false);
    ASSERT_EQ(game.state, ScreenState::Statistics);
    EXPECT_FALSE(sheet.historyShown);
}

TEST_F(StatisticsSheetTest, TheSheetsKeysAndClicksKeepTheirMeaningOnBothPages)
{
    const sf::Event click =
        Events::mouseButton(sf::Event::MouseButtonPressed, game.window.mapCoordsToPixel({200.f, 300.f}));
    struct Case {
        sf::Event event;
        bool leftButtonDown;
        ScreenState after;
    };
    const Case cases[] = {
        {Events::press(K::Enter), false, ScreenState::Menu},                      // closes
        {Events::press(K::Space), false, ScreenState::Menu},                      // closes
        {Events::press(K::BackSpace), false, ScreenState::Menu},                  // closes
        {click, true, ScreenState::Menu},                                         // a click anywhere closes
        {Events::padButton(0, Gamepad::buttonB, true), false, ScreenState::Menu}, // a pad's B closes
        {Events::press(K::Escape), false, ScreenState::Exit},                     // ends the program
        {Events::plain(sf::Event::Closed), false, ScreenState::Exit},             // ends the program
        {Events::press(K::Escape), true, ScreenState::Menu}, // the button held only closes the sheet
    };
    for (const bool history : {false, true})
        for (const Case& c : cases) {
            open();
            if (history)
                game.handleEvent(Events::press(K::Right), false);
            ASSERT_EQ(sheet.historyShown, history);
            for (const sf::Event& key : game.gamepad.translate(c.event, false))
                game.handleEvent(key, c.leftButtonDown);
            game.handleEvent(c.event, c.leftButtonDown);
            EXPECT_EQ(game.state, c.after) << "history page " << history << ", event " << c.event.type;
            game.gamepad.releaseAll();
        }
}

TEST_F(StatisticsSheetTest, TheHistoryPageShowsEachModesLastGamesFromTheFile)
{
    // 55 games of Mixed (scores -20 to 34), two of Arcade, none of Realistic,
    // with a damaged line and a last line cut short.
    std::string text;
    std::vector<int> mixed;
    for (int i = 0; i < 55; ++i) {
        text += "17658912" + std::to_string(10 + i) + " 2 " + std::to_string(i - 20) + " 61\n";
        mixed.push_back(i - 20);
        if (i == 30)
            text += "1765891240 3 7 3600\nnoise\n1765891241 3 -2 1\n";
    }
    text += "1765891300 1 5";
    dir.write("data/history.dat", text);
    dir.write("data/rekord.dat", "9 40 3 ");
    open();

    const HistoryPanel& page = sheet.history;
    const HistoryPanel::ModeBlock& realistic = page.modes[0];
    const HistoryPanel::ModeBlock& mix = page.modes[1];
    const HistoryPanel::ModeBlock& arcade = page.modes[2];

    EXPECT_EQ(realistic.summary.games, 0);
    EXPECT_EQ(realistic.noGames.getString(), "No games yet");
    EXPECT_EQ(realistic.record.getString(), "Record: 9") << "the record file's, with no games to show";

    // The last 50 Mixed games, oldest left, on a scale that takes in the record file's 40.
    const std::vector<int> last50(mixed.end() - 50, mixed.end());
    EXPECT_EQ(mix.summary.lastScores, last50);
    const HistoryChart::Geometry want = HistoryChart::layout(last50, 40, HistoryPanel::chartBox(2));
    const HistoryChart::Geometry& got = mix.chart.geometry();
    EXPECT_FLOAT_EQ(got.recordY, want.recordY);
    EXPECT_FLOAT_EQ(got.recordY, HistoryPanel::chartBox(2).top) << "40 tops the scale";
    EXPECT_FLOAT_EQ(got.zeroY, want.zeroY);
    ASSERT_EQ(got.bars.size(), 50u);
    EXPECT_EQ(got.bars.front(), want.bars.front());
    EXPECT_EQ(got.bars.back(), want.bars.back());
    EXPECT_EQ(mix.record.getString(), "Record: 40");
    // 25 to 34; 55 games of 61 s; none of today's rain kept.
    const char* const mixedFigures[] = {"29.5", "55", "0:55:55", "-"};
    const char* const arcadeFigures[] = {"2.5", "2", "1:00:01", "-"};
    for (int i = 0; i < HistoryPanel::figureCount; ++i) {
        EXPECT_EQ(mix.figures[i].getString(), mixedFigures[i]) << i;
        EXPECT_EQ(arcade.figures[i].getString(), arcadeFigures[i]) << i;
    }
    EXPECT_EQ(mix.captions[0].getString(), "Average of last 10");

    // A game shown beats Arcade's record file: the page still says the file's
    // record, as the statistics page does, and draws its line there.
    EXPECT_EQ(arcade.summary.lastScores, (std::vector<int>{7, -2}));
    EXPECT_EQ(arcade.record.getString(), "Record: 3");
    EXPECT_FLOAT_EQ(
        arcade.chart.geometry().recordY, HistoryChart::layout({7, -2}, 3, HistoryPanel::chartBox(3)).recordY);
    EXPECT_GT(arcade.chart.geometry().recordY, HistoryPanel::chartBox(3).top) << "7 tops the scale";
}

TEST_F(StatisticsSheetTest, EachPageDrawsItsOwnTextsAndAModeWithNoGamesSaysSo)
{
    // One game of Realistic and one of Arcade, which leaves Mixed empty between them.
    dir.write("data/history.dat", "1765891200 1 12 40\n1765891300 3 -4 37\n");
    open();
    sf::RenderTexture canvas;
    // As large as the scene, so a box in scene units can be read straight from the image's pixels.
    ASSERT_TRUE(canvas.create(Screen::sceneWidth, Screen::sceneHeight));
    // Light pixels in a box of the scene.
    auto lit = [&](sf::FloatRect box) {
        // Drawn anew on each call, so the count is for the page shown at that moment.
        canvas.clear(sf::Color::Black);
        sheet.draw(canvas);
        canvas.display();
        const sf::Image image = canvas.getTexture().copyToImage();
        int count = 0;
        // The box must lie within the canvas, as Image::getPixel does not check its coordinates.
        for (auto x = static_cast<unsigned>(box.left); x < static_cast<unsigned>(box.left + box.width); ++x)
            for (auto y = static_cast<unsigned>(box.top); y < static_cast<unsigned>(box.top + box.height); ++y) {
                const sf::Color pixel = image.getPixel(x, y);
                // Adds 1 for a pixel whose channels sum to more than 300 of 765, which leaves out
                // the dark parts of the sheet.
                count += pixel.r + pixel.g + pixel.b > 300;
            }
        return count;
    };
    const sf::FloatRect designedRecord = sheet.modes[0].recordLabel.getGlobalBounds();
    const sf::FloatRect noGames = sheet.history.modes[1].noGames.getGlobalBounds();
    // The same strip under two charts. Realistic's must be lit, which shows that the strip does
    // cover the captions and that Mixed's 0 means they are missing.
    const sf::FloatRect mixedCaptions(25.f, HistoryPanel::chartBox(2).top + 86.f, 350.f, 40.f);
    const sf::FloatRect realisticCaptions(25.f, HistoryPanel::chartBox(1).top + 86.f, 350.f, 40.f);

    EXPECT_GT(lit(designedRecord), 40);
    EXPECT_EQ(lit(noGames), 0);
    game.handleEvent(Events::press(K::Right), false);
    EXPECT_EQ(lit(designedRecord), 0) << "the designed page is not drawn under the history";
    EXPECT_GT(lit(noGames), 40) << "Mixed says it has no games";
    EXPECT_EQ(lit(mixedCaptions), 0) << "and shows no figures";
    EXPECT_GT(lit(realisticCaptions), 100);
}

TEST(HistoryPanel, FiguresReadTheSameInEveryLocale)
{
    // One decimal, with halves rounded away from zero: -2.25 gives -2.3. A value that rounds to
    // zero loses its minus sign, so -0.04 reads 0.0.
    const std::pair<double, const char*> averages[] = {
        {0.0, "0.0"}, {7.0, "7.0"}, {-0.5, "-0.5"}, {-0.04, "0.0"}, {-2.25, "-2.3"}, {12.34, "12.3"}, {2.96, "3.0"}};
    for (const auto& [average, text] : averages)
        EXPECT_EQ(HistoryPanel::averageText(average), text) << average;
    // Hours are not wrapped into days and may grow past two digits: 360000 / 3600 = 100. Minutes
    // and seconds are padded to two: 3725 = 3600 + 2 x 60 + 5 gives 1:02:05.
    const std::pair<std::int64_t, const char*> durations[] = {
        {0, "0:00:00"}, {59, "0:00:59"}, {3725, "1:02:05"}, {360000, "100:00:00"}};
    for (const auto& [seconds, text] : durations)
        EXPECT_EQ(HistoryPanel::durationText(seconds), text) << seconds;
}

// On the history page a mode with a record game is watched by its number,
// by V (a pad's X) on the lit Watch that Up, Down and the pointer move, or
// by a click on it; a mode without one, or the first page, watches nothing.
// Its Race beside it races that game, by G (a pad's LB) on the lit one or a
// click.
TEST_F(StatisticsSheetTest, TheHistoryPageWatchesTheRecordGamesThereAre)
{
    dir.write("data/replays/record-realistic.replay", "kept");
    dir.write("data/replays/record-arcade.replay", "kept");
    open();
    struct Step {
        sf::Event event;
        ScreenState screen;
        int watched;
        int lit;
    };
    const sf::FloatRect arcade = [&] {
        game.handleEvent(Events::press(K::Right), false);
        return sheet.history.modes[2].watch.getGlobalBounds();
    }();
    const sf::FloatRect realisticRace = sheet.history.modes[0].race.getGlobalBounds();
    const sf::FloatRect mixedRace = sheet.history.modes[1].race.getGlobalBounds();
    EXPECT_GT(realisticRace.left, sheet.history.modes[0].watch.getGlobalBounds().left + 20.f) << "beside Watch";
    game.handleEvent(Events::press(K::Left), false);
    const Step steps[] = {
        {Events::press(K::Num3), ScreenState::Statistics, 0, 1}, // not on the first page
        {Events::press(K::Right), ScreenState::Statistics, 0, 1},
        {Events::press(K::Num2), ScreenState::Statistics, 0, 1}, // Mixed has none
        {Events::press(K::Numpad3), ScreenState::Watch, 3, 1},
        {Events::press(K::V), ScreenState::Watch, 1, 1},         // Realistic is lit first
        {Events::press(K::Down), ScreenState::Statistics, 0, 3}, // past Mixed to Arcade
        {Events::padButton(0, 2, true), ScreenState::Watch, 3, 3}, {Events::press(K::G), ScreenState::Race, 3, 3},
        {Events::padButton(0, 4, true), ScreenState::Race, 3, 3},
        {Events::press(K::Down), ScreenState::Statistics, 0, 3}, // nothing below Arcade
        {Events::press(K::Up), ScreenState::Statistics, 0, 1}, {Events::press(K::Num1), ScreenState::Watch, 1, 1},
        {Events::mouseButton(sf::Event::MouseButtonPressed, sf::Vector2i(Events::middleOf(arcade))), ScreenState::Watch,
            3, 1},
        // The pointer coming to a Watch lights it for V too.
        {Events::mouseMoved(sf::Vector2i(Events::middleOf(arcade))), ScreenState::Statistics, 0, 3},
        {Events::press(K::V), ScreenState::Watch, 3, 3},
        {Events::mouseButton(sf::Event::MouseButtonPressed, sf::Vector2i(Events::middleOf(realisticRace))),
            ScreenState::Race, 1, 3},
        {Events::mouseButton(sf::Event::MouseButtonPressed, sf::Vector2i(Events::middleOf(mixedRace))),
            ScreenState::Menu, 0, 3}, // Mixed has none: a click there closes the sheet, as anywhere
    };
    int i = 0;
    for (const Step& step : steps) {
        game.state = ScreenState::Statistics;
        game.watchMode = 0;
        feed(step.event);
        EXPECT_EQ(game.state, step.screen) << "step " << i;
        EXPECT_EQ(game.watchMode, step.watched) << "step " << i;
        EXPECT_EQ(sheet.litWatch, step.lit) << "step " << i;
        ++i;
    }
}

TEST_F(StatisticsSheetTest, EachBestGamesLineIsWatchedByKeyClickAndPad)
{
    dir.write("data/best.dat", "1 1765891200 30 61 - 20251216-133000-realistic.replay Ola\n"
                               "1 1765891300 20 61 - 20251216-133500-realistic.replay Ala\n"
                               "1 1765891100 10 61 - 20251216-132500-realistic.replay Gone\n"
                               "3 1765891400 5 61 - - Ewa\n");
    dir.write("data/replays/20251216-133000-realistic.replay", "kept");
    dir.write("data/replays/20251216-133500-realistic.replay", "kept");
    open();
    feed(Events::press(K::Right));
    feed(Events::press(K::Right));
    ASSERT_EQ(sheet.shownPage, StatisticsSheet::FirstBestPage);
    const BestPanel& best = sheet.best;
    ASSERT_EQ(best.rows.size(), 3u);
    EXPECT_EQ(best.lit, 2) << "the newest line";
    EXPECT_EQ(best.chosen, 2);
    EXPECT_TRUE(best.rows[0].watchable);
    EXPECT_FALSE(best.rows[2].watchable) << "its replay is gone from the shelf";

    const std::string first = "data/replays/20251216-133000-realistic.replay";
    const std::string second = "data/replays/20251216-133500-realistic.replay";
    struct Case {
        const char* name;
        std::vector<sf::Event> events;
        int chosen;
        std::string watched; // "" when nothing is watched
    };
    const sf::Vector2i onFirst(Events::middleOf(BestPanel::lineBox(1)));
    const sf::Vector2i onThird(Events::middleOf(BestPanel::lineBox(3)));
    const Case cases[] = {
        {"V", {Events::press(K::V)}, 2, second},
        {"Up and V", {Events::press(K::Up), Events::press(K::V)}, 1, first},
        {"Up at the top", {Events::press(K::Up), Events::press(K::Up)}, 1, ""},
        {"Down past a line without a replay", {Events::press(K::Down), Events::press(K::Down), Events::press(K::V)}, 3,
            ""},
        {"the pad's up and X",
            {Events::padMoved(0, sf::Joystick::PovY, 100.f), Events::padMoved(0, sf::Joystick::PovY, 0.f),
                Events::padButton(0, Gamepad::buttonX, true)},
            1, first},
        {"a click", {Events::mouseButton(sf::Event::MouseButtonPressed, onFirst)}, 1, first},
        {"a click on a line without a replay", {Events::mouseButton(sf::Event::MouseButtonPressed, onThird)}, 3, ""},
    };
    for (const Case& c : cases) {
        // Back from watching, the page is as it was left.
        game.state = ScreenState::Statistics;
        sheet.best.choose(2);
        for (const sf::Event& event : c.events)
            feed(event);
        EXPECT_EQ(sheet.best.chosen, c.chosen) << c.name;
        EXPECT_EQ(game.state, c.watched.empty() ? ScreenState::Statistics : ScreenState::Watch) << c.name;
        if (!c.watched.empty()) {
            EXPECT_EQ(sheet.watchFile, c.watched) << c.name;
            EXPECT_EQ(game.watchMode, GameMode::Realistic) << c.name;
        }
        feed(Events::padButton(0, Gamepad::buttonX, false));
    }
    // G (a pad's LB) races the chosen line's game; a line without a replay races nothing.
    for (const auto& [chosen, press, raced] : {std::tuple{1, Events::press(K::G), first},
             {2, Events::padButton(0, Gamepad::buttonLB, true), second}, {3, Events::press(K::G), std::string()}}) {
        game.state = ScreenState::Statistics;
        sheet.best.choose(chosen);
        feed(press);
        EXPECT_EQ(game.state, raced.empty() ? ScreenState::Statistics : ScreenState::Race) << chosen;
        if (!raced.empty()) {
            EXPECT_EQ(sheet.watchFile, raced) << chosen;
        }
        feed(Events::padButton(0, Gamepad::buttonLB, false));
    }
    // A mode with lines but no replays, and one with none.
    feed(Events::press(K::Right));
    EXPECT_TRUE(sheet.best.rows.empty());
    feed(Events::press(K::Right));
    ASSERT_EQ(sheet.best.rows.size(), 1u);
    EXPECT_EQ(sheet.best.rows[0].line.name, "Ewa");
}
