#include "gameplay/Engine.hpp"

#include "app/Gamepad.hpp"
#include "app/Screen.hpp"
#include "gameplay/GameMode.hpp"
#include "gameplay/Playfield.hpp"

#include <algorithm>

Engine::Engine() = default;

Engine::~Engine() = default;

void Engine::run(sf::RenderWindow& window, int mode)
{
    start(mode);
    window.setFramerateLimit(Playfield::framesPerSecond);
    sf::Clock frameClock;
    sf::Clock wobbleClock;
    bool quit = false;
    while (!quit) {
        sf::Event event;
        while (window.pollEvent(event)) {
            if (screen && screen->handleEvent(window, event))
                continue;
            // Making the window anew (fullscreen and back) passes the focus
            // through a loss it is already over by the time it is read.
            if (event.type == sf::Event::LostFocus && window.hasFocus())
                continue;
            if (gamepad)
                for (const sf::Event& key : gamepad->translate(event, true))
                    quit = handleEvent(key) || quit;
            quit = handleEvent(event) || quit;
        }
        step(frameClock.getElapsedTime().asSeconds(), wobbleClock.getElapsedTime().asSeconds());
        frameClock.restart();
        if (wobbleClock.getElapsedTime() > sf::seconds(Playfield::wobbleStep))
            wobbleClock.restart();
        render(window);
        window.display();
    }
}

void Engine::start(int mode)
{
    board.mode = mode;
    board.loadRecord();
}

bool Engine::handleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::Closed)
        return true;
    // Nobody comes back to a drop already falling: a game left alone waits.
    if (event.type == sf::Event::LostFocus && board.lives > 0)
        paused = true;
    if (event.type != sf::Event::KeyPressed && event.type != sf::Event::KeyReleased)
        return false;

    const bool pressed = event.type == sf::Event::KeyPressed;
    const sf::Keyboard::Key key = event.key.code;
    const bool left = key == sf::Keyboard::Left || key == sf::Keyboard::A;
    const bool right = key == sf::Keyboard::Right || key == sf::Keyboard::D;
    const bool down = key == sf::Keyboard::Down || key == sf::Keyboard::S;

    if (!pressed && key == sf::Keyboard::Escape)
        return true;
    if (pressed && (key == sf::Keyboard::P || key == sf::Keyboard::Pause)) {
        togglePause();
        return false;
    }
    if (pressed && key == sf::Keyboard::M) {
        pipe.muted = !pipe.muted;
        return false;
    }
    // A paused bucket doesn't move, but a key let go while paused still stops it.
    if (paused && pressed)
        return false;

    if (board.mode == GameMode::Realistic) {
        if (pressed && left)
            bucket.moveLeft();
        else if (pressed && right)
            bucket.moveRight();
        // Releasing one key while the other already turned the bucket keeps it going.
        else if (!pressed && left && bucket.getDirection() != Player::Right)
            bucket.stop();
        else if (!pressed && right && bucket.getDirection() != Player::Left)
            bucket.stop();
    } else if (pressed) {
        if (left)
            bucket.setLane(1);
        else if (down)
            bucket.setLane(2);
        else if (right)
            bucket.setLane(3);
    }
    return false;
}

void Engine::step(float frameSeconds, float wobbleSeconds)
{
    // M reaches every sound, over the frozen GAME OVER scene as well.
    sounds.setMuted(pipe.muted);
    // Bursts, fades and marks play out over the frozen GAME OVER scene too.
    if (!paused) {
        pipe.animate(std::min(frameSeconds, maxFrameSeconds));
        board.animate(std::min(frameSeconds, maxFrameSeconds));
    }
    if (board.lives <= 0 || paused)
        return;
    frameSeconds = std::min(frameSeconds, maxFrameSeconds);
    checkCatches();
    bucket.update(frameSeconds, wobbleSeconds);
    pipe.update(frameSeconds, board.mode);
    board.update(frameSeconds);
    // What the frame raised is counted for the GAME OVER summary, then heard.
    board.tally(pipe.raised);
    sounds.playAll(pipe.raised);
    sounds.playAll(board.raised);
}

void Engine::render(sf::RenderTarget& target) const
{
    target.clear(sf::Color(0, 0, 0, 255));
    target.draw(board.boardSprite, sf::RenderStates::Default);
    target.draw(pipe, sf::RenderStates::Default);
    target.draw(bucket, sf::RenderStates::Default);
    target.draw(board, sf::RenderStates::Default);
    if (pipe.muted)
        target.draw(board.mutedText, sf::RenderStates::Default);
    if (paused)
        board.drawPause(target);
}

void Engine::togglePause()
{
    // The frozen GAME OVER scene has nothing to pause.
    if (board.lives > 0) {
        paused = !paused;
        sounds.setMuted(pipe.muted);
        sounds.play(paused ? Feedback::Event::Pause : Feedback::Event::Resume);
    }
}

void Engine::checkCatches()
{
    const sf::FloatRect catchArea = bucket.catchLine.getGlobalBounds();
    // After a removal the same index holds the next drop, so none is passed over.
    for (std::size_t i = 0; i < pipe.drops.size();) {
        const Kropla& drop = pipe.drops[i];
        if (catchArea.intersects(drop.sweptBounds())) {
            pipe.catchDrop(static_cast<int>(i));
            board.addScore(+1);
            if (board.missCounter != 0)
                --board.missCounter;
        } else if (drop.sprite.getPosition().y > Playfield::missLineY) {
            pipe.dropMissed(static_cast<int>(i));
            ++board.missCounter;
            board.addScore(-1);
        } else {
            ++i;
        }
    }
}
