#include "app/Game.hpp"

#include "app/CommandLine.hpp"
#include "files/Error_log.hpp"
#include "files/History.hpp"
#include "files/Language.hpp"
#include "files/Media.hpp"
#include "files/ReplayShelf.hpp"
#include "gameplay/Engine.hpp"
#include "gameplay/GameMode.hpp"
#include "gameplay/Playfield.hpp"
#include "gameplay/ReplayWatch.hpp"
#include "system/Platform.hpp"

#include <algorithm>
#include <utility>

Game::Game(const Settings& settings, std::string settingsPath)
    : settings(settings), menu(window, font), statistics(font), credits(font),
      options(window, font, this->settings, sounds, std::move(settingsPath))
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
        } else if (state == ScreenState::Watch) {
            std::string problem;
            const std::optional<Replay> record =
                Replay::read(ReplayShelf::recordName(GameMode::fileName(watchMode)), problem);
            // Back on the page it was opened from, as it was left.
            state = record && !watchReplay(*record) ? ScreenState::Exit : ScreenState::Statistics;
        } else if (page())
            showMenu();
        else
            return;
    }
}

void Game::play()
{
    controls.inGame = true;
    // At GAME OVER the player may ask for another game of the same mode: the
    // game left is stored like any other, and the next starts at once.
    for (bool again = true; again;) {
        {
            Engine engine(sounds);
            engine.bindings = KeyBindings::of(settings);
            gamepad.gameBindings = engine.bindings;
            engine.mouseSteers = settings.mouse();
            engine.board.speed = settings.speed();
            if (settings.hints() && gamesPlayed(selectedMode) < PlayHint::teachingGames)
                engine.hint.show(engine.board.font, PlayHint::text(selectedMode, engine.bindings, settings.mouse()));
            engine.recording.gameVersion = CommandLine::version();
            engine.keep = [&engine] {
                ReplayShelf::store(engine.recording, GameMode::fileName(engine.board.mode), engine.board.beatsRecord());
            };
            engine.watch = [this](const Replay& replay) { return watchReplay(replay); };
            if (spoken.on()) {
                engine.speak = [this](const std::string& text) { spoken.say(text); };
                // The mode the game is played in is said as it begins.
                spoken.say(_(GameMode::name(selectedMode)));
            }
            engine.run(controls, selectedMode);
            again = engine.again && !Platform::endOfSession();
        }
        // Every game loads and frees its own images, font and drip; hand the
        // freed heap back, or a long session keeps the high-water mark of it.
        Platform::returnFreedMemory();
    }
    controls.inGame = false;
    // A game ended by the end of the session ends the program too.
    switchTo(Platform::endOfSession() ? ScreenState::Exit : ScreenState::Menu);
}

bool Game::watchReplay(const Replay& replay)
{
    const bool wasInGame = controls.inGame;
    controls.inGame = false;
    // What the game or the page held is let go: the replay takes no key of it.
    controls.releaseAll();
    controls.showPointer(true);
    window.setFramerateLimit(Playfield::framesPerSecond);
    const bool back = ReplayWatch(replay, sounds, KeyBindings::of(settings)).run(controls);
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
    return nullptr;
}

void Game::switchTo(ScreenState next)
{
    stillChanged = true;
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
    stillChanged = true;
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
    stillChanged = true;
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
    const int modeBefore = selectedMode;
    const Page::Answer answer = shown->handleEvent(event, leftButtonDown);
    if (answer.next == ScreenState::Watch)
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
    switchTo(answer.next);
}

void Game::toggleMute()
{
    stillChanged = true;
    sounds.setMuted(!sounds.muted());
}

void Game::setAmbienceVolume(int percent)
{
    sounds.setAmbienceVolume(percent);
}

void Game::applySetting(int id)
{
    stillChanged = true;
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
    // The pointer lights the items.
    if (mouse != lastMouse) {
        lastMouse = mouse;
        stillChanged = true;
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
    if (drawKept(target))
        return;
    target.draw(backdrop, sf::RenderStates::Default);
    drawOverDrops(target);
}

void Game::drawOverDrops(sf::RenderTarget& target) const
{
    menu.draw(target);
    if (sounds.muted())
        target.draw(mutedText, sf::RenderStates::Default);
    if (const Page* shown = page(); shown && shown != &menu)
        shown->draw(target);
}

void Game::keepOverDrops(QuadBatch& batch, float scale) const
{
    batch.add(backdrop.pipeSprite);
    menu.keep(batch, scale);
    if (sounds.muted())
        batch.add(mutedText);
    if (const Page* shown = page(); shown && shown != &menu)
        shown->keep(batch, scale);
}

bool Game::drawKept(sf::RenderTarget& target) const
{
    const bool backdropNew = backdrop.keepStill(target);
    if (stillChanged || backdropNew || !keptFrame.keptFor(target)) {
        stillChanged = false;
        QuadBatch pieces;
        keepOverDrops(pieces, PixelText::pixelScale(target));
        if (pieces != overDrops || backdropNew || !keptFrame.keptFor(target)) {
            overDrops = std::move(pieces);
            keptFrame.forget();
            // Drawn as the target would draw it, at its own pixel size, with no drops.
            sf::RenderTexture canvas;
            if (!KeptPicture::prepare(canvas, target))
                return false;
            auto keepOver = [&](KeptPicture& picture) {
                canvas.draw(backdrop.pipeSprite, sf::RenderStates::Default);
                drawOverDrops(canvas);
                canvas.display();
                return picture.keep(canvas);
            };
            canvas.clear(sf::Color(0, 0, 0, 255));
            if (!backdrop.drawStill(canvas) || !keepOver(keptFrame))
                return false;
            // The same pieces alone over nothing: blended as always, they
            // leave each pixel's colour already weighed by how much it
            // covers, which is what one draw over the drops needs.
            canvas.clear(sf::Color::Transparent);
            if (!keepOver(keptOver))
                return false;
        }
    }
    if (!keptFrame.keptFor(target))
        return false;
    keptFrame.draw(target, sf::BlendNone);
    // Where the drops are, everything from the backdrop up, as it would be drawn there.
    const std::vector<sf::FloatRect> areas = backdrop.dropAreas();
    if (areas.empty())
        return true;
    backdrop.drawStillInside(target, areas);
    backdrop.drawDrops(target);
    // What stands over the drops, laid on them as its weights say: one draw,
    // whatever the page holds.
    keptOver.drawInside(target, areas, sf::BlendMode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha));
    return true;
}
