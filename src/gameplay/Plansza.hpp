#pragma once

#include "files/History.hpp"
#include "files/ResultFile.hpp"
#include "gameplay/BoardOverlay.hpp"
#include "gameplay/Feedback.hpp"
#include "gameplay/GameMode.hpp"

#include <SFML/Graphics.hpp>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// The board of one game: background, side panel with score, record, time and
// life drops, "GAME OVER!", and the game's counters. Leaving the game stores
// its results in the record and statistics files and adds it to the history.
// What a game shows besides (captions, the miss meter, the signs, the GAME
// OVER summary, fades and marks) is its overlay's, fed from here.
class Plansza : public sf::Drawable, public sf::Transformable
{
public:
    Plansza();
    virtual ~Plansza();

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    // What leaving the game stores: the total, the record and the history
    // line, once; the destructor calls it, and so does a program that must
    // end before the board goes.
    void storeResults();

    // The catch test's +1 for a caught drop and -1 for a missed one; each is
    // raised as a catch or a miss, to be counted and heard.
    void addScore(int delta);
    void update(sf::Clock frameClock);
    void update(float dt);
    // Where a miss costs a life: every full set of net misses the mode allows
    // takes one, and the last one lost ends the game.
    void loseLivesForMisses();
    void loadRecord();
    void saveRecord();
    void addToStatistics();
    // One line for this game at the end of the history, stamped with the
    // time it is left.
    void appendToHistory();
    void appendToHistory(std::time_t now);

    // Net misses that cost one life in the given mode.
    static int missesPerLife(int mode);

    int mode = GameMode::Realistic;
    int missCounter = 0;
    std::int16_t lives = 3;
    sf::Sprite boardSprite;
    int score = 0;
    float playTime = 0.f;
    // Every drop the score counted, caught and missed: what the summary, the
    // recording and a verified game report.
    int catches = 0;
    int misses = 0;
    sf::Text scoreText;
    sf::Text timeText;
    sf::Text gameOverText;
    sf::Text recordText;
    // The mode's record when the game began: beating it says "NEW RECORD!".
    int startRecord = 0;
    // When the game was left, as its recording says; 0 stamps the history's
    // line with the time it is written.
    std::time_t leftAt = 0;
    // The game's pace in percent: under 100 the rules run slower, and the
    // game, though counted in the totals and the history, sets no record.
    int speed = 100;
    // The score stands above the record, in a game that may set one.
    bool beatsRecord() const { return speed >= 100 && score > startRecord; }
    // Set once storeResults has stored the game.
    bool stored = false;
    // A game played again from its recording stores nothing anywhere.
    bool storesNothing = false;
    // Where the game goes when it is left; empty keeps it out of the history.
    std::string historyPath = History::path;
    sf::Font font;
    sf::Texture boardTexture;
    sf::Texture panelTexture;
    sf::Texture dropTexture;
    sf::Sprite panelSprite;
    sf::Sprite lifeSprites[3];

    // Catches, misses, lives lost, GAME OVER and a new record, raised as they
    // happen, to be heard.
    std::vector<Feedback::Event> raised;
    BoardOverlay overlay;

private:
    void raise(Feedback::Event event);
};
