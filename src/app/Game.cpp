#include "app/Game.hpp"

#include "app/CommandLine.hpp"
#include "app/PieceDrawer.hpp"
#include "app/PixelText.hpp"
#include "files/BestTable.hpp"
#include "files/Error_log.hpp"
#include "files/History.hpp"
#include "files/Language.hpp"
#include "files/Media.hpp"
#include "files/ReplayShelf.hpp"
#include "files/TodaysRain.hpp"
#include "gameplay/Engine.hpp"
#include "gameplay/GameMode.hpp"
#include "gameplay/Playfield.hpp"
#include "gameplay/Race.hpp"
#include "gameplay/ReplayWatch.hpp"
#include "system/Platform.hpp"

#include <algorithm>
#include <utility>

Game::Game(const Settings& settings, std::string settingsPath)
    : settings(settings), menu(window, font), statistics(font), credits(font),
      options(window, font, this->settings, sounds, settingsPath),
      names(window, font, this->settings, std::move(settingsPath))
{
    sounds.setVolume(settings.volume());
    sounds.setPanning(settings.panning());
    options.changed = [this](int id) { applySetting(id); };
    applyAmbience();
    screen.open(window, settings.fullscreen());
    if (!loadOrLog(font, Media::font))
        return;
    BoardOverlay::setUpMutedSign(mutedText, font);
    switchTo(ScreenState::Menu);
    sounds.startAmbience();
    spoken.setOn(settings.speech(), language());
}

std::string Game::language() const
{
    return Language::choose(settings.language(), Language::systemName());
}

Game::~Game() = default;

void Game::run()
{
    for (;;) {
        if (state == ScreenState::Play) {
            play();
        } else if (state == ScreenState::Today) {
            startToday(selectedMode);
        } else if (state == ScreenState::Race) {
            const std::optional<Replay> record = chosenRecording();
            if (record)
                startRace(*record);
            else
                state = ScreenState::Statistics;
        } else if (state == ScreenState::Watch) {
            const std::optional<Replay> record = chosenRecording();
            // Back on the page it was opened from, as it was left.
            state = record && !watchReplay(*record) ? ScreenState::Exit : ScreenState::Statistics;
        } else if (page())
            showMenu();
        else
            return;
    }
}

std::optional<Replay> Game::chosenRecording() const
{
    // A line of the best games, or a mode's record game.
    const std::string file =
        statistics.watchFile.empty() ? ReplayShelf::recordName(GameMode::fileName(watchMode)) : statistics.watchFile;
    std::string problem;
    return Replay::read(file, problem);
}

void Game::play()
{
    controls.inGame = true;
    // A race or today's rain started from the command line comes before any
    // menu's first picture, after which the rain is loaded otherwise.
    sounds.loadAmbience();
    // At GAME OVER the player may ask for another game of the same mode: the
    // game left is stored like any other, and the next starts at once.
    for (bool again = true; again;) {
        {
            // Made first, so it outlives the game that asks it for drops.
            std::unique_ptr<Race> race;
            if (raceOf) {
                race = std::make_unique<Race>(*raceOf);
                race->opacity = settings.ghost();
                // The menu shows the mode raced when the player comes back.
                selectedMode = raceOf->mode;
                menu.selectMode(selectedMode);
            }
            Engine engine(sounds);
            engine.bindings = KeyBindings::of(settings);
            gamepad.gameBindings = engine.bindings;
            engine.board.speed = settings.speed();
            engine.showFlashes(settings.flashes());
            // A switch is pressed where the pointer happens to be: it never steers.
            engine.oneSwitch = settings.oneSwitch();
            engine.mouseSteers = settings.mouse() && !settings.oneSwitch();
            if (settings.hints() && gamesPlayed(selectedMode) < PlayHint::teachingGames)
                engine.hint.show(engine.board.font,
                    settings.oneSwitch() ? PlayHint::switchText(selectedMode, engine.bindings)
                                         : PlayHint::text(selectedMode, engine.bindings, settings.mouse()));
            engine.recording.gameVersion = CommandLine::version();
            engine.storeRecording = [this, &engine] {
                const std::string file = ReplayShelf::store(
                    engine.recording, GameMode::fileName(engine.board.mode), engine.board.beatsRecord());
                // The history's line and the table's are stamped alike.
                engine.board.leftAt = static_cast<std::time_t>(engine.recording.when);
                enterBestGame(engine.board.mode, engine.recording.when, engine.board.score,
                    static_cast<std::int64_t>(engine.board.playTime), file,
                    BestTable::markOf(
                        engine.recording.raced, engine.recording.day != Replay::noDay, engine.board.speed));
            };
            engine.watch = [this](const Replay& replay) { return watchReplay(replay); };
            engine.raceable = true;
            if (race)
                race->prepare(engine);
            else if (todaysRain) {
                const std::int64_t day = TodaysRain::today();
                engine.pipe.drawFrom(RuntimeRand::Kind::Own, TodaysRain::seed(day, selectedMode));
                engine.recording.day = day;
            }
            if (spoken.on()) {
                engine.speak = [this](const std::string& text) { spoken.say(text); };
                // The mode the game is played in is said as it begins.
                spoken.say(_(GameMode::name(selectedMode)));
            }
            engine.run(controls, selectedMode);
            // Raced at GAME OVER: the game just played is the next one's ghost.
            if (engine.raceAgain && !engine.recording.frames.empty()) {
                raceOf = engine.recording;
                todaysRain = false;
            }
            again = (engine.again || engine.raceAgain) && !Platform::endOfSession();
        }
        // Every game loads and frees its own images, font and drip; hand the
        // freed heap back, or a long session keeps the high-water mark of it.
        Platform::returnFreedMemory();
    }
    controls.inGame = false;
    raceOf.reset();
    todaysRain = false;
    // A game ended by the end of the session ends the program too; one that
    // made the table of best games asks its name first.
    switchTo(Platform::endOfSession() ? ScreenState::Exit
             : names.waiting.empty()  ? ScreenState::Menu
                                      : ScreenState::Name);
}

