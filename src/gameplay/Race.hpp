#pragma once

#include "files/Replay.hpp"
#include "gameplay/Engine.hpp"
#include "gameplay/Rerun.hpp"

#include <SFML/Graphics.hpp>

#include <deque>
#include <memory>

// A game raced against a recorded one over the same rain. The recorded game
// is played again beside it, through the rules of an engine of its own that
// nobody sees or hears, frame by frame as far as the live game's play time
// has come: its bucket shows as a ghost where it stood at that time, and its
// score under the player's. The live pipe releases each drop as the recorded
// game released it, whatever either bucket caught, and once the recording
// runs out of drops, as its pipe would have drawn them next. Nothing of the
// ghost counts in the live game.
class Race
{
public:
    explicit Race(const Replay& recording);
    virtual ~Race();
    Race(const Race&) = delete;
    Race& operator=(const Race&) = delete;

    // Makes `live` a race over the recording's rain: its mode's game with
    // the recording's tuning and seed, its ghost and its panel line, and a
    // recording that keeps the rain it was given. Before the game starts.
    void prepare(Engine& live);
    // Brings the ghost to where the recorded game was at the live game's
    // play time, and the panel's lines up to date.
    void follow(const Engine& live);
    // The drop the live pipe releases next.
    Replay::Drop nextDrop(bool withBonus);

    // The ghost's bucket, `opacity` percent opaque (0 hides it), where the
    // recorded bucket stood; not where it stands over `live`'s bucket.
    void drawGhost(sf::RenderTarget& target, const Player& live) const;
    // The ghost's score under the player's, and at GAME OVER how the player
    // did against the recording.
    void drawPanel(sf::RenderTarget& target, const Engine& live) const;
    // Placed under the player's score on the side panel.
    static constexpr float ghostScoreY = 127.f;
    // The GAME OVER line: by how much the player beat the recording or fell short.
    static std::string verdict(int score, int recordedScore);

    // What the ghost shows at a moment of the recorded game.
    struct Shade {
        float playTime = 0.f;
        sf::Vector2f at;
        float rotation = 0.f;
        int score = 0;
        bool over = false;
    };
    // The moment shown: the last recorded frame at or before the live play time.
    const Shade& shown() const { return track.front(); }
    // Closer than this the two buckets overlap too much to tell apart: the
    // ghost hides.
    static constexpr float hiddenWithin = 16.f;

    int opacity = 40;
    Replay recording;
    // "ghost 12" under the player's score, and the GAME OVER line.
    sf::Text ghostScore;
    sf::Text verdictText;
    // The recorded game as it is played again beside the live one.
    Engine& recordedGame() { return *ghost; }

private:
    void stepGhost();
    Shade shadeNow() const;

    std::unique_ptr<Engine> ghost;
    std::unique_ptr<Rerun> rerun;
    // The ghost's moments from the one shown on; a drop asked for early
    // plays the recorded game ahead of the live one.
    std::deque<Shade> track;
    std::size_t handed = 0;
    int scoreShown = 0;
};
