#pragma once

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
};
