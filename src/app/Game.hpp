#pragma once

#include "app/Gamepad.hpp"
#include "app/Screen.hpp"
#include "backdrop/TloMenu.hpp"
#include "gameplay/GameMode.hpp"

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
    // A click acts on the left button's press, where that press happened;
    // leftButtonDown is the button's state now, which Escape and a close
    // request on the statistics and credits screens still heed.
    void handleMenuEvent(const sf::Event& event, bool leftButtonDown);
    void menuFrame(float dt, sf::Vector2f mouse);
    // What choosing an item does, by click, Enter or a pad's button.
    void activate(int item);
    void toggleMute();
    void drawMenu(const sf::Text& title);
    void selectMode(int mode);

    static std::string creditsString();

    TloMenu backdrop;
    sf::RenderWindow window;
    sf::RenderWindow* windowPtr = nullptr;
    int selectedMode = GameMode::Realistic;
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
    Screen screen;
    Gamepad gamepad;
    // The item the keyboard or a pad points at; -1 until an arrow is pressed.
    int highlighted = -1;
    // The player's switch for the drip, kept for the whole session.
    bool muted = false;
    sf::Text mutedText;

private:
    void handleMenuKey(sf::Keyboard::Key key);
    // The view's size: the layout's 400 x 600 even after the window was resized.
    sf::Vector2u layoutSize() const;
    void centre(sf::Text& text, float y) const;
};
