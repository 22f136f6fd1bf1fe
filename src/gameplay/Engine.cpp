#include "gameplay/Engine.hpp"

#include "files/Catalogue.hpp"
#include "gameplay/Controls.hpp"
#include "gameplay/GameMode.hpp"
#include "gameplay/Playfield.hpp"
#include "gameplay/Race.hpp"
#include "gameplay/Wording.hpp"
#include "system/LastSave.hpp"
#include "system/Platform.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>
#include <utility>

Engine::Engine() : ownSounds(std::make_unique<SoundBank>(SoundBank::Ambience::Left)), sounds(*ownSounds)
{
    pipe.sounds = &sounds;
}

Engine::Engine(SoundBank& sounds) : sounds(sounds)
{
    pipe.sounds = &sounds;
}

Engine::~Engine() = default;

void Engine::run(Controls& controls, int mode)
{
    start(mode);
    // A program ended from outside before the game is left still stores it.
    const LastSave::GameInProgress inProgress([this] {
        board.storeResults();
        storeRecordingOnce();
    });
    // Nothing held in the menu or in the last game carries over into this one.
    releaseAll(controls);
    sf::Clock frameClock;
    sf::Clock wobbleClock;
    bool quit = false;
    while (!quit) {
        quit = processEvents(controls);
        if (std::exchange(watchAsked, false) && !quit) {
            Replay sofar = recording;
            sofar.when = static_cast<std::int64_t>(std::time(nullptr));
            sofar.outcome = outcome();
            quit = !watch(sofar);
            // Back at GAME OVER: what was held meanwhile is let go, and the scene is drawn again.
            releaseAll(controls);
            redraw = true;
            frameClock.restart();
        }
        if (atRest()) {
            // Time stands still at rest: the frame after it counts from now.
            frameClock.restart();
            if (!redraw)
                continue;
        }
        step(frameClock.getElapsedTime().asSeconds(), wobbleClock.getElapsedTime().asSeconds());
        frameClock.restart();
        if (gameSeconds(wobbleClock.getElapsedTime().asSeconds()) > sf::seconds(Playfield::wobbleStep).asSeconds())
            wobbleClock.restart();
        render(controls.view());
        controls.display();
        redraw = false;
    }
    controls.showPointer(true);
    storeRecordingOnce();
}

std::string Engine::endWords(bool record) const
{
    std::string said = _("GAME OVER!");
    if (record)
        said += std::string(" ") + _("NEW RECORD!");
    // TRANSLATORS: said aloud at the end of a game, as "score 12".
    said += " " + Wording::fill(_("score %s"), {std::to_string(board.score)}) + ". ";
    return said + BoardOverlay::summary(board.catches, board.misses, board.playTime);
}

void Engine::storeRecordingOnce()
{
    if (recordingStored || !storeRecording || !recordingOn || recording.frames.empty())
        return;
    recordingStored = true;
    finishRecording(static_cast<std::int64_t>(std::time(nullptr)));
    storeRecording();
}

void Engine::start(int mode)
{
    watchHint.setFont(board.font);
    watchHint.setCharacterSize(14);
    watchHint.setFillColor(sf::Color(230, 230, 230));
    watchHint.setString(Wording::fromUtf8(_("R: watch this game")));
    watchHint.setPosition(6.f, Playfield::height - 24.f);
    raceHint = watchHint;
    raceHint.setString(Wording::fromUtf8(_("G: race this game")));
    raceHint.move(watchHint.getLocalBounds().width + 18.f, 0.f);
    board.mode = mode;
    board.loadRecord();
    heardLane = MouseSteering::laneAt(bucket.bucketSprite.getPosition().x);
    redraw = true;
    recording.mode = mode;
    recording.tuning = pipe.tuning();
    recording.seed = pipe.seed;
    recording.generator = pipe.generator();
    recording.mouseSteers = mouseSteers;
    recording.speed = board.speed;
    board.overlay.showSpeed(board.speed);
}

