#include "gameplay/Plansza.hpp"

#include "files/Catalogue.hpp"
#include "files/Error_log.hpp"
#include "files/WholeFile.hpp"
#include "gameplay/Playfield.hpp"
#include "gameplay/Wording.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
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
    gameOverText.setString(Wording::fromUtf8(_("GAME OVER!")));
    // The lines under it follow its slant, each centred under it.
    gameOverHint.setFont(font);
    gameOverHint.setCharacterSize(20);
    gameOverHint.setString(Wording::fromUtf8(_("release Esc to return")));
    newRecordText.setFont(font);
    newRecordText.setCharacterSize(26);
    newRecordText.setStyle(sf::Text::Bold);
    newRecordText.setFillColor(sf::Color(255, 215, 64));
    newRecordText.setString(Wording::fromUtf8(_("NEW RECORD!")));
    summaryText.setFont(font);
    summaryText.setCharacterSize(15);
    summaryText.setFillColor(sf::Color(200, 214, 230));
    summaryText.setString(Wording::fromUtf8(summary()));
    againHint.setFont(font);
    againHint.setCharacterSize(16);
    againHint.setString(Wording::fromUtf8(_("Enter, Space or A: play again")));
    placeUnderGameOver(gameOverHint, 52.f, false);
    placeUnderGameOver(newRecordText, 82.f, false);
    placeUnderGameOver(summaryText, summaryBelow, true);
    placeUnderGameOver(againHint, againBelow, true);

    // Paused: the board dims and the words stand centred on it, left of the panel.
    pauseVeil.setSize(sf::Vector2f(Playfield::width, Playfield::height));
    pauseVeil.setFillColor(sf::Color(0, 0, 0, 150));
    pausedText.setFont(font);
    pausedText.setCharacterSize(40);
    pausedText.setStyle(sf::Text::Bold);
    pausedText.setString(Wording::fromUtf8(_("PAUSED")));
    pauseHint.setFont(font);
    pauseHint.setCharacterSize(16);
    pauseHint.setString(Wording::fromUtf8(_("P to resume, release Esc to leave")));
    const float boardMiddle = Playfield::panelX / 2.f;
    for (sf::Text* text : {&pausedText, &pauseHint}) {
        const sf::FloatRect bounds = text->getLocalBounds();
        text->setOrigin(bounds.left + bounds.width / 2.f, bounds.top + bounds.height / 2.f);
    }
    pausedText.setPosition(boardMiddle, 270.f);
    pauseHint.setPosition(boardMiddle, 315.f);

    setUpMutedSign(mutedText, font);
    markVeil.setSize(sf::Vector2f(Playfield::panelX, Playfield::height));

    boardSprite.setTexture(boardTexture);
    panelSprite.setTexture(panelTexture);
    panelSprite.setPosition(Playfield::panelX, 0.f);
    captions.setUp(font);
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
    storeResults();
}

void Plansza::storeResults()
{
    if (stored || storesNothing)
        return;
    stored = true;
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
    if (markLeft > 0.f)
        target.draw(markVeil, plain);
    target.draw(panelSprite, plain);
    target.draw(captions, plain);
    target.draw(scoreText, plain);
    target.draw(timeText, plain);
    target.draw(recordText, plain);
    drawLives(target);
    if (lives == 0) {
        target.draw(gameOverText, plain);
        target.draw(gameOverHint, plain);
        if (score > startRecord)
            target.draw(newRecordText, plain);
        target.draw(summaryText, plain);
        target.draw(againHint, plain);
        if (!saveProblemText.getString().isEmpty()) {
            target.draw(saveProblemStrip, plain);
            target.draw(saveProblemText, plain);
        }
    }
}

void Plansza::drawLives(sf::RenderTarget& target) const
{
    for (int i = 0; i < lives && i < 3; ++i)
        target.draw(lifeSprites[i], sf::RenderStates::Default);

    // A lost life's drop swells, brightens and fades where it stood.
    for (int i = std::max<int>(lives, 0); i < 3; ++i) {
        if (lifeFades[i] <= 0.f)
            continue;
        const float gone = 1.f - lifeFades[i] / lifeFadeSeconds;
        sf::Sprite fading = lifeSprites[i];
        const sf::FloatRect bounds = fading.getLocalBounds();
        fading.setOrigin(bounds.width / 2.f, bounds.height / 2.f);
        fading.move(bounds.width / 2.f, bounds.height / 2.f);
        fading.setScale(1.f + 0.8f * gone, 1.f + 0.8f * gone);
        fading.setColor(sf::Color(255, 255, 255, static_cast<sf::Uint8>(255.f * (1.f - gone))));
        target.draw(fading, sf::RenderStates::Default);
        if (gone < 0.3f) {
            fading.setColor(sf::Color(255, 255, 255, static_cast<sf::Uint8>(255.f * (1.f - gone / 0.3f))));
            target.draw(fading, sf::RenderStates(sf::BlendAdd));
        }
    }

    // The misses counted toward the next life lost, one pip each, under the drops.
    const int perLife = missesPerLife(mode);
    for (int i = 0; i < perLife && i < 3 && lives > 0; ++i) {
        sf::RectangleShape pip(sf::Vector2f(14.f, 3.f));
        pip.setPosition(
            Playfield::panelItemX + 1.f + Playfield::lifeSpacing * static_cast<float>(i), Playfield::missMeterY);
        const bool counted = i < missCounter;
        pip.setFillColor(counted ? sf::Color(236, 120, 60) : sf::Color(60, 70, 84));
        target.draw(pip, sf::RenderStates::Default);
    }
}

