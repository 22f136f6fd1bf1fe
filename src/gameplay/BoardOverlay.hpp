#pragma once

#include "gameplay/Feedback.hpp"
#include "gameplay/PanelCaptions.hpp"

#include <SFML/Graphics.hpp>

#include <string>

// What a game shows around the board's own score, record, time, life drops
// and "GAME OVER!": the panel's captions, the miss meter, the MUTED and PAUSED
// signs, NEW RECORD!, the GAME OVER summary and its hint, the strip that says
// a result could not be saved, and the fades and marks of lost lives. The
// board owns one and feeds it what its rules did; nothing here changes what
// the game counts.
class BoardOverlay
{
public:
    // Lays everything out in the font; the lines of the GAME OVER scene
    // follow the slant of `gameOver`, which stays where it is.
    void setUp(const sf::Font& font, const sf::Text& gameOver);

    // What the board's rules raised: a catch or a miss changes the summary,
    // a lost life fades from the panel, the end of the game is marked.
    // `lives` are those left after the event; `catches` and `misses` are the
    // board's counts with it.
    void note(Feedback::Event event, int lives, int catches, int misses, float playTime);
    // Moves the fades and marks on; they play out over a frozen GAME OVER too.
    void animate(float dt);
    // True while a fade or the mark is still playing out.
    bool animating() const;
    // The summary line under the GAME OVER lines, in the player's language (UTF-8).
    static std::string summary(int catches, int misses, float playTime);
    // Shows the save problem line if a result of this run is still unsaved.
    void showSaveProblem();
    // "speed 70 %" on the side panel while the game runs slower than 100 %;
    // nothing at 100.
    void showSpeed(int percent);

    // "Results could not be saved to <folder>" in the font, at most `width`
    // wide at its own size: a long folder is shortened (the home folder as
    // "~", then its middle left out), never drawn smaller. Empty while every
    // save went through.
    static void setUpSaveProblem(sf::Text& line, const sf::Font& font, float width);
    // The folder as the line names it: the home folder's part as "~".
    static std::string shortFolder(const std::string& folder, const std::string& home);
    // The sign that every sound is muted, the same in the menu and in a game:
    // small, warm and in the bottom-right corner of the 400 x 600 scene.
    static void setUpMutedSign(sf::Text& sign, const sf::Font& font);

    // Drawn with the board, each where the board's order puts it: the mark
    // under the panel, the fades and the meter with the life drops, and the
    // GAME OVER lines over the scene. The captions go with the side panel.
    void drawMark(sf::RenderTarget& target) const;
    void drawLives(sf::RenderTarget& target, const sf::Sprite (&lifeSprites)[3], int lives, int missCounter,
        int missesPerLife) const;
    void drawGameOver(sf::RenderTarget& target, bool newRecord) const;
    // Puts another line `below` pixels under "GAME OVER!", as the summary stands.
    void placeLine(sf::Text& line, float below) const { placeUnderGameOver(line, below, true); }
    // The paused scene's veil and its words, drawn over everything else.
    void drawPause(sf::RenderTarget& target) const;

    PanelCaptions captions;
    sf::Text gameOverHint;
    sf::Text newRecordText;
    sf::Text summaryText;
    // Under the summary: the keys that start the next game of the mode at once.
    sf::Text againHint;
    sf::Text pausedText;
    sf::Text pauseHint;
    sf::RectangleShape pauseVeil;
    sf::Text mutedText;
    // Small, under the panel's time, only in a slowed game.
    sf::Text speedText;
    // Across the top of the GAME OVER scene, on a dark strip; empty while
    // every save went through.
    sf::Text saveProblemText;
    sf::RectangleShape saveProblemStrip;

    // Off, nothing flashes: no mark on the board at the end, no flash of a
    // lost life, and the GAME OVER lines fade in over the mark's time
    // instead of standing there at once. Sounds and fades stay.
    bool flashes = true;
    // How much of the GAME OVER lines shows, 0 to 1.
    float gameOverShown() const;
    // A text drawn at a share of its colours' opacity.
    static void drawFaded(sf::RenderTarget& target, const sf::Text& text, float shown);

    // Seconds left of each lost life drop's fade, and of the mark on the board.
    float lifeFades[3] = {0.f, 0.f, 0.f};
    float markLeft = 0.f;
    sf::RectangleShape markVeil;
    static constexpr float lifeFadeSeconds = 0.7f;
    static constexpr float markSeconds = 1.2f;
    // The mark's opacity as it comes, ebbing to nothing over markSeconds.
    static constexpr sf::Uint8 markStrength = 110;

private:
    // Sets the summary and centres it under "GAME OVER!", along its slant.
    void placeSummary(int catches, int misses, float playTime);
    // Puts a line `below` pixels under "GAME OVER!", along its slant and
    // centred under it. A line that keeps to the middle slides down the slant
    // as far as it stands below, so its middle stays over the middle of
    // "GAME OVER!" and a long line never runs off the board's left edge.
    void placeUnderGameOver(sf::Text& line, float below, bool keepMiddle) const;

    const sf::Font* font = nullptr;
    // Where "GAME OVER!" stands, as the lines under it are placed.
    sf::Transform gameOverFrame;
    float gameOverWidth = 0.f;
    float slant = 0.f;
};