bool Engine::processEvents(Controls& controls)
{
    bool quit = false;
    sf::Event event;
    // The pointer comes in the window's pixels; the rules want the scene's.
    auto handle = [&](sf::Event& next) {
        if (next.type == sf::Event::MouseMoved) {
            const sf::Vector2f at = controls.view().mapPixelToCoords({next.mouseMove.x, next.mouseMove.y});
            next.mouseMove.x = static_cast<int>(std::floor(at.x));
            next.mouseMove.y = static_cast<int>(std::floor(at.y));
        } else if (next.type == sf::Event::MouseButtonPressed) {
            const sf::Vector2f at = controls.view().mapPixelToCoords({next.mouseButton.x, next.mouseButton.y});
            next.mouseButton.x = static_cast<int>(std::floor(at.x));
            next.mouseButton.y = static_cast<int>(std::floor(at.y));
        }
        return handleEvent(next);
    };
    // At rest nothing moves: sleep until the player or the window says something.
    if (atRest() && !redraw && controls.nextEvent(event, true))
        quit = handle(event);
    while (controls.nextEvent(event, false))
        quit = handle(event) || quit;
    // Uncovered or restored, the window shows nothing of the picture at rest until it is drawn again.
    if (controls.exposed())
        redraw = true;
    if (controls.windowRenewed()) {
        lettingGo = true;
        redraw = true;
        pointerShown = -1;
    }
    if (lettingGo)
        releaseAll(controls);
    showPointer(controls);
    // The session ends (log-out, shutdown, a closed terminal): the game is
    // left as the player leaves it, so its results are stored.
    return quit || Platform::endOfSession();
}

void Engine::releaseAll(Controls& controls)
{
    for (const sf::Event& release : controls.releaseAll())
        handleEvent(release);
    const Replay::Event letGo{Replay::Input::LetGo};
    record(letGo);
    apply(letGo);
}

bool Engine::overBoard(sf::Vector2f point)
{
    return point.x >= 0.f && point.x < Playfield::panelX && point.y >= 0.f && point.y < Playfield::height;
}

void Engine::pointerGone()
{
    if (mouse.steering() && board.mode == GameMode::Realistic)
        bucket.stop();
    mouse.pointerGone();
}

void Engine::showPointer(Controls& controls)
{
    const bool hidden = mouse.steering() && !paused && board.lives > 0;
    if (pointerShown == static_cast<int>(!hidden))
        return;
    pointerShown = !hidden;
    controls.showPointer(!hidden);
}

std::optional<Replay::Event> Engine::inputOf(const sf::Event& event, const KeyBindings& keys, bool over)
{
    using Input = Replay::Input;
    switch (event.type) {
    case sf::Event::Closed:
        return Replay::Event{Input::Leave};
    case sf::Event::JoystickDisconnected:
        return Replay::Event{Input::PadUnplugged};
    case sf::Event::LostFocus:
        return Replay::Event{Input::FocusLost};
    case sf::Event::MouseLeft:
        return Replay::Event{Input::PointerLeft};
    case sf::Event::MouseMoved:
        return Replay::Event{Input::PointerMoved, event.mouseMove.x, event.mouseMove.y};
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased:
        break;
    default:
        return std::nullopt;
    }
    const bool pressed = event.type == sf::Event::KeyPressed;
    const sf::Keyboard::Key key = event.key.code;
    const KeyBindings::Action action = keys.actionOf(key);
    if (!pressed && key == sf::Keyboard::Escape)
        return Replay::Event{Input::Leave};
    // Over, Enter or Space (a pad's A) leave this game for a new one of the
    // same mode; a key the player made the mute key still mutes.
    if (pressed && over && action != KeyBindings::Mute && (key == sf::Keyboard::Enter || key == sf::Keyboard::Space))
        return Replay::Event{Input::Leave};
    if (pressed && action == KeyBindings::Pause)
        return Replay::Event{Input::Pause};
    if (pressed && action == KeyBindings::Mute)
        return Replay::Event{Input::Mute};
    if (action == KeyBindings::Left)
        return Replay::Event{pressed ? Input::LeftPress : Input::LeftRelease};
    if (action == KeyBindings::Right)
        return Replay::Event{pressed ? Input::RightPress : Input::RightRelease};
    if (pressed && action == KeyBindings::Down)
        return Replay::Event{Input::DownPress};
    return std::nullopt;
}

