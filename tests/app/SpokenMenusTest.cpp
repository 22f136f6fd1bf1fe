/*
 * Runs a Game whose menus are spoken over a Unix socket to a listener inside the test, and checks
 * the texts that arrive there. SpokenGame sets up the catalogue, the listener's address and the
 * settings before it makes the game, and takes the first two away again at the end. A key is
 * handled by game.handleEvent, the menu frame after it hands the text on, and listener.poll()
 * collects it, all in one thread. The tests cover the wording in two languages, speech turned off,
 * a listener that stops reading, and the question for a best game's name.
 */
#include "app/Game.hpp"
#include "files/Catalogue.hpp"
#include "support/Events.hpp"
#include "support/ScratchDir.hpp"
#include "support/SpeechListener.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using K = sf::Keyboard;

// A game whose menus are spoken to a listener of the test's own, in a language.
struct SpokenGame {
    // The order matters: the catalogue and the address have to be in place before the Game is
    // made, as it connects and takes its texts from them. The first frame lets the menu's opening
    // words reach the listener.
    explicit SpokenGame(const std::string& language)
    {
        Catalogue catalogue;
        // English needs no file: the texts in the code are English already, and an empty catalogue
        // leaves them as they are.
        if (language != "en") {
            EXPECT_TRUE(
                catalogue.read(std::string(DRIZZLET_BUILD_LOCALE) + "/" + language + "/LC_MESSAGES/drizzlet.mo"));
        }
        Catalogue::install(std::move(catalogue));
        setenv("SPEECHD_ADDRESS", ("unix_socket:" + listener.path()).c_str(), 1);
        Settings settings;
        settings.setText(Settings::Speech, "1");
        settings.setText(Settings::Language, language);
        game = std::make_unique<Game>(settings, "data/settings.txt");
        frame();
    }
    // The environment and the catalogue belong to the process, so both are put back for later
    // tests. The members are destroyed only after this body has run.
    ~SpokenGame()
    {
        unsetenv("SPEECHD_ADDRESS");
        Catalogue::install(Catalogue());
    }
    // One frame of the menus after the event, and whatever the listener got of it.
    void frame() { game->menuFrame(1.f / 60.f, {-1.f, -1.f}), listener.poll(); }
    void press(K::Key key)
    {
        game->handleEvent(Events::press(key), false);
        frame();
    }
    // The last text the listener was asked to say.
    std::string last() const { return listener.spoken().empty() ? "" : listener.spoken().back(); }

    // Declared in this order so that the game, the last, is destroyed first, while its listener
    // and its directory still exist.
    ScratchDir dir;
    SpeechListener listener;
    std::unique_ptr<Game> game;
};

} // namespace

TEST(SpokenMenus, EachItemIsSaidAsItIsLitAndEachSheetAsItOpensInTheGamesLanguage)
{
    struct Step {
        K::Key key;
        const char* english;
        const char* polish;
    };
    // One walk, each step starting where the last one ended. Right therefore means two things: in
    // the menu it changes the mode to Mixed with Statistics still lit, and on the statistics sheet
    // it turns the page.
    const Step steps[] = {
        {K::Down, "Play", "Graj"},
        {K::Down, "Statistics", "Statystyki"},
        {K::Right, "Mixed", "Mieszany"},
        {K::Enter, "Statistics.", "Statystyki."}, // the sheet's title, then its lines
        {K::Right, "History", "Historia"},        // its second page
        {K::BackSpace, "Drizzlet. Mixed. Statistics", "Drizzlet. Mieszany. Statystyki"},
        {K::O, "Options. Volume, 100", "Opcje. G\xc5\x82o\xc5\x9bno\xc5\x9b\xc4\x87, 100"},
        {K::Left, "Volume, 90", "G\xc5\x82o\xc5\x9bno\xc5\x9b\xc4\x87, 90"},
    };
    for (const char* language : {"en", "pl"}) {
        SpokenGame spoken(language);
        ASSERT_TRUE(spoken.listener.connected()) << language;
        const std::vector<std::string>& commands = spoken.listener.commands();
        EXPECT_NE(
            std::find(commands.begin(), commands.end(), std::string("SET SELF LANGUAGE ") + language), commands.end());
        // The menu opened with its title and mode, nothing lit yet.
        const std::string opening = language == std::string("en") ? "Drizzlet. Realistic" : "Drizzlet. Realistyczny";
        EXPECT_EQ(spoken.last(), opening) << language;
        for (const Step& step : steps) {
            const std::size_t before = spoken.listener.spoken().size();
            spoken.press(step.key);
            const std::string wanted = language == std::string("en") ? step.english : step.polish;
            // Exactly one new text for each key: silence fails, and so does saying a thing twice.
            EXPECT_EQ(spoken.listener.spoken().size(), before + 1) << language << ": " << wanted;
            // Compares just the beginning, since a sheet goes on to read its lines after the
            // title.
            EXPECT_EQ(spoken.last().compare(0, wanted.size(), wanted), 0)
                << language << ": said \"" << spoken.last() << "\", not \"" << wanted << "\"";
        }
    }
}

