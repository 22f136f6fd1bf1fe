#pragma once

#include "files/Replay.hpp"
#include "gameplay/Kapanie.hpp"
#include "gameplay/KeyBindings.hpp"
#include "gameplay/MouseSteering.hpp"
#include "gameplay/Plansza.hpp"
#include "gameplay/PlayHint.hpp"
#include "gameplay/Player.hpp"
#include "gameplay/Playfield.hpp"
#include "gameplay/SoundBank.hpp"

#include <SFML/Graphics.hpp>

#include <functional>
#include <memory>
#include <optional>

class Controls;
class Race;

// One game: the bucket, the board and the pipe, and the frame loop that plays
// them until the player leaves.
class Engine
{
    // The bank of a game made without the program's; made before `sounds`,
    // which refers to one or the other.
    std::unique_ptr<SoundBank> ownSounds;

public:
    // A game with a sound bank of its own, loaded with it.
    Engine();
    // A game that plays its sounds through the program's bank, so that
    // starting it loads no sound but the drip.
    explicit Engine(SoundBank& sounds);
    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Plays one game with the window and controllers behind `controls`;
    // returns when the player has left it.
    void run(Controls& controls, int mode);

    // What run does, piece by piece, so a test can drive a game without a clock.
    void start(int mode);
    // The one door from the window to the rules: the input a window event is
    // to a game (`over` at GAME OVER), as the keys are bound; nothing for an
    // event the rules don't take.
    static std::optional<Replay::Event> inputOf(const sf::Event& event, const KeyBindings& keys, bool over);
    // A window event: its input recorded and applied. True when it leaves the
    // game (at the end of the frame). A pointer's position is in the scene's
    // coordinates (processEvents maps the window's pixels there).
    bool handleEvent(const sf::Event& event);
    // The only way anything reaches the rules, in a game played, watched or
    // verified alike; true for the input that leaves the game.
    bool apply(const Replay::Event& input);
    // The events of one frame; true when one of them leaves the game, or the
    // session is ending (Platform::endOfSession). At rest it first sleeps
    // until there is one.
    bool processEvents(Controls& controls);
    // Lets go of everything the player held: the bucket stops and moves again
    // only on a new press.
    void releaseAll(Controls& controls);
    // The update phase of one frame; nothing moves once the lives are gone or
    // while the game is paused. A frame counts at most maxFrameSeconds, so a
    // stalled machine costs the player no more than that.
    void step(float frameSeconds, float wobbleSeconds);
    // The rules of a frame, unrecorded: what step records and plays.
    void stepRules(float frameSeconds, float wobbleSeconds);
    void togglePause();
    void render(sf::RenderTarget& target) const;
    // Paused or over: nothing moves, so nothing need be drawn until something happens.
    bool atRest() const;

    void checkCatches();

    // The recording's result, from the board as the game was left.
    void finishRecording(std::int64_t when);
    // What the game has reached so far, as a recording keeps it.
    Replay::Outcome outcome() const;

    // Played with one switch: the first key bound to Right, a pad's A (Enter)
    // or a left click moves the bucket a lane on, from the right lane round
    // to the left, or in Realistic turns its glide; its release does nothing.
    // Paused, it resumes; at GAME OVER, once the scene stands still, it plays again.
    bool oneSwitch = false;
    // The input the switch's event is, as the bucket stands now: a lane's
    // press or a turn, Leave at GAME OVER; nothing for any other event (and
    // for the switch let go, which the rules never see).
    std::optional<Replay::Event> switchInput(const sf::Event& event) const;
    // The event is the switch pressed (true) or let go (false); nothing for another event.
    static std::optional<bool> switchEdge(const sf::Event& event, const KeyBindings& keys);

    // Off, nothing in the game flashes (the board's marks, a lost life, a
    // floor burst's colours); sounds and fades stay. The player's, not the game's: never recorded.
    void showFlashes(bool on);

    // The seconds the rules take for these seconds of the clock: the game's
    // speed (the board's) scales them, and at 100 % they are the clock's own.
    float gameSeconds(float seconds) const;

    static constexpr float maxFrameSeconds = 0.1f;
    // Over the board, left of the side panel, the pointer steers the bucket.
    static bool overBoard(sf::Vector2f point);

    KeyBindings bindings;
    // While true nothing in the game moves or counts; P resumes.
    bool paused = false;
    // The picture on show is out of date.
    bool redraw = true;
    // Set when the player, at GAME OVER, asks for another game of the same mode.
    bool again = false;
    // The player's switch for steering with the mouse.
    bool mouseSteers = true;
    MouseSteering mouse;
    // How to play, over the board for the first seconds of a first game.
    PlayHint hint;
    // The game as it is played, to be kept and watched again; a game played
    // again from a recording records nothing.
    Replay recording;
    bool recordingOn = true;
    // Stores the recording (on the replays' shelf) when the game is left or
    // the program ends in it; called once, and only for a game that ran a frame.
    std::function<void()> storeRecording;
    // Shows the recording so far at GAME OVER (watchKey); false when the
    // window was closed meanwhile, which leaves the game.
    std::function<bool(const Replay&)> watch;
    static constexpr sf::Keyboard::Key watchKey = sf::Keyboard::R;
    // "R: watch this game", at the foot of the GAME OVER scene when it can be watched.
    sf::Text watchHint;
    // Says a text aloud when the game is spoken (speech = 1): the end of the
    // game, as endWords has it. Unset, nothing is said.
    std::function<void(const std::string&)> speak;
    // "GAME OVER!" (or with it "NEW RECORD!"), the score and the summary, in
    // the player's language (UTF-8).
    std::string endWords(bool record) const;

    // A race's ghost and the rain it was given; none for other games.
    Race* race = nullptr;
    // Set when the player, at GAME OVER, asks to race the game just played;
    // the game is left, stored like any other.
    bool raceAgain = false;
    // True when the game just played can be raced at GAME OVER (raceKey).
    bool raceable = false;
    static constexpr sf::Keyboard::Key raceKey = sf::Keyboard::G;
    // "G: race this game", beside the watch hint.
    sf::Text raceHint;

    Player bucket;
    Plansza board;
    Kapanie pipe;
    // The game's sounds besides the drip: misses, lives, the end, pause.
    SoundBank& sounds;

private:
    // The race's ghost brought up to this frame, and the drops given kept.
    void followRace();
    // Plays what the frame raised, a drop's sounds from where they happened
    // and the bucket's move at the bucket, and forgets it.
    void hearFrame();
    // Where the last missed drop was, for the life it costs.
    float lastMissX = Playfield::bucketStartX;
    // The lane the bucket was last heard reaching, or started in.
    int heardLane = 2;
    void storeRecordingOnce();
    bool recordingStored = false;
    bool watchAsked = false;
    // The one switch is down.
    bool switchHeld = false;
    void record(const Replay::Event& input);
    // Where a click takes a GAME OVER hint, and where a click (its position
    // in the scene) landed.
    static sf::FloatRect hintArea(const sf::Text& hint);
    static sf::Vector2f clickPoint(const sf::Event& event);
    // Hides the pointer over the board while it steers, shows it otherwise.
    void showPointer(Controls& controls);
    // Hands the bucket back to the keys or lets it go, as a released key does.
    void pointerGone();
    // Set by handleEvent when what it saw lets go of everything held: a pause
    // (P, Pause, the focus lost) or a pad unplugged.
    bool lettingGo = false;
    // What the controls were last told of the pointer; unknown at first and
    // after the window was made anew.
    int pointerShown = -1;
};