bool Engine::handleEvent(const sf::Event& event)
{
    // Whatever the player or the window does, the picture at rest is drawn
    // anew; only a pointer or a stick moving over it changes nothing.
    if (event.type != sf::Event::MouseMoved && event.type != sf::Event::JoystickMoved)
        redraw = true;
    const bool over = board.lives <= 0;
    // Watching the game so far is no input of the game's; a click on its
    // hint does what its key does, unless a click is the one switch.
    const bool click = over && !oneSwitch && event.type == sf::Event::MouseButtonPressed
                       && event.mouseButton.button == sf::Mouse::Left;
    const auto clicked = [&](const sf::Text& hint) { return click && hintArea(hint).contains(clickPoint(event)); };
    if (over && watch
        && ((event.type == sf::Event::KeyPressed && event.key.code == watchKey
                && bindings.actionOf(event.key.code) != KeyBindings::Mute)
            || clicked(watchHint))) {
        watchAsked = true;
        return false;
    }
    // Racing the game just played leaves it, stored like any other.
    if (over && raceable && recordingOn
        && ((event.type == sf::Event::KeyPressed && event.key.code == raceKey
                && bindings.actionOf(event.key.code) != KeyBindings::Mute)
            || clicked(raceHint))) {
        raceAgain = true;
        const Replay::Event leave{Replay::Input::Leave};
        record(leave);
        return apply(leave);
    }
    // With one switch its press is a lane or a turn, and its release nothing.
    const std::optional<bool> switchPressed = oneSwitch ? switchEdge(event, bindings) : std::nullopt;
    if (switchPressed) {
        // A key held repeats its press: one press, one step.
        const bool repeated = *switchPressed && switchHeld;
        switchHeld = *switchPressed;
        if (repeated)
            return false;
    }
    const std::optional<Replay::Event> input = switchPressed ? switchInput(event) : inputOf(event, bindings, over);
    if (!input)
        return false;
    if (input->input == Replay::Input::Leave && over && (event.type == sf::Event::KeyPressed || switchPressed))
        again = true;
    record(*input);
    return apply(*input);
}

sf::FloatRect Engine::hintArea(const sf::Text& hint)
{
    // The line the hint stands on, a little wider than its letters.
    const sf::FloatRect letters = hint.getGlobalBounds();
    return {letters.left - 4.f, hint.getPosition().y - 4.f, letters.width + 8.f, 28.f};
}

sf::Vector2f Engine::clickPoint(const sf::Event& event)
{
    return {static_cast<float>(event.mouseButton.x), static_cast<float>(event.mouseButton.y)};
}

std::optional<bool> Engine::switchEdge(const sf::Event& event, const KeyBindings& keys)
{
    const bool pressed = event.type == sf::Event::KeyPressed || event.type == sf::Event::MouseButtonPressed;
    if (event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased) {
        const std::vector<sf::Keyboard::Key>& right = keys.keysOf(KeyBindings::Right);
        // A pad's A comes as Enter.
        if ((!right.empty() && event.key.code == right[0]) || event.key.code == sf::Keyboard::Enter)
            return pressed;
    }
    if ((event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased)
        && event.mouseButton.button == sf::Mouse::Left)
        return pressed;
    return std::nullopt;
}

std::optional<Replay::Event> Engine::switchInput(const sf::Event& event) const
{
    using Input = Replay::Input;
    const std::optional<bool> pressed = switchEdge(event, bindings);
    if (!pressed || !*pressed)
        return std::nullopt;
    // Pressed in the GAME OVER scene's first moments it would start a game unseen.
    if (board.lives <= 0)
        return atRest() ? std::optional<Replay::Event>(Replay::Event{Input::Leave}) : std::nullopt;
    // Paused (the window lost its focus, say), the switch resumes.
    if (paused)
        return Replay::Event{Input::Pause};
    if (board.mode == GameMode::Realistic)
        return Replay::Event{bucket.getDirection() == Player::Right ? Input::LeftPress : Input::RightPress};
    // From the lane the bucket stands in to the next; from where it starts,
    // between the lanes, to the middle one.
    const float x = bucket.bucketSprite.getPosition().x;
    if (x == Playfield::lanes[0].bucketX)
        return Replay::Event{Input::DownPress};
    if (x == Playfield::lanes[1].bucketX)
        return Replay::Event{Input::RightPress};
    if (x == Playfield::lanes[2].bucketX)
        return Replay::Event{Input::LeftPress};
    return Replay::Event{Input::DownPress};
}

