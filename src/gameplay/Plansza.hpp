#pragma once

#include "files/History.hpp"
#include "files/ResultFile.hpp"
#include "gameplay/Feedback.hpp"
#include "gameplay/GameMode.hpp"
#include "gameplay/PanelCaptions.hpp"

#include <SFML/Graphics.hpp>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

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

    // What leaving the game stores: the total, the record and the history
    // line, once; the destructor calls it, and so does a program that must
    // end before the board goes.
    void storeResults();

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
    // Shows the save problem line if a result of this run is still unsaved.
    void showSaveProblem();

    // Counts the catches and misses among a frame's events for the GAME OVER summary.
    void tally(const std::vector<Feedback::Event>& events);
    // Moves the fades and marks on; they play out over a frozen GAME OVER too.
    void animate(float dt);
    // True while a fade or the mark is still playing out.
    bool animating() const;
    // The summary line under the GAME OVER lines, in the player's language (UTF-8).
    std::string summary() const;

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
    // "Results could not be saved to <folder>" across the top of the GAME
    // OVER scene, on a dark strip; empty while every save went through.
    sf::Text saveProblemText;
    sf::RectangleShape saveProblemStrip;
    sf::RectangleShape pauseVeil;
    // The mode's record when the game began: beating it says "NEW RECORD!".
    int startRecord = 0;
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
    PanelCaptions captions;
    sf::Sprite lifeSprites[3];

    // Lives lost, GAME OVER and a new record, raised as they happen, to be heard.
    std::vector<Feedback::Event> raised;
    int catches = 0;
    int misses = 0;
    sf::Text summaryText;
    // Under the summary: the keys that start the next game of the mode at once.
    sf::Text againHint;
    // Seconds left of each lost life drop's fade, and of the mark on the board.
    float lifeFades[3] = {0.f, 0.f, 0.f};
    float markLeft = 0.f;
    sf::RectangleShape markVeil;
    static constexpr float lifeFadeSeconds = 0.7f;
    static constexpr float markSeconds = 1.2f;

private:
    void raise(Feedback::Event event);
    void drawLives(sf::RenderTarget& target) const;
    // Sets the summary and centres it under "GAME OVER!", along its slant.
    void placeSummary();
    // Puts a line `below` pixels under "GAME OVER!", along its slant and
    // centred under it. A line that keeps to the middle slides down the slant
    // as far as it stands below, so its middle stays over the middle of
    // "GAME OVER!" and a long line never runs off the board's left edge.
    void placeUnderGameOver(sf::Text& line, float below, bool keepMiddle) const;
    static constexpr float summaryBelow = 118.f;
    static constexpr float againBelow = 142.f;
};