void Game::enterBestGame(int mode, std::int64_t when, int score, std::int64_t seconds, const std::string& replayFile,
    const std::string& mark)
{
    BestTable::Line line;
    line.mode = mode;
    line.when = when;
    line.score = score;
    line.seconds = seconds;
    line.replay = replayFile.empty() ? "" : ReplayShelf::shortName(replayFile);
    line.name = BestTable::noName;
    line.mark = mark;
    BestTable::Lines dropped;
    const int place = BestTable::add(line, &dropped);
    for (const BestTable::Line& gone : dropped)
        ReplayShelf::letGo(gone.replay);
    if (place > 0)
        names.waiting.push_back({mode, when, line.replay, score, place});
}

void Game::startRace(const Replay& recording)
{
    raceOf = recording;
    todaysRain = false;
    switchTo(ScreenState::Play);
}

void Game::startToday(int mode)
{
    raceOf.reset();
    todaysRain = true;
    selectedMode = mode;
    menu.selectMode(mode);
    switchTo(ScreenState::Play);
}

bool Game::watchReplay(const Replay& replay)
{
    const bool wasInGame = controls.inGame;
    controls.inGame = false;
    // What the game or the page held is let go: the replay takes no key of it.
    controls.releaseAll();
    controls.showPointer(true);
    window.setFramerateLimit(Playfield::framesPerSecond);
    ReplayWatch watch(replay, sounds, KeyBindings::of(settings));
    watch.engine.showFlashes(settings.flashes());
    const bool back = watch.run(controls);
    controls.releaseAll();
    controls.inGame = wasInGame;
    return back && !Platform::endOfSession();
}

int Game::gamesPlayed(int mode)
{
    int games = 0;
    for (const History::Game& game : History::read(History::path))
        games += game.mode == mode;
    return games;
}

Page* Game::page()
{
    return const_cast<Page*>(static_cast<const Game&>(*this).page());
}

const Page* Game::page() const
{
    if (state == ScreenState::Menu)
        return &menu;
    if (state == ScreenState::Statistics)
        return &statistics;
    if (state == ScreenState::Credits)
        return &credits;
    if (state == ScreenState::Options)
        return &options;
    if (state == ScreenState::Name)
        return &names;
    return nullptr;
}

void Game::switchTo(ScreenState next)
{
    picture.lookAgain();
    if (next == state)
        return;
    state = next;
    if (Page* shown = page())
        shown->enter();
}

sf::Vector2f Game::mousePosition() const
{
    return window.mapPixelToCoords(sf::Mouse::getPosition(window));
}

void Game::showMenu()
{
    controls.inGame = false;
    // Entered anew after a game: the title and the items are laid out again.
    menu.enter();
    picture.lookAgain();
    sf::Clock menuClock;
    while (page()) {
        // The session ends: the program goes as if the player chose Exit.
        if (Platform::endOfSession()) {
            switchTo(ScreenState::Exit);
            break;
        }
        const sf::Vector2f mouse = mousePosition();
        sf::Event event;
        // Nobody can see the menus: sleep until the player or the window says
        // something, as a paused game does.
        if (menuPace() == MenuPace::Pace::Rest && controls.nextEvent(event, true))
            handleEvent(event, sf::Mouse::isButtonPressed(sf::Mouse::Left));
        while (page() && controls.nextEvent(event, false))
            handleEvent(event, sf::Mouse::isButtonPressed(sf::Mouse::Left));
        const MenuPace::Pace pace = menuPace();
        if (pace == MenuPace::Pace::Rest) {
            // Nothing is drawn, but the rain goes on; the backdrop takes up
            // where it was when the window shows again.
            menuClock.restart();
            continue;
        }
        window.setFramerateLimit(MenuPace::frameLimit(pace, settings.backgroundFps()));
        menuFrame(menuClock.restart().asSeconds(), mouse);
        drawMenu(window);
        window.display();
        // The first picture is up: now the rain may take its time to load.
        sounds.loadAmbience();
    }
    window.setFramerateLimit(Playfield::framesPerSecond);
}

