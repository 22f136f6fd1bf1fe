#include "backdrop/TloMenu.hpp"

#include "files/Error_log.hpp"
#include "files/Media.hpp"
#include "files/ResultFile.hpp"
#include "gameplay/Kapanie.hpp"
#include "gameplay/Playfield.hpp"
#include "gameplay/SidePanel.hpp"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <utility>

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
    repaint();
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
    if (!drawStill(target)) {
        target.draw(boardSprite, plain);
        SidePanel::draw(target, panelSprite, captions, {&recordText, &timeText, &scoreText});
    }
    drawDrops(target);
    target.draw(pipeSprite, plain);
}

bool TloMenu::drawStill(sf::RenderTarget& target) const
{
    keepStill(target);
    if (!still.keptFor(target))
        return false;
    // Wholly opaque: it replaces what was there, with no blending.
    still.draw(target, sf::BlendNone);
    return true;
}

void TloMenu::drawStillInside(sf::RenderTarget& target, const std::vector<sf::FloatRect>& areas) const
{
    keepStill(target);
    if (still.keptFor(target))
        still.drawInside(target, areas, sf::BlendNone);
}

void TloMenu::drawDrops(sf::RenderTarget& target) const
{
    // Each drop's four corners, as its sprite would place them.
    dropBatch.clear();
    for (const Kropla& drop : drops) {
        const sf::Transform& transform = drop.sprite.getTransform();
        const sf::FloatRect bounds = drop.sprite.getLocalBounds();
        const sf::IntRect rect = drop.sprite.getTextureRect();
        const sf::Color colour = drop.sprite.getColor();
        const float u[2] = {static_cast<float>(rect.left), static_cast<float>(rect.left + rect.width)};
        const float v[2] = {static_cast<float>(rect.top), static_cast<float>(rect.top + rect.height)};
        auto corner = [&](int i, int j) {
            return sf::Vertex(
                transform.transformPoint(bounds.width * static_cast<float>(i), bounds.height * static_cast<float>(j)),
                colour, {u[i], v[j]});
        };
        // The two triangles of a sprite's strip, in its order.
        for (auto [i, j] : {std::pair{0, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 0}, {1, 1}})
            dropBatch.append(corner(i, j));
    }
    if (dropBatch.getVertexCount() > 0)
        target.draw(dropBatch, sf::RenderStates(dropTemplate.sprite.getTexture()));
}

std::vector<sf::FloatRect> TloMenu::dropAreas() const
{
    std::vector<sf::FloatRect> areas;
    for (const Kropla& drop : drops)
        areas.push_back(drop.sprite.getGlobalBounds());
    // Those that overlap become the one rectangle round both, until none do.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < areas.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < areas.size() && !merged; ++j)
                if (areas[i].intersects(areas[j])) {
                    const sf::FloatRect& a = areas[i];
                    const sf::FloatRect& b = areas[j];
                    const float left = std::min(a.left, b.left), top = std::min(a.top, b.top);
                    const float right = std::max(a.left + a.width, b.left + b.width);
                    const float bottom = std::max(a.top + a.height, b.top + b.height);
                    areas[i] = {left, top, right - left, bottom - top};
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
    return areas;
}

bool TloMenu::keepStill(const sf::RenderTarget& target) const
{
    if (boardTexture.getSize().x == 0 || still.keptFor(target))
        return false;
    // Drawn as the target would draw the pieces, at its own pixel size, so
    // every pixel comes out as it would in the window.
    sf::RenderTexture canvas;
    if (!KeptPicture::prepare(canvas, target)) {
        still.forget();
        return false;
    }
    canvas.clear(sf::Color::Black);
    const sf::RenderStates& plain = sf::RenderStates::Default;
    canvas.draw(boardSprite, plain);
    SidePanel::draw(canvas, panelSprite, captions, {&recordText, &timeText, &scoreText});
    canvas.display();
    return still.holdPicture(canvas);
}

void TloMenu::repaint()
{
    still.forget();
}

void TloMenu::relabel()
{
    // Dimmed as much as the panel under them.
    captions.setUp(font, static_cast<sf::Uint8>(255 - overlay.getFillColor().a));
    repaint();
}
