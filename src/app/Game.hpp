#pragma once

#include "backdrop/TloMenu.hpp"

#include <SFML/Graphics.hpp>

#include <string>

// Which screen the program shows (a plain int in Game::state).
namespace ScreenState {
enum : int { Menu = 0, Play = 1, Statistics = 2, Credits = 3, Exit = 4 };
}

// The application: the window, the main menu over its animated backdrop, the
// statistics and credits screens, and the games played from the menu.
class Game
{
public:
    Game();
    virtual ~Game();

    void run();
    void play();
    void showMenu();
    void loadStatistics();
    void drawStatistics();

    // The menu loop's pieces, so a test can drive the menu without a clock.
    sf::Text makeTitle() const;
    void layoutItems();
    // Mouse position in the view's coordinates, whatever the window's size.
    sf::Vector2f mousePosition() const;
    void handleMenuEvent(const sf::Event& event, sf::Vector2f mouse, bool leftButtonDown);
    void menuFrame(float dt, sf::Vector2f mouse);
    void drawMenu(const sf::Text& title);
    void selectMode(int mode);

    static std::string creditsString();

    TloMenu backdrop;
    sf::RenderWindow window;
    sf::RenderWindow* windowPtr = nullptr;
    int selectedMode = 1;
    int state = ScreenState::Exit;
    sf::Font font;
    sf::RectangleShape overlay;
    sf::Text creditsText;
    int itemCount = 4;
    std::string itemLabels[4];
    std::string modeNames[3];
    sf::Sprite modeButtons[3];
    sf::Text statisticsTexts[16];
    sf::Text modeLabel;
    sf::Text itemTexts[4];
    sf::Texture dropTexture;
    sf::Texture dimDropTexture;

private:
    // The view's size: the layout's 400 x 600 even after the window was resized.
    sf::Vector2u layoutSize() const;
    void centre(sf::Text& text, float y) const;
};
