#include "app/QuadBatch.hpp"
#include "app/Game.hpp"
#include "support/Events.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The pixels that differ between two pictures of one size by more than
// `slack` in some colour.
int differing(const sf::Image& a, const sf::Image& b, int slack = 0)
{
    int count = 0;
    auto apart = [slack](sf::Uint8 p, sf::Uint8 q) { return std::abs(int(p) - int(q)) > slack; };
    for (unsigned y = 0; y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x) {
            const sf::Color p = a.getPixel(x, y), q = b.getPixel(x, y);
            count += apart(p.r, q.r) || apart(p.g, q.g) || apart(p.b, q.b);
        }
    return count;
}

// A target of the scene's 400 x 600 at this many pixels per scene pixel.
void makeTarget(sf::RenderTexture& target, unsigned scale)
{
    ASSERT_TRUE(target.create(400 * scale, 600 * scale));
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, 400.f, 600.f)));
}

// The menus as every piece of them draws itself, one after another.
void drawPieceByPiece(const Game& game, sf::RenderTarget& target)
{
    const sf::RenderStates& plain = sf::RenderStates::Default;
    const TloMenu& backdrop = game.backdrop;
    target.clear(sf::Color::Black);
    for (const sf::Drawable* piece : std::initializer_list<const sf::Drawable*>{&backdrop.boardSprite,
             &backdrop.panelSprite, &backdrop.captions, &backdrop.recordText, &backdrop.timeText, &backdrop.scoreText})
        target.draw(*piece, plain);
    for (const Kropla& drop : backdrop.drops)
        target.draw(drop.sprite, plain);
    target.draw(backdrop.pipeSprite, plain);
    game.menu.draw(target);
    if (game.sounds.muted())
        target.draw(game.mutedText, plain);
    if (const Page* shown = game.page(); shown && shown != &game.menu)
        shown->draw(target);
}

} // namespace

TEST(QuadBatch, DrawsTextsSpritesAndOutlinedRectanglesAsTheyDrawThemselves)
{
    ScratchDir dir;
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile("data/Arial.ttf"));
    sf::Texture drop;
    ASSERT_TRUE(drop.loadFromFile("data/kropelka.png"));
    sf::Text bold("Drizzlet", font, 50);
    bold.setStyle(sf::Text::Bold);
    bold.setPosition(101.5f, 20.f);
    sf::Text spaced("OPTIONS", font, 12);
    spaced.setLetterSpacing(1.3f);
    spaced.setPosition(333.f, 490.f);
    sf::Text lines(L"Two lines\n\u0141\u00f3d\u017a\tAV", font, 20);
    lines.setPosition(40.5f, 300.f);
    lines.setFillColor(sf::Color(255, 200, 120));
    sf::Sprite sprite(drop);
    sprite.setOrigin(8.f, 0.f);
    sprite.setPosition(160.f, 150.f);
    sprite.setColor(sf::Color(55, 55, 55));
    sf::RectangleShape box({62.f, 32.f});
    box.setPosition(332.f, 482.f);
    box.setFillColor(sf::Color(16, 20, 26, 200));
    box.setOutlineColor(sf::Color(58, 66, 80));
    box.setOutlineThickness(1.f);
    sf::RectangleShape veil({400.f, 600.f});
    veil.setFillColor(sf::Color(0, 0, 0, 220));

    QuadBatch batch;
    for (unsigned scale : {1u, 2u}) {
        sf::RenderTexture pieces, batched;
        for (sf::RenderTexture* target : {&pieces, &batched}) {
            makeTarget(*target, scale);
            target->clear(sf::Color(30, 90, 160));
        }
        batch.clear();
        for (const sf::Drawable* piece :
            std::initializer_list<const sf::Drawable*>{&bold, &box, &sprite, &spaced, &lines, &veil}) {
            pieces.draw(*piece);
        }
        for (const sf::Text* text : {&bold})
            batch.add(*text);
        batch.add(box);
        batch.add(sprite);
        batch.add(spaced);
        batch.add(lines);
        batch.add(veil);
        batched.draw(batch);
        for (sf::RenderTexture* target : {&pieces, &batched})
            target->display();
        const sf::Image expected = pieces.getTexture().copyToImage();
        EXPECT_EQ(differing(batched.getTexture().copyToImage(), expected), 0) << "scale " << scale;
    }
}

TEST(QuadBatch, TheMenusFromTheirKeptPictureLookAsTheyDoPieceByPiece)
{
    ScratchDir dir;
    dir.write("data/rekord.dat", "1234 5 6");
    Game game;
    // Drops over the pipe, two overlapping, one through "Statistics" and the mode buttons.
    for (sf::Vector2f at :
        {sf::Vector2f(50.f, 35.f), {50.f, 37.5f}, {155.f, 148.3f}, {155.f, 300.25f}, {265.f, 250.f}, {265.f, 480.7f}}) {
        game.backdrop.drops.push_back(game.backdrop.dropTemplate);
        game.backdrop.drops.back().sprite.setPosition(at);
    }
    auto compare = [&](const std::string& what) {
        for (unsigned scale : {1u, 2u}) {
            sf::RenderTexture kept, pieces;
            makeTarget(kept, scale);
            makeTarget(pieces, scale);
            // Twice: the second frame from the kept picture, after the drops moved.
            game.drawMenu(kept);
            for (Kropla& drop : game.backdrop.drops)
                drop.sprite.move(0.f, 3.5f);
            game.drawMenu(kept);
            drawPieceByPiece(game, pieces);
            kept.display();
            pieces.display();
            // Over the drops the pieces come from their kept picture, each
            // pixel already weighed by its cover: that is rounded once more
            // than blending them one by one, a level or two at most.
            EXPECT_EQ(differing(kept.getTexture().copyToImage(), pieces.getTexture().copyToImage(), 2), 0)
                << what << " at scale " << scale;
        }
    };
    compare("the menu");
    game.menu.highlighted = 1;
    game.menuFrame(0.f, {0.f, 0.f});
    compare("the menu with Statistics lit");
    game.toggleMute();
    compare("the menu muted");
    game.toggleMute();
    // A history with games, and a record game to watch.
    dir.write("data/history.dat", "1765891200 2 7 40\n1765891300 2 -2 30\n1765891400 3 4 50\n");
    dir.write("data/replays/record-mixed.replay", "kept");
    game.switchTo(ScreenState::Statistics);
    compare("the statistics");
    game.handleEvent(Events::press(sf::Keyboard::Right), false);
    compare("the history page");
    game.switchTo(ScreenState::Credits);
    compare("the credits");
    game.switchTo(ScreenState::Options);
    game.handleEvent(Events::press(sf::Keyboard::Down), false);
    compare("the options");
}