// The listener is up and its address is set, so a connection could be made; the default settings
// alone keep the game from trying.
TEST(SpokenMenus, OffByDefaultNothingConnects)
{
    ScratchDir dir;
    SpeechListener listener;
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + listener.path()).c_str(), 1);
    Game game;
    game.handleEvent(Events::press(K::Down), false);
    game.menuFrame(1.f / 60.f, {-1.f, -1.f});
    listener.poll();
    unsetenv("SPEECHD_ADDRESS");
    EXPECT_FALSE(listener.connected());
    EXPECT_FALSE(game.spoken.on());
}

TEST(SpokenMenus, AListenerThatStopsAnsweringDelaysNoFrame)
{
    SpokenGame spoken("en");
    // From here on the listener reads nothing, so what the game sends stays in the socket until
    // that is full.
    spoken.listener.hold();
    // Thousands of frames, each lighting another item and saying it: every
    // one returns (a frame that waited on the listener would never end), and
    // what could not be handed on is dropped, not piled up.
    const Speech& speech = spoken.game->spoken.speech;
    int frames = 0;
    int framesStuck = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t sent = speech.bytesSent();
        // Down on even rounds and Up on odd ones, so the last of the 3000 keys is an Up and the
        // first item must end up lit.
        spoken.press(i % 2 ? K::Up : K::Down);
        ++frames;
        // Counts the frames in which not one byte could be handed on. More than 1000 of them are
        // asked for below, because without a full socket the test would prove nothing.
        framesStuck += speech.bytesSent() == sent;
        ASSERT_LE(speech.waiting(), 2u);
    }
    EXPECT_EQ(frames, 3000);
    EXPECT_GT(framesStuck, 1000) << "the listener's socket never filled";
    EXPECT_GT(speech.textsDropped(), 1000u);
    EXPECT_EQ(spoken.game->menu.highlighted, 0) << "every key of those frames was handled";
    // A listener that doesn't read costs texts, not the connection: speech must still be on.
    EXPECT_TRUE(spoken.game->spoken.on());
}

TEST(SpokenMenus, ANewBestGameIsSaidAsItsNameIsAsked)
{
    for (const char* language : {"en", "pl"}) {
        SpokenGame spoken(language);
        // The game is entered with a score of 12 and an empty name, before the switch to the
        // screen that asks for one. That score is looked for in the spoken text in both languages.
        spoken.game->enterBestGame(GameMode::Mixed, 1765891200, 12, 61, "");
        spoken.game->switchTo(ScreenState::Name);
        spoken.frame();
        const std::string wanted = language == std::string("en") ? "New best game! Mixed" : "Nowa najlepsza gra!";
        EXPECT_EQ(spoken.last().compare(0, wanted.size(), wanted), 0) << language << ": said " << spoken.last();
        EXPECT_NE(spoken.last().find("12"), std::string::npos) << "its score";
    }
}
