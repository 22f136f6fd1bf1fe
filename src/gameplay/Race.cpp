/*
 * Plays a recording again in a second engine beside the live game and feeds its drops to the live
 * pipe. prepare() ties the two together before the game starts; from then on follow() keeps the
 * ghost level with the live play time and nextDrop() answers the pipe. Both may step the recorded
 * game, and each step adds a moment to track, whose front is the one drawn.
 */
#include "gameplay/Race.hpp"

#include "files/Catalogue.hpp"
#include "gameplay/GameMode.hpp"
#include "gameplay/Playfield.hpp"
#include "gameplay/Wording.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

Race::Race(const Replay& recording) : recording(recording), ghost(std::make_unique<Engine>())
{
    // Plain `recording` would name the parameter here; the race's own copy lives as long as the
    // race does.
    rerun = std::make_unique<Rerun>(*ghost, this->recording);
    // Nobody hears the ghost.
    ghost->sounds.setMuted(true);
    ghost->pipe.soundEnabled = false;
    // The moment before the first frame goes in at once, so track is never empty and shown() has a
    // front to return.
    track.push_back(shadeNow());
}

Race::~Race() = default;

void Race::prepare(Engine& live)
{
    live.pipe.apply(recording.tuning);
    live.pipe.drawFrom(recording.generator, recording.seed);
    // The live engine now holds pointers to this race, here and in live.race, so the race has to
    // stay alive for as long as the live game uses them.
    live.pipe.rainSource = [this](bool withBonus) { return nextDrop(withBonus); };
    live.recording.raced = true;
    live.recording.day = recording.day;
    live.race = this;

    const sf::Font& font = live.board.font;
    ghostScore.setFont(font);
    ghostScore.setCharacterSize(13);
    ghostScore.setFillColor(sf::Color(200, 220, 255, 190));
    ghostScore.setPosition(Playfield::panelItemX, ghostScoreY);
    verdictText.setFont(font);
    verdictText.setCharacterSize(16);
    verdictText.setFillColor(sf::Color(200, 220, 255));
    verdictText.setOutlineColor(sf::Color(10, 12, 16, 200));
    verdictText.setOutlineThickness(1.5f);
    follow(live);
}

Race::Shade Race::shadeNow() const
{
    Shade shade;
    shade.playTime = ghost->board.playTime;
    shade.at = ghost->bucket.bucketSprite.getPosition();
    shade.rotation = ghost->bucket.bucketSprite.getRotation();
    shade.score = ghost->board.score;
    shade.over = ghost->board.lives <= 0;
    return shade;
}

void Race::stepGhost()
{
    rerun->next();
    track.push_back(shadeNow());
}

void Race::follow(const Engine& live)
{
    const float playTime = live.board.playTime;
    // A pause on either side holds the ghost: neither play time moves then.
    while (!rerun->over() && track.back().playTime <= playTime)
        stepGhost();
    // The front becomes the last moment not past the live time. With moments at 0.98, 0.99 and
    // 1.01 and a play time of 1.00, only 0.98 goes. At least one is kept, even after the recording
    // has ended.
    while (track.size() >= 2 && track[1].playTime <= playTime)
        track.pop_front();
    // Laid out anew only when it changes: most frames it does not.
    if (shown().score != scoreShown || ghostScore.getString().isEmpty()) {
        // The empty text counts as a change because scoreShown starts at 0, and a first score of 0
        // would otherwise leave the line blank.
        scoreShown = shown().score;
        ghostScore.setString(Wording::fromUtf8(Wording::fill(_("ghost %s"), {std::to_string(scoreShown)})));
    }
    // The verdict is written once, on the first call that finds no lives left.
    if (live.board.lives <= 0 && verdictText.getString().isEmpty()) {
        verdictText.setString(Wording::fromUtf8(verdict(live.board.score, recording.outcome.score)));
        live.board.overlay.placeLine(verdictText, Playfield::gameOverAgainBelow + 26.f);
    }
}

// `handed` counts the recorded drops already given out and is the index of the next one. If the
// live pipe asks before the ghost's has released it, the recorded game is played ahead, and the
// moments passed on the way wait in track until follow() reaches them.
Replay::Drop Race::nextDrop(bool withBonus)
{
    // The recorded game may release the drop a frame later than the live one.
    while (handed >= ghost->pipe.released.size() && !rerun->over())
        stepGhost();
    if (handed < ghost->pipe.released.size())
        return ghost->pipe.released[handed++];
    // The recording is over and its drops are used up, so the ghost's pipe draws a new one; only
    // here does withBonus count.
    return ghost->pipe.drawDrop(withBonus);
}

std::string Race::verdict(int score, int recordedScore)
{
    const int ahead = score - recordedScore;
    if (ahead > 0)
        return Wording::fill(_("%s more than the recording"), {std::to_string(ahead)});
    if (ahead < 0)
        return Wording::fill(_("%s short of the recording"), {std::to_string(-ahead)});
    return _("level with the recording");
}

void Race::drawGhost(sf::RenderTarget& target, const Player& live) const
{
    const Shade& shade = shown();
    if (opacity <= 0 || shade.over)
        return;
    const sf::Vector2f at = live.bucketSprite.getPosition();
    if (std::abs(at.x - shade.at.x) < hiddenWithin && std::abs(at.y - shade.at.y) < hiddenWithin)
        return;
    // A copy is placed and tinted, which leaves the recorded game's own bucket as its rules need
    // it.
    sf::Sprite bucket = ghost->bucket.bucketSprite;
    bucket.setPosition(shade.at);
    bucket.setRotation(shade.rotation);
    // 40 percent gives 255 * 40 / 100 = 102; anything over 100 counts as 100, so the value fits
    // its byte.
    bucket.setColor(sf::Color(255, 255, 255, static_cast<sf::Uint8>(255 * std::min(opacity, 100) / 100)));
    target.draw(bucket, sf::RenderStates::Default);
}

void Race::drawPanel(sf::RenderTarget& target, const Engine& live) const
{
    target.draw(ghostScore, sf::RenderStates::Default);
    if (live.board.lives <= 0)
        target.draw(verdictText, sf::RenderStates::Default);
}
