#include "backdrop/TloMenu.hpp"

#include "files/Error_log.hpp"
#include "files/Media.hpp"
#include "files/ResultFile.hpp"
#include "gameplay/Kapanie.hpp"
#include "gameplay/Playfield.hpp"
#include "gameplay/SidePanel.hpp"

#include <cstdlib>
#include <ctime>

TloMenu::TloMenu() : overlay(sf::Vector2f(0.f, 0.f))
{
    // Everything update reads is set before any load, so a missing file
    // leaves a backdrop that runs but shows nothing.
    for (int i = 0; i < 3; ++i)
        dripPoints[i] = {Playfield::dripPointX[i], Playfield::dripPointY};
    dropTemplate.setMotion(1.001f, 0.f, 1.f);
    spawnTimer = 0.f;
    scoreText.setString("0");
    timeText.setString("00:00");
    recordText.setString("0");

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    if (!loadOrLog(dropTexture, Media::images.drop) || !loadOrLog(pipeTexture, Media::images.pipe)
        || !loadOrLog(boardTexture, Media::images.board) || !loadOrLog(panelTexture, Media::images.panel)
        || !loadOrLog(dungTexture, Media::images.dung) || !loadOrLog(font, Media::font))
        return;

    Kapanie::setUpPipe(pipeSprite, pipeTexture, dripPoints);
    boardSprite.setTexture(boardTexture);
    SidePanel::setUpImage(panelSprite, panelTexture);
    SidePanel::setUpNumber(scoreText, font, Playfield::scoreRowY);
    SidePanel::setUpNumber(timeText, font, Playfield::timeRowY);
    overlay.setFillColor(sf::Color(0, 0, 0, 200));
    overlay.setSize(sf::Vector2f(Playfield::width, Playfield::height));
    dropTemplate.sprite.setTexture(dropTexture);
    // The dark sheet dims everything under it; each piece is drawn already
    // dimmed by the same amount instead, which gives the same picture
    // without painting the whole window a second time every frame.
    const sf::Uint8 shade = static_cast<sf::Uint8>(255 - overlay.getFillColor().a);
    const sf::Color dimmed(shade, shade, shade);
    for (sf::Sprite* sprite : {&boardSprite, &panelSprite, &pipeSprite, &dropTemplate.sprite})
        sprite->setColor(dimmed);
    for (sf::Text* text : {&scoreText, &timeText, &recordText})
        text->setFillColor(dimmed);
    relabel();
    loadRecord();
    spawnTimer = 0.f;
    // Once in a long while the panel shows a joke instead of the usual zeros.
    if (std::rand() % 250 == 1)
        scoreText.setString("999x9");
    if (std::rand() % 500 == 1) {
        timeText.setString("TO.DIE");
        timeText.setPosition(328.f, Playfield::timeRowY);
    }
}

TloMenu::~TloMenu() = default;

void TloMenu::loadRecord()
{
    const int realisticRecord = ResultFile::read(ResultFile::recordPath)[0];
    SidePanel::setUpNumber(recordText, font, Playfield::recordRowY);
    recordText.setString(std::to_string(realisticRecord));
}

void TloMenu::update(float dt)
{
    spawnTimer += dt;
    for (std::size_t i = 0; i < drops.size();) {
        drops[i].update(dt);
        if (drops[i].sprite.getPosition().y > 500.f)
            drops.erase(drops.begin() + static_cast<std::ptrdiff_t>(i)); // the next drop now stands at i
        else
            ++i;
    }
    if (spawnTimer > 0.5f && drops.size() < maxDrops) {
        drops.push_back(dropTemplate);
        drops.back().sprite.setPosition(dripPoints[std::rand() % 3]);
        spawnTimer = 0.f;
    }
}

void TloMenu::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    const sf::RenderStates& plain = sf::RenderStates::Default;
    target.draw(boardSprite, plain);
    SidePanel::draw(target, panelSprite, captions, {&recordText, &timeText, &scoreText});
    Kapanie::drawDrops(target, drops);
    target.draw(pipeSprite, plain);
}

void TloMenu::relabel()
{
    // Dimmed as much as the panel under them.
    captions.setUp(font, static_cast<sf::Uint8>(255 - overlay.getFillColor().a));
}
