#pragma once

#include "app/CreditsSheet.hpp"
#include "app/GameControls.hpp"
#include "app/Gamepad.hpp"
#include "app/MainMenu.hpp"
#include "app/MenuPace.hpp"
#include "app/MenuPicture.hpp"
#include "app/NameSheet.hpp"
#include "app/OneSwitch.hpp"
#include "app/OptionsSheet.hpp"
#include "app/Screen.hpp"
#include "app/ScreenState.hpp"
#include "app/SpokenMenus.hpp"
#include "app/StatisticsSheet.hpp"
#include "backdrop/TloMenu.hpp"
#include "files/Replay.hpp"
#include "files/Settings.hpp"
#include "gameplay/GameMode.hpp"
#include "gameplay/SoundBank.hpp"

#include <SFML/Graphics.hpp>

#include <optional>

// The application: the window and its controllers, the animated backdrop, the
// sound bank, and the switching between the pages of the menus and the games
// played from them.
class Game
{
public:
    // The player's settings as main read them: the window opens in full
    // screen if they ask, and every sound plays at their volume.
    explicit Game(const Settings& settings = Settings(), std::string settingsPath = Settings::path);
    virtual ~Game();

    // Shows the menus and plays games until the player leaves.
    void run();
    // One game in the window with the mode chosen in the menu (or the race
    // or today's rain asked for).
    void play();
    // The next game races this recording over its rain, in its mode.
    void startRace(const Replay& recording);
    // The next game is the mode's game of today's rain.
    void startToday(int mode);
    // Shows a recorded game in the window until the player goes back; false
    // when the window was closed or the session ended meanwhile.
    bool watchReplay(const Replay& replay);
    // The games of a mode the history holds: a player's first few are taught.
    static int gamesPlayed(int mode);
    // The menus' frame loop, until a game is to be played or the program ends.
    void showMenu();

    // The menu loop's pieces, so a test can drive the menus without a clock.
    // A click acts on the left button's press, where that press happened;
    // leftButtonDown is the button's state now.
    void handleEvent(const sf::Event& event, bool leftButtonDown);
    // What one switch did in the menus: the page's highlight on, or its choice.
    void heedSwitch(OneSwitch::Act act);
    void menuFrame(float dt, sf::Vector2f mouse);
    void drawMenu(sf::RenderTarget& target) const;
    // Shows another screen; a page entered anew lays itself out.
    void switchTo(ScreenState next);
    // The page on show, or none while a game is played or at the end.
    Page* page();
    const Page* page() const;
    // Mouse position in the view's coordinates, whatever the window's size.
    sf::Vector2f mousePosition() const;
    // Turns the sound bank's mute switch (M) over: every sound, the rain and
    // the drip included.
    void toggleMute();
    // The rain's share of the master volume, 0 to 100.
    void setAmbienceVolume(int percent);
    // Applies what the options sheet changed.
    void applySetting(int id);
    // Gives the rain its own volume from the settings.
    void applyAmbience();
    // How fast the menus draw now: from whether the window is seen and has
    // the focus, and the player's background rate.
    MenuPace::Pace menuPace() const;

    // Read once at start; the options sheet changes and saves them.
    Settings settings;
    TloMenu backdrop;
    sf::RenderWindow window;
    Screen screen;
    Gamepad gamepad;
    // One for the menus and the games alike, so what is held in one is let go in the next.
    GameControls controls{window, screen, gamepad};
    ScreenState state = ScreenState::Exit;
    // The mode the next game is played in, as the menu last answered it, and
    // the mode whose record game is watched next (GameMode values; 0 for none).
    int selectedMode = GameMode::Realistic;
    int watchMode = 0;
    // What the next game is besides its mode: a race of this recording, or
    // today's rain; neither for an ordinary game.
    std::optional<Replay> raceOf;
    bool todaysRain = false;
    sf::Font font;
    // Every sound of the menus and the games, and the rain under them all,
    // loaded once at the start so that a game starts without loading them.
    SoundBank sounds{SoundBank::Ambience::Later};
    sf::Text mutedText;
    MainMenu menu;
    StatisticsSheet statistics;
    CreditsSheet credits;
    OptionsSheet options;
    NameSheet names;

    // A game left: into the table of best games if it made it, as "—" until
    // the name sheet names it; a line it pushed out lets its replay go.
    // `replayFile` is where the shelf kept it ("" for nowhere).
    // A race, a game of today's rain and one played slower than 100 % are
    // marked so in their lines (`mark`, as BestTable::markOf makes it).
    void enterBestGame(int mode, std::int64_t when, int score, std::int64_t seconds, const std::string& replayFile,
        const std::string& mark = "");
    // The menus read aloud (speech = 1).
    SpokenMenus spoken;
    // The language the game speaks now, as a code ("en", "pl").
    std::string language() const;

    // The menus' switch, when the player plays with one.
    OneSwitch menuSwitch;

private:
    // The recording the statistics' pages chose to watch or race; none when
    // it can't be read.
    std::optional<Replay> chosenRecording() const;
    // Follows a page's answer to an event (none for the switch's): the mode,
    // the sound, the next screen.
    void heed(Page* shown, const Page::Answer& answer, const sf::Event& event);
    // Everything drawn over the backdrop's drops but its pipe: the menu, the
    // muted sign and a sheet.
    void listOverDrops(PieceList& pieces, float scale) const;

    sf::Vector2f lastMouse{-1.f, -1.f};
    // The menus' still part, kept between frames.
    mutable MenuPicture picture;
};