MenuPace::Pace Game::menuPace() const
{
    return MenuPace::of(controls.seen(), controls.focused(), settings.backgroundFps());
}

void Game::handleEvent(const sf::Event& event, bool leftButtonDown)
{
    picture.lookAgain();
    Page* shown = page();
    if (!shown)
        return;
    // The player's mute keys mute in the menus too, but not while a page
    // takes every key (the options sheet waiting for a key to bind).
    if (event.type == sf::Event::KeyPressed && !shown->takesEveryKey()
        && KeyBindings::of(settings).actionOf(event.key.code) == KeyBindings::Mute) {
        toggleMute();
        return;
    }
    // With one switch, its presses walk the menus and its holds choose.
    if (settings.oneSwitch() && !shown->takesEveryKey())
        if (const std::optional<bool> pressed = Engine::switchEdge(event, KeyBindings::of(settings))) {
            heedSwitch(*pressed ? menuSwitch.press() : menuSwitch.release());
            return;
        }
    heed(shown, shown->handleEvent(event, leftButtonDown), event);
}

void Game::heedSwitch(OneSwitch::Act act)
{
    Page* shown = page();
    if (!shown || act == OneSwitch::Act::None)
        return;
    picture.lookAgain();
    heed(shown, act == OneSwitch::Act::Step ? shown->switchStep() : shown->switchChoice(), sf::Event{});
}

void Game::heed(Page* shown, const Page::Answer& answer, const sf::Event& event)
{
    const int modeBefore = selectedMode;
    if (answer.next == ScreenState::Watch || answer.next == ScreenState::Race)
        watchMode = answer.mode;
    else if (shown != &menu && answer.next == ScreenState::Menu)
        // A click that closes a sheet still chooses the mode button under it.
        selectedMode = menu.takeModeClick(event);
    else if (answer.mode)
        selectedMode = answer.mode;
    // The mode chosen is said as it changes.
    if (selectedMode != modeBefore && spoken.on())
        spoken.say(_(GameMode::name(selectedMode)));
    if (answer.cue == Page::Answer::Cue::Choice)
        sounds.play(Feedback::Event::MenuChoice);
    else if (answer.cue == Page::Answer::Cue::Move)
        sounds.play(Feedback::Event::MenuMove);
    const bool named = shown == &names && answer.next == ScreenState::Statistics;
    switchTo(answer.next);
    // The last game named is shown lit in its table.
    if (named)
        statistics.showBest(names.namedMode);
}

void Game::toggleMute()
{
    picture.lookAgain();
    sounds.setMuted(!sounds.muted());
}

void Game::setAmbienceVolume(int percent)
{
    sounds.setAmbienceVolume(percent);
}

void Game::applySetting(int id)
{
    picture.lookAgain();
    // The volume and the language the sheet applied itself; the other pages
    // speak the new language from their next layout on.
    if (id == Settings::Language || id == OptionsSheet::defaultsRow) {
        menu.enter();
        backdrop.relabel();
        BoardOverlay::setUpMutedSign(mutedText, font);
    }
    if (id == Settings::Ambience || id == OptionsSheet::defaultsRow)
        applyAmbience();
    if (id == Settings::Panning || id == OptionsSheet::defaultsRow)
        sounds.setPanning(settings.panning());
    if (id == Settings::Speech || id == Settings::Language || id == OptionsSheet::defaultsRow)
        spoken.setOn(settings.speech(), language());
}

void Game::applyAmbience()
{
    setAmbienceVolume(settings.ambience());
}

void Game::menuFrame(float dt, sf::Vector2f mouse)
{
    // The switch held long enough chooses.
    if (settings.oneSwitch())
        heedSwitch(menuSwitch.advance(dt));
    // The pointer lights the items.
    if (mouse != lastMouse) {
        lastMouse = mouse;
        picture.lookAgain();
    }
    // The items are lit even under a sheet.
    menu.update(dt, mouse);
    if (Page* shown = page(); shown && shown != &menu)
        shown->update(dt, mouse);
    backdrop.update(std::min(dt, Engine::maxFrameSeconds));
    // What the frame lit is said; what waits is handed on, never waited for.
    spoken.follow(page());
    spoken.pump();
}

void Game::drawMenu(sf::RenderTarget& target) const
{
    target.clear(sf::Color(0, 0, 0, 255));
    const auto overDrops = [this](PieceList& pieces, float scale) { listOverDrops(pieces, scale); };
    if (picture.draw(target, backdrop, overDrops))
        return;
    target.draw(backdrop, sf::RenderStates::Default);
    PieceDrawer drawer(target);
    listOverDrops(drawer, PixelText::pixelScale(target));
}

void Game::listOverDrops(PieceList& pieces, float scale) const
{
    menu.listPieces(pieces, scale);
    if (sounds.muted())
        pieces.add(mutedText);
    if (const Page* shown = page(); shown && shown != &menu)
        shown->listPieces(pieces, scale);
}