void Plansza::setUpMutedSign(sf::Text& sign, const sf::Font& font)
{
    sign.setFont(font);
    sign.setCharacterSize(14);
    sign.setFillColor(sf::Color(255, 200, 120));
    sign.setString(Wording::fromUtf8(_("MUTED (M)")));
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
        if (lives > 0)
            raise(Feedback::Event::LifeLost);
        else
            raise(score > startRecord ? Feedback::Event::NewRecord : Feedback::Event::GameOver);
    }
    if (lives == 0) {
        saveRecord();
        showSaveProblem();
    }
}

void Plansza::showSaveProblem()
{
    const std::string folder = WholeFile::saveProblem();
    if (folder.empty() || font.getInfo().family.empty()) {
        saveProblemText.setString("");
        return;
    }
    saveProblemText.setFont(font);
    saveProblemText.setFillColor(sf::Color(255, 200, 120));
    saveProblemText.setString(Wording::fromUtf8(Wording::fill(_("Results could not be saved to %s"), {folder})));
    // A long folder name gets smaller letters rather than running off the scene.
    for (unsigned size = 14; size >= 9; --size) {
        saveProblemText.setCharacterSize(size);
        if (saveProblemText.getLocalBounds().width <= Playfield::width - 8.f)
            break;
    }
    saveProblemText.setPosition(4.f, 3.f);
    saveProblemStrip.setSize(sf::Vector2f(Playfield::width, 22.f));
    saveProblemStrip.setFillColor(sf::Color(0, 0, 0, 190));
}

void Plansza::raise(Feedback::Event event)
{
    raised.push_back(event);
    const Feedback::Drawing drawing = Feedback::cueFor(event).drawing;
    const bool end = drawing == Feedback::Drawing::GameOverMark || drawing == Feedback::Drawing::RecordMark;
    if ((drawing == Feedback::Drawing::LifeFade || end) && lives >= 0 && lives < 3)
        lifeFades[lives] = lifeFadeSeconds;
    if (end) {
        markLeft = markSeconds;
        markVeil.setFillColor(
            drawing == Feedback::Drawing::RecordMark ? sf::Color(255, 200, 60) : sf::Color(210, 40, 30));
        placeSummary();
    }
}

void Plansza::placeSummary()
{
    summaryText.setString(Wording::fromUtf8(summary()));
    placeUnderGameOver(summaryText, summaryBelow, true);
}

void Plansza::placeUnderGameOver(sf::Text& line, float below, bool keepMiddle) const
{
    const float slide = keepMiddle ? below * std::tan(gameOverText.getRotation() * 3.14159265f / 180.f) : 0.f;
    const float indent = (gameOverText.getLocalBounds().width - line.getLocalBounds().width) / 2.f + slide;
    line.setPosition(gameOverText.getTransform().transformPoint(indent, below));
    line.setRotation(gameOverText.getRotation());
}

void Plansza::tally(const std::vector<Feedback::Event>& events)
{
    for (const Feedback::Event event : events) {
        catches += event == Feedback::Event::Catch;
        misses += event == Feedback::Event::Miss;
    }
    if (!events.empty())
        placeSummary();
}

std::string Plansza::summary() const
{
    return Wording::fill(_("caught %s  missed %s  time %s"),
        {std::to_string(catches), std::to_string(misses), formatPlayTime(playTime)});
}

void Plansza::animate(float dt)
{
    for (float& fade : lifeFades)
        fade = std::max(0.f, fade - dt);
    markLeft = std::max(0.f, markLeft - dt);
    // The mark flashes in and then ebbs away.
    sf::Color colour = markVeil.getFillColor();
    colour.a = static_cast<sf::Uint8>(110.f * markLeft / markSeconds);
    markVeil.setFillColor(colour);
}

bool Plansza::animating() const
{
    return markLeft > 0.f
           || std::any_of(std::begin(lifeFades), std::end(lifeFades), [](float fade) { return fade > 0.f; });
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
    if (storesNothing || mode < GameMode::Realistic || mode > GameMode::Arcade)
        return;
    // The change may be kept and made later, when the board is gone.
    ResultFile::change(ResultFile::recordPath, [mode = mode, score = score](ResultFile::Values& records) {
        int& record = records[static_cast<std::size_t>(mode - 1)];
        if (score <= record)
            return false;
        record = score;
        return true;
    });
}

void Plansza::addToStatistics()
{
    if (mode < GameMode::Realistic || mode > GameMode::Arcade || score < 0)
        return;
    ResultFile::change(ResultFile::statisticsPath, [mode = mode, score = score](ResultFile::Values& totals) {
        int& total = totals[static_cast<std::size_t>(mode - 1)];
        // A total stops at the largest value the file can hold rather than wrapping.
        total = total > INT_MAX - score ? INT_MAX : total + score;
        return true;
    });
}