bool Engine::apply(const Replay::Event& input)
{
    using Input = Replay::Input;
    switch (input.input) {
    case Input::Leave:
        return true;
    case Input::PadUnplugged:
        bucket.stop();
        lettingGo = true;
        return false;
    case Input::FocusLost:
        // Nobody comes back to a drop already falling: a game left alone waits.
        if (board.lives > 0 && !paused)
            togglePause();
        pointerGone();
        return false;
    case Input::PointerLeft:
        pointerGone();
        return false;
    case Input::LetGo:
        bucket.stop();
        mouse.pointerGone();
        lettingGo = false;
        return false;
    case Input::PointerMoved: {
        const sf::Vector2f at(static_cast<float>(input.x), static_cast<float>(input.y));
        // A paused or finished game isn't steered; after a pause only a new
        // move of the pointer steers, as only a new press of a key does.
        if (!mouseSteers || paused || board.lives <= 0 || !overBoard(at))
            pointerGone();
        else if (mouse.pointerAt(at.x, at.y) && board.mode != GameMode::Realistic)
            bucket.setLane(MouseSteering::laneAt(at.x));
        return false;
    }
    case Input::Pause:
        togglePause();
        return false;
    case Input::Mute:
        sounds.setMuted(!sounds.muted());
        return false;
    default:
        break;
    }
    const bool pressed =
        input.input == Input::LeftPress || input.input == Input::RightPress || input.input == Input::DownPress;
    // A paused bucket doesn't move, but a key let go while paused still stops it.
    if (paused && pressed)
        return false;
    const bool left = input.input == Input::LeftPress || input.input == Input::LeftRelease;
    const bool right = input.input == Input::RightPress || input.input == Input::RightRelease;
    if (pressed)
        mouse.keyMoved();
    if (board.mode == GameMode::Realistic) {
        if (pressed && left)
            bucket.moveLeft();
        else if (pressed && right)
            bucket.moveRight();
        // Releasing one key while the other already turned the bucket keeps
        // it going; so does one let go while the mouse steers.
        else if (!pressed && mouse.steering())
            return false;
        else if (!pressed && left && bucket.getDirection() != Player::Right)
            bucket.stop();
        else if (!pressed && right && bucket.getDirection() != Player::Left)
            bucket.stop();
    } else if (pressed) {
        if (left)
            bucket.setLane(1);
        else if (input.input == Input::DownPress)
            bucket.setLane(2);
        else if (right)
            bucket.setLane(3);
    }
    return false;
}

void Engine::step(float frameSeconds, float wobbleSeconds)
{
    if (!recordingOn) {
        stepRules(frameSeconds, wobbleSeconds);
        followRace();
        return;
    }
    const Replay::Outcome before = outcome();
    stepRules(frameSeconds, wobbleSeconds);
    followRace();
    Replay::Frame& frame = recording.frames.emplace_back();
    frame.events.swap(recording.lastEvents);
    frame.seconds = frameSeconds;
    frame.wobble = gameSeconds(wobbleSeconds) > sf::seconds(Playfield::wobbleStep).asSeconds();
    frame.catches = board.catches - before.catches;
    frame.misses = board.misses - before.misses;
    if (Replay::isCheckpoint(recording.frames.size() - 1))
        frame.bucketX = bucket.bucketSprite.getPosition().x;
}

void Engine::followRace()
{
    if (!race)
        return;
    race->follow(*this);
    // A race's recording keeps the drops it was given, as it was given them.
    if (recordingOn)
        recording.rain.insert(recording.rain.end(),
            pipe.released.begin() + static_cast<std::ptrdiff_t>(recording.rain.size()), pipe.released.end());
}

void Engine::showFlashes(bool on)
{
    board.overlay.flashes = on;
    pipe.flashes = on;
}

float Engine::gameSeconds(float seconds) const
{
    // Scaled only when slowed: a game at full speed steps by the clock's very bits.
    if (board.speed >= 100)
        return seconds;
    return seconds * (static_cast<float>(board.speed) / 100.f);
}

