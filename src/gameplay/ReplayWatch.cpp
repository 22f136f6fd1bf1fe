/*
 * Shows a recorded game on screen at a speed the watcher picks. run() passes events to
 * handleEvent() and the clock's time to advance(), which turns it into whole recorded frames
 * played through rerun, and then draws the result. Two pauses are kept apart: `paused` is the
 * watcher's own, engine.paused belongs to the recorded game.
 */
#include "gameplay/ReplayWatch.hpp"

#include "files/Catalogue.hpp"
#include "gameplay/Playfield.hpp"
#include "gameplay/Wording.hpp"
#include "system/Platform.hpp"

#include <algorithm>

// rerun is given the engine and replay members, so both have to stay declared before it in the
// class: members are built in that order.
ReplayWatch::ReplayWatch(const Replay& replay, SoundBank& sounds, const KeyBindings& playerKeys)
    : replay(replay), bindings(playerKeys), engine(sounds), rerun(engine, this->replay)
{
    sign.setFont(engine.board.font);
    sign.setCharacterSize(16);
    sign.setFillColor(sf::Color(255, 90, 70));
    sign.setPosition(10.f, 6.f);
    signBox.setFillColor(sf::Color(0, 0, 0, 170));
    keys.setFont(engine.board.font);
    keys.setCharacterSize(13);
    keys.setFillColor(sf::Color(230, 230, 230));
    keys.setString(Wording::fromUtf8(_("Right/Left: faster/slower   P: pause   Esc: back")));
    keys.setPosition(6.f, Playfield::height - 20.f);
    relabel();
}

ReplayWatch::~ReplayWatch() = default;

void ReplayWatch::relabel()
{
    sign.setString(Wording::fromUtf8(_("REPLAY")) + sf::String(L" \u00D7") + std::to_string(speed));
    const sf::FloatRect bounds = sign.getGlobalBounds();
    signBox.setPosition(4.f, 4.f);
    // The box starts at 4 and ends 6 pixels past the sign: a right edge at 100 gives a width of
    // 102, and so an end at 106.
    signBox.setSize({bounds.left + bounds.width + 6.f - 4.f, 26.f});
}

bool ReplayWatch::run(Controls& controls)
{
    sf::Clock clock;
    for (;;) {
        sf::Event event;
        // Paused, nothing moves: sleep until the player says something.
        if (paused && controls.nextEvent(event, true)) {
            if (const Answer answer = handleEvent(event); answer != Answer::Stay)
                return answer == Answer::Back;
        }
        while (controls.nextEvent(event, false))
            if (const Answer answer = handleEvent(event); answer != Answer::Stay)
                return answer == Answer::Back;
        if (Platform::endOfSession())
            return false;
        // After a sleep in a pause this holds the whole time slept; advance() cuts it down, so the
        // replay does not leap forward.
        advance(clock.restart().asSeconds());
        render(controls.view());
        controls.display();
    }
}

ReplayWatch::Answer ReplayWatch::handleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::Closed)
        return Answer::Closed;
    if (event.type == sf::Event::KeyReleased && event.key.code == sf::Keyboard::Escape)
        return Answer::Back;
    if (event.type != sf::Event::KeyPressed)
        return Answer::Stay;
    switch (bindings.actionOf(event.key.code)) {
    case KeyBindings::Right:
        // Doubling and halving keep the speed at 1, 2 or 4: the upper end is held by `fastest`,
        // and 1 / 2, which is 0 in whole numbers, is raised back to 1.
        speed = std::min(fastest, speed * 2);
        break;
    case KeyBindings::Left:
        speed = std::max(1, speed / 2);
        break;
    case KeyBindings::Pause:
        paused = !paused;
        break;
    case KeyBindings::Mute:
        engine.sounds.setMuted(!engine.sounds.muted());
        break;
    default:
        break;
    }
    relabel();
    return Answer::Stay;
}

void ReplayWatch::advance(float seconds)
{
    if (paused)
        return;
    // The frame is capped before the speed is applied, so at x4 one pass may still play four times
    // maxFrameSeconds.
    const float watched = std::min(seconds, Engine::maxFrameSeconds) * static_cast<float>(speed);
    if (rerun.over()) {
        // The last scene's bursts and fades play out.
        engine.pipe.animate(watched);
        engine.board.overlay.animate(watched);
        return;
    }
    // A pause in the recording holds the frames back until it has been shown long enough. The time
    // counted is already sped up, so 1.5 s at x1 last 0.375 s at x4.
    if (engine.paused && pauseShown < pauseShownSeconds) {
        pauseShown += watched;
        return;
    }
    // Time too short for a whole recorded frame is carried over. With frames of 0.016 s, 0.040 s
    // play two of them and leave 0.008 s owed.
    owed += watched;
    while (!rerun.over() && owed >= rerun.nextSeconds()) {
        owed -= rerun.nextSeconds();
        const bool wasPaused = engine.paused;
        rerun.next();
        if (engine.paused && !wasPaused) {
            // Stopping here lets the pause be seen; the time still owed is kept and played after
            // it.
            pauseShown = 0.f;
            break;
        }
    }
}

void ReplayWatch::render(sf::RenderTarget& target) const
{
    // The board is drawn first, so the sign and the key line lie over it.
    engine.render(target);
    target.draw(signBox, sf::RenderStates::Default);
    target.draw(sign, sf::RenderStates::Default);
    target.draw(keys, sf::RenderStates::Default);
    if (paused && !engine.paused)
        engine.board.overlay.drawPause(target);
}
