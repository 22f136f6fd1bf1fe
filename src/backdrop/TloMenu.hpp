#pragma once

#include "backdrop/KeptPicture.hpp"
#include "gameplay/Kropla.hpp"
#include "gameplay/PanelCaptions.hpp"

#include <SFML/Graphics.hpp>

#include <vector>

// The animated scene behind the main menu: a still game screen with the
// "Realistic" record, the pipe dripping every half second, all dimmed.
class TloMenu : public sf::Drawable, public sf::Transformable
{
public:
    TloMenu();
    virtual ~TloMenu();

    void update(float dt);
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void loadRecord();
    // Lays the panel's captions out again, in the language now installed.
    void relabel();
    // The still part of the scene (the board, the panel, its captions and
    // its three texts) is drawn again into its kept picture at the next
    // draw: call it after changing any of them.
    void repaint();

    // The pieces of draw, for a caller that keeps a picture of its own: the
    // still part (false when it has no kept picture of it), the same only
    // inside some rectangles of the scene, and the drops.
    bool drawStill(sf::RenderTarget& target) const;
    void drawStillInside(sf::RenderTarget& target, const std::vector<sf::FloatRect>& areas) const;
    void drawDrops(sf::RenderTarget& target) const;
    // Where the drops are, as rectangles of the scene that don't overlap.
    std::vector<sf::FloatRect> dropAreas() const;
    // Draws the still part into its kept picture at the pixel size the
    // target gives the scene now, unless it is there already; true when it
    // was drawn anew.
    bool keepStill(const sf::RenderTarget& target) const;

    static constexpr std::size_t maxDrops = 30;

    sf::Texture pipeTexture;
    sf::Texture boardTexture;
    sf::Texture dropTexture;
    sf::Texture panelTexture;
    sf::Texture dungTexture;
    sf::Font font;
    sf::Sprite pipeSprite;
    sf::Sprite boardSprite;
    sf::Sprite panelSprite;
    PanelCaptions captions;
    sf::Text scoreText;
    sf::Text timeText;
    sf::Text recordText;
    // The dark sheet over the scene: its alpha is how far every piece is dimmed.
    sf::RectangleShape overlay;
    std::vector<Kropla> drops;
    sf::Vector2f dripPoints[3];
    Kropla dropTemplate;
    float spawnTimer = 0.f;

private:
    // The still part as the window shows it, pixel for pixel: one opaque
    // picture drawn every frame instead of a dozen pieces.
    mutable KeptPicture still;
    // The drops of a frame as one batch (they share one image).
    mutable sf::VertexArray dropBatch{sf::Triangles};
};
