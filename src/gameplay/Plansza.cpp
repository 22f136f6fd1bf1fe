#include "gameplay/Plansza.hpp"

#include "files/Error_log.hpp"
#include "gameplay/Playfield.hpp"

#include <climits>
#include <utility>

Plansza::Plansza()
{
    // The first missing file ends the set-up; the game still runs without it.
    if (!loadOrLog(boardTexture, "data/tlo.png") || !loadOrLog(panelTexture, "data/menu.png")
        || !loadOrLog(dropTexture, "data/kropelka.png") || !loadOrLog(font, "data/Arial.ttf"))
        return;

    scoreText.setFont(font);
    scoreText.setCharacterSize(20);
    scoreText.setPosition(Playfield::panelItemX, Playfield::scoreRowY);
    timeText.setFont(font);
    timeText.setCharacterSize(20);
    timeText.setPosition(Playfield::panelItemX, Playfield::timeRowY);
    gameOverText.setFont(font);
    gameOverText.setCharacterSize(40);
    gameOverText.setPosition(50.f, 75.f);
    gameOverText.setRotation(30.f);
    gameOverText.setString("GAME OVER!");
    // The lines under it follow its slant, each centred under it.
    gameOverHint.setFont(font);
    gameOverHint.setCharacterSize(20);
    gameOverHint.setString("release Esc to return");
    newRecordText.setFont(font);
    newRecordText.setCharacterSize(26);
    newRecordText.setStyle(sf::Text::Bold);
    newRecordText.setFillColor(sf::Color(255, 215, 64));
    newRecordText.setString("NEW RECORD!");
    const sf::Transform slant = gameOverText.getTransform();
    const float overWidth = gameOverText.getLocalBounds().width;
    const std::pair<sf::Text*, float> lines[] = {{&gameOverHint, 52.f}, {&newRecordText, 82.f}};
    for (auto [line, below] : lines) {
        const float indent = (overWidth - line->getLocalBounds().width) / 2.f;
        line->setPosition(slant.transformPoint(indent, below));
        line->setRotation(gameOverText.getRotation());
    }

    // Paused: the board dims and the words stand centred on it, left of the panel.
    pauseVeil.setSize(sf::Vector2f(Playfield::width, Playfield::height));
    pauseVeil.setFillColor(sf::Color(0, 0, 0, 150));
    pausedText.setFont(font);
    pausedText.setCharacterSize(40);
    pausedText.setStyle(sf::Text::Bold);
    pausedText.setString("PAUSED");
    pauseHint.setFont(font);
    pauseHint.setCharacterSize(16);
    pauseHint.setString("P to resume, release Esc to leave");
    const float boardMiddle = Playfield::panelX / 2.f;
    for (sf::Text* text : {&pausedText, &pauseHint}) {
        const sf::FloatRect bounds = text->getLocalBounds();
        text->setOrigin(bounds.left + bounds.width / 2.f, bounds.top + bounds.height / 2.f);
    }
    pausedText.setPosition(boardMiddle, 270.f);
    pauseHint.setPosition(boardMiddle, 315.f);

    setUpMutedSign(mutedText, font);

    boardSprite.setTexture(boardTexture);
    panelSprite.setTexture(panelTexture);
    panelSprite.setPosition(Playfield::panelX, 0.f);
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
}

Plansza::~Plansza()
{
    addToStatistics();
    saveRecord();
    appendToHistory();
}

void Plansza::appendToHistory()
{
    appendToHistory(std::time(nullptr));
}

void Plansza::appendToHistory(std::time_t now)
{
    if (historyPath.empty())
        return;
    History::append({static_cast<std::int64_t>(now), mode, score, static_cast<std::int64_t>(playTime)}, historyPath);
}

void Plansza::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    const sf::RenderStates& plain = sf::RenderStates::Default;
    target.draw(panelSprite, plain);
    target.draw(scoreText, plain);
    target.draw(timeText, plain);
    target.draw(recordText, plain);
    for (int i = 0; i < lives && i < 3; ++i)
        target.draw(lifeSprites[i], plain);
    if (lives == 0) {
        target.draw(gameOverText, plain);
        target.draw(gameOverHint, plain);
        if (score > startRecord)
            target.draw(newRecordText, plain);
    }
}

void Plansza::setUpMutedSign(sf::Text& sign, const sf::Font& font)
{
    sign.setFont(font);
    sign.setCharacterSize(14);
    sign.setFillColor(sf::Color(255, 200, 120));
    sign.setString("MUTED (M)");
    sign.setPosition(Playfield::width - 4.f - sign.getLocalBounds().width, Playfield::height - 24.f);
}

void Plansza::drawPause(sf::RenderTarget& target) const
{
    target.draw(pauseVeil, sf::RenderStates::Default);
    target.draw(pausedText, sf::RenderStates::Default);
    target.draw(pauseHint, sf::RenderStates::Default);
}

void Plansza::addScore(int delta)
{
    score += delta;
}

void Plansza::update(sf::Clock frameClock)
{
    update(frameClock.getElapsedTime().asSeconds());
}

void Plansza::update(float dt)
{
    playTime += dt;
    timeText.setString(formatPlayTime(playTime));
    scoreText.setString(std::to_string(score));

    // Every full set of net misses costs a life, even when one frame brings several.
    const int perLife = missesPerLife(mode);
    while (missCounter >= perLife && lives > 0) {
        --lives;
        missCounter -= perLife;
    }
    if (lives == 0)
        saveRecord();
}

std::string Plansza::formatPlayTime(float seconds)
{
    const int whole = static_cast<int>(seconds);
    const int minutes = whole / 60;
    const int rest = whole % 60;
    std::string text = (seconds / 60.f < 10.f ? "0" : "") + std::to_string(minutes) + ":";
    if (rest <= 9)
        text += "0";
    return text + std::to_string(rest);
}

int Plansza::missesPerLife(int mode)
{
    return 4 - mode;
}

void Plansza::loadRecord()
{
    const ResultFile::Values records = ResultFile::read(ResultFile::recordPath);
    recordText.setFont(font);
    recordText.setCharacterSize(20);
    recordText.setPosition(Playfield::panelItemX, Playfield::recordRowY);
    if (mode >= GameMode::Realistic && mode <= GameMode::Arcade) {
        startRecord = records[static_cast<std::size_t>(mode - 1)];
        recordText.setString(std::to_string(startRecord));
    }
}

void Plansza::saveRecord()
{
    if (mode < GameMode::Realistic || mode > GameMode::Arcade)
        return;
    ResultFile::Values records = ResultFile::read(ResultFile::recordPath);
    int& record = records[static_cast<std::size_t>(mode - 1)];
    if (score > record) {
        record = score;
        ResultFile::write(ResultFile::recordPath, records);
    }
}

void Plansza::addToStatistics()
{
    if (mode < GameMode::Realistic || mode > GameMode::Arcade || score < 0)
        return;
    ResultFile::Values totals = ResultFile::read(ResultFile::statisticsPath);
    int& total = totals[static_cast<std::size_t>(mode - 1)];
    // A total stops at the largest value the file can hold rather than wrapping.
    total = total > INT_MAX - score ? INT_MAX : total + score;
    ResultFile::write(ResultFile::statisticsPath, totals);
}
