#pragma once

#include "files/History.hpp"
#include "files/ResultFile.hpp"
#include "gameplay/GameMode.hpp"

#include <SFML/Graphics.hpp>

#include <cstdint>
#include <ctime>
#include <string>

// The board of one game: background, side panel with score, record, time and
// life drops, "GAME OVER!", and the game's counters. Leaving the game stores
// its results in the record and statistics files and adds it to the history.
class Plansza : public sf::Drawable, public sf::Transformable
{
public:
    Plansza();
    virtual ~Plansza();

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    // The sign that the drip is muted, the same in the menu and in a game:
    // small, warm and in the bottom-right corner of the 400 x 600 scene.
    static void setUpMutedSign(sf::Text& sign, const sf::Font& font);
    // The paused scene's veil and its words, drawn over everything else.
    void drawPause(sf::RenderTarget& target) const;

    void addScore(int delta);
    void update(sf::Clock frameClock);
    void update(float dt);
    void loadRecord();
    void saveRecord();
    void addToStatistics();
    // One line for this game at the end of the history, stamped with the
    // time it is left.
    void appendToHistory();
    void appendToHistory(std::time_t now);

    // Play time as minutes and seconds, two digits at least on each side.
    static std::string formatPlayTime(float seconds);
    // Net misses that cost one life in the given mode.
    static int missesPerLife(int mode);

    int mode = GameMode::Realistic;
    int missCounter = 0;
    std::int16_t lives = 3;
    sf::Sprite boardSprite;
    int score = 0;
    float playTime = 0.f;
    sf::Text scoreText;
    sf::Text timeText;
    sf::Text gameOverText;
    sf::Text recordText;
    sf::Text gameOverHint;
    sf::Text newRecordText;
    sf::Text pausedText;
    sf::Text pauseHint;
    sf::Text mutedText;
    sf::RectangleShape pauseVeil;
    // The mode's record when the game began: beating it says "NEW RECORD!".
    int startRecord = 0;
    // Where the game goes when it is left; empty keeps it out of the history.
    std::string historyPath = History::path;
    sf::Font font;
    sf::Texture boardTexture;
    sf::Texture panelTexture;
    sf::Texture dropTexture;
    sf::Sprite panelSprite;
    sf::Sprite lifeSprites[3];
};