void Engine::stepRules(float frameSeconds, float wobbleSeconds)
{
    // A stalled machine's frame counts as maxFrameSeconds of the clock at most.
    frameSeconds = gameSeconds(std::min(frameSeconds, maxFrameSeconds));
    wobbleSeconds = gameSeconds(wobbleSeconds);
    // Bursts, fades and marks play out over the frozen GAME OVER scene too.
    if (!paused) {
        pipe.animate(frameSeconds);
        board.overlay.animate(frameSeconds);
    }
    if (board.lives <= 0 || paused)
        return;
    hint.update(frameSeconds);
    checkCatches();
    if (board.mode == GameMode::Realistic && mouse.steering()) {
        const MouseSteering::Glide glide = mouse.glide(bucket.bucketSprite.getPosition().x, frameSeconds, bucket.speed);
        if (glide.arriveAt) {
            bucket.shiftTo(*glide.arriveAt);
            bucket.stop();
        } else if (glide.direction == Player::Left) {
            bucket.moveLeft();
        } else if (glide.direction == Player::Right) {
            bucket.moveRight();
        }
    }
    bucket.update(frameSeconds, wobbleSeconds);
    pipe.update(frameSeconds, board.mode);
    board.update(frameSeconds);
    // The last life gone, the frozen scene is the board's alone.
    if (board.lives <= 0)
        hint.hide();
    // What the frame's catches, misses and lives raised is heard.
    hearFrame();
}

void Engine::hearFrame()
{
    for (const float x : pipe.releasedAt)
        sounds.play(Feedback::Sound::Nozzle, SoundBank::panOf(x));
    pipe.releasedAt.clear();
    // The misses were raised in the order the pipe lost their drops; a life
    // goes where the miss that cost it fell.
    std::size_t miss = 0;
    for (const Feedback::Event event : board.raised) {
        if (speak && (event == Feedback::Event::GameOver || event == Feedback::Event::NewRecord))
            speak(endWords(event == Feedback::Event::NewRecord));
        float pan = 0.f;
        if (event == Feedback::Event::Miss && miss < pipe.missedAt.size())
            lastMissX = pipe.missedAt[miss++];
        if (event == Feedback::Event::Miss || event == Feedback::Event::LifeLost)
            pan = SoundBank::panOf(lastMissX);
        sounds.play(Feedback::cueFor(event).sound, pan);
    }
    board.raised.clear();
    pipe.missedAt.clear();
    // The bucket is heard arriving in another lane, where it is; the lane it
    // starts in is not news.
    const float bucketX = bucket.bucketSprite.getPosition().x;
    const int lane = MouseSteering::laneAt(bucketX);
    if (lane != heardLane)
        sounds.play(Feedback::Sound::BucketMove, SoundBank::panOf(bucketX));
    heardLane = lane;
}

void Engine::render(sf::RenderTarget& target) const
{
    target.clear(sf::Color(0, 0, 0, 255));
    target.draw(board.boardSprite, sf::RenderStates::Default);
    // Under the drops and the bucket: it never hides what is to be caught.
    target.draw(hint, sf::RenderStates::Default);
    target.draw(pipe, sf::RenderStates::Default);
    // Under the live bucket: the player's own never hides behind it.
    if (race)
        race->drawGhost(target, bucket);
    target.draw(bucket, sf::RenderStates::Default);
    target.draw(board, sf::RenderStates::Default);
    if (race)
        race->drawPanel(target, *this);
    if (sounds.muted())
        target.draw(board.overlay.mutedText, sf::RenderStates::Default);
    if (paused)
        board.overlay.drawPause(target);
    if (board.lives <= 0 && watch && recordingOn)
        BoardOverlay::drawFaded(target, watchHint, board.overlay.gameOverShown());
    if (board.lives <= 0 && raceable && recordingOn)
        BoardOverlay::drawFaded(target, raceHint, board.overlay.gameOverShown());
}

bool Engine::atRest() const
{
    // The frozen GAME OVER scene rests once its bursts, fades and mark are over.
    return paused || (board.lives <= 0 && !board.overlay.animating() && !pipe.animating());
}

void Engine::togglePause()
{
    // The frozen GAME OVER scene has nothing to pause.
    if (board.lives <= 0)
        return;
    paused = !paused;
    sounds.play(paused ? Feedback::Event::Pause : Feedback::Event::Resume);
    // What is held now is let go: after the resume only a new press moves the bucket.
    if (paused) {
        bucket.stop();
        mouse.pointerGone();
        lettingGo = true;
    }
}

void Engine::record(const Replay::Event& input)
{
    if (recordingOn)
        recording.lastEvents.push_back(input);
}

void Engine::finishRecording(std::int64_t when)
{
    recording.when = when;
    recording.outcome = outcome();
}

Replay::Outcome Engine::outcome() const
{
    return {board.score, board.lives, board.playTime, board.catches, board.misses};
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
