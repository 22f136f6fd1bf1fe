/*
 * Keeps the counters of one game, turns score changes and net misses into raised events, and
 * writes the results to files. Scoring goes through addScore; update then refreshes the texts,
 * trades missCounter for lives and, with none left, saves the record. Both report through raise,
 * which feeds the event list and the overlay. mode has to be set before loadRecord, since it picks
 * the record to beat.
 */
#include "gameplay/Plansza.hpp"

#include "files/Catalogue.hpp"
#include "files/Error_log.hpp"
#include "files/Media.hpp"
#include "gameplay/Playfield.hpp"
#include "gameplay/SidePanel.hpp"
#include "gameplay/Wording.hpp"

#include <climits>
#include <cstdlib>

Plansza::Plansza()
{
    // The first missing file ends the set-up; the game still runs without it.
    if (!loadOrLog(boardTexture, Media::images.board) || !loadOrLog(panelTexture, Media::images.panel)
        || !loadOrLog(dropTexture, Media::images.drop) || !loadOrLog(font, Media::font))
        return;

    SidePanel::setUpNumber(scoreText, font, Playfield::scoreRowY);
    SidePanel::setUpNumber(timeText, font, Playfield::timeRowY);
    gameOverText.setFont(font);
    gameOverText.setCharacterSize(40);
    gameOverText.setPosition(Playfield::gameOverX, Playfield::gameOverY);
    gameOverText.setRotation(Playfield::gameOverSlant);
    gameOverText.setString(Wording::fromUtf8(_("GAME OVER!")));

    // Sprites hold only a pointer to their texture, so the textures are members and must live as
    // long as the sprites do.
    boardSprite.setTexture(boardTexture);
    SidePanel::setUpImage(panelSprite, panelTexture);
    for (int i = 0; i < 3; ++i) {
        lifeSprites[i].setTexture(dropTexture);
        lifeSprites[i].setPosition(
            Playfield::panelItemX + Playfield::lifeSpacing * static_cast<float>(i), Playfield::lifeRowY);
    }

    lives = 3;
    score = 0;
    missCounter = 0;
    playTime = 0.f;
    scoreText.setString(std::to_string(score));
    timeText.setString(std::to_string(static_cast<int>(playTime) % 60));
    overlay.setUp(font, gameOverText);
}

Plansza::~Plansza()
{
    storeResults();
}

void Plansza::storeResults()
{
    if (stored || storesNothing)
        return;
    // Set before the writing, so the destructor's call after an earlier one can't add the score to
    // the totals twice.
    stored = true;
    addToStatistics();
    saveRecord();
    appendToHistory();
}

void Plansza::appendToHistory()
{
    appendToHistory(leftAt != 0 ? leftAt : std::time(nullptr));
}

void Plansza::appendToHistory(std::time_t now)
{
    if (historyPath.empty())
        return;
    History::append(
        {static_cast<std::int64_t>(now), mode, score, static_cast<std::int64_t>(playTime), speed}, historyPath);
}

void Plansza::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    // The caller's states and the board's own transform are left out: everything stands at its own
    // coordinates.
    const sf::RenderStates& plain = sf::RenderStates::Default;
    overlay.drawMark(target);
    SidePanel::draw(target, panelSprite, overlay.captions, {&scoreText, &timeText, &recordText});
    target.draw(overlay.speedText, plain);
    for (int i = 0; i < lives && i < 3; ++i)
        target.draw(lifeSprites[i], plain);
    overlay.drawLives(target, lifeSprites, lives, missCounter, missesPerLife(mode));
    if (lives == 0) {
        BoardOverlay::drawFaded(target, gameOverText, overlay.gameOverShown());
        overlay.drawGameOver(target, beatsRecord());
    }
}

// A delta of -2 lowers the score by 2, adds 2 to misses and raises two Miss events; 0 raises
// nothing. missCounter is not touched here.
void Plansza::addScore(int delta)
{
    score += delta;
    // Each point the catch test gives or takes is a drop caught or missed:
    // counted here, summed up at GAME OVER and heard through the sound bank.
    (delta > 0 ? catches : misses) += std::abs(delta);
    for (int i = 0; i < std::abs(delta); ++i)
        raise(delta > 0 ? Feedback::Event::Catch : Feedback::Event::Miss);
}

void Plansza::update(sf::Clock frameClock)
{
    update(frameClock.getElapsedTime().asSeconds());
}

void Plansza::update(float dt)
{
    playTime += dt;
    timeText.setString(Wording::playTime(playTime));
    scoreText.setString(std::to_string(score));
    // Comes before the test for no lives, so the record is saved in the same update that takes the
    // last one.
    loseLivesForMisses();
    if (lives == 0) {
        saveRecord();
        overlay.showSaveProblem();
    }
}

void Plansza::loseLivesForMisses()
{
    // Every full set of net misses costs a life, even when one frame brings several.
    const int perLife = missesPerLife(mode);
    // With 3 misses per life, 3 lives and a missCounter of 7, two lives go and 1 miss carries
    // over. Stopping at zero lives keeps the end of the game from being raised twice.
    while (missCounter >= perLife && lives > 0) {
        --lives;
        missCounter -= perLife;
        if (lives > 0)
            raise(Feedback::Event::LifeLost);
        else
            raise(beatsRecord() ? Feedback::Event::NewRecord : Feedback::Event::GameOver);
    }
}

void Plansza::raise(Feedback::Event event)
{
    raised.push_back(event);
    overlay.note(event, lives, catches, misses, playTime);
}

int Plansza::missesPerLife(int mode)
{
    // Mode 1 allows 3 net misses, mode 3 only 1. The result must stay above zero, or
    // loseLivesForMisses would take every life at once.
    return 4 - mode;
}

void Plansza::loadRecord()
{
    const ResultFile::Values records = ResultFile::read(ResultFile::recordPath);
    SidePanel::setUpNumber(recordText, font, Playfield::recordRowY);
    if (GameMode::known(mode)) {
        // Stays as read even after saveRecord raises the stored value, so beatsRecord still holds
        // on the GAME OVER screen.
        startRecord = records[static_cast<std::size_t>(mode - 1)];
        recordText.setString(std::to_string(startRecord));
    }
}

void Plansza::saveRecord()
{
    // A slowed game is no match for one at full speed.
    if (storesNothing || speed < 100 || !GameMode::known(mode))
        return;
    // The change may be kept and made later, when the board is gone.
    ResultFile::change(ResultFile::recordPath, [mode = mode, score = score](ResultFile::Values& records) {
        int& record = records[static_cast<std::size_t>(mode - 1)];
        // Compared with the stored value, not startRecord, so repeated calls from update and
        // storeResults change nothing more.
        if (score <= record)
            return false;
        record = score;
        return true;
    });
}

void Plansza::addToStatistics()
{
    // A negative score would lower the total and overflow the subtraction from INT_MAX below.
    if (!GameMode::known(mode) || score < 0)
        return;
    ResultFile::change(ResultFile::statisticsPath, [mode = mode, score = score](ResultFile::Values& totals) {
        int& total = totals[static_cast<std::size_t>(mode - 1)];
        // A total stops at the largest value the file can hold rather than wrapping.
        total = total > INT_MAX - score ? INT_MAX : total + score;
        return true;
    });
}
