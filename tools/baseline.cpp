// The least a program can do to look like a game of Drizzlet in progress: the
// same 400 x 600 window at 60 frames a second, the same images, font and drip
// sound loaded from data/, and as many sprites and texts on the screen as a
// game shows (background, side panel, pipe, bucket, four texts, three life
// drops, eight falling drops, twelve splash particles), moved a little every
// frame, with no game behind them; and under them the rain the game loops
// under its menu and its games, at the ambience a fresh start plays it at
// (60 % of the full volume). scripts/bench measures the game against it, and
// the rain's own cost as the baseline with it against the baseline without.
//
//   drizzlet_baseline SECONDS [--no-rain]
//
// Runs in a working directory holding data/, counts its frames and after
// SECONDS prints "frames N seconds S fps F" and exits.

#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <iostream>
#include <string>

namespace {

std::string fixed(double value, int decimals)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

bool load(sf::Texture& texture, const char* path)
{
    if (texture.loadFromFile(path))
        return true;
    std::cerr << "drizzlet_baseline: cannot load " << path << '\n';
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 0.0;
    const bool rainy = !(argc == 3 && std::strcmp(argv[2], "--no-rain") == 0);
    if ((argc != 2 && rainy)
        || std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), seconds).ptr != argv[1] + std::strlen(argv[1])
        || !(seconds > 0.0)) {
        std::cerr << "usage: drizzlet_baseline SECONDS [--no-rain]\n";
        return 2;
    }

    sf::RenderWindow window(sf::VideoMode(400, 600, 32), "Baseline", sf::Style::Default, sf::ContextSettings());
    window.setFramerateLimit(60);

    sf::Image icon;
    if (icon.loadFromFile("data/kropelka.png"))
        window.setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());

    // Every image of data/ once, whether it is drawn here or not.
    sf::Texture board, panel, pipe, bucket, drop, dimDrop, dung;
    if (!load(board, "data/tlo.png") || !load(panel, "data/menu.png") || !load(pipe, "data/rura.png")
        || !load(bucket, "data/wiadro.png") || !load(drop, "data/kropelka.png")
        || !load(dimDrop, "data/kropelkadark.png") || !load(dung, "data/kupa.png"))
        return 1;
    sf::Font font;
    if (!font.loadFromFile("data/Arial.ttf")) {
        std::cerr << "drizzlet_baseline: cannot load data/Arial.ttf\n";
        return 1;
    }
    // A game holds the drip sound ready; so does this, without playing it.
    sf::SoundBuffer dripBuffer;
    if (!dripBuffer.loadFromFile("data/kapanie.ogg")) {
        std::cerr << "drizzlet_baseline: cannot load data/kapanie.ogg\n";
        return 1;
    }
    sf::Sound drip(dripBuffer);
    // The rain, looped like the game's, loaded as the game loads it: once the
    // first picture is up.
    sf::SoundBuffer rainBuffer;
    sf::Sound rain;
    rain.setLoop(true);
    rain.setVolume(60.f);

    sf::Sprite boardSprite(board);
    sf::Sprite panelSprite(panel);
    panelSprite.setPosition(325.f, 0.f);
    sf::Sprite pipeSprite(pipe);
    pipeSprite.setPosition(0.f, 25.f);
    sf::Sprite bucketSprite(bucket, sf::IntRect(0, 0, 64, 64));
    bucketSprite.setOrigin(32.f, 0.f);
    bucketSprite.setPosition(162.f, 500.f);

    sf::Text texts[4];
    const char* strings[] = {"0", "00:00", "0", "0"};
    for (int i = 0; i < 4; ++i) {
        texts[i].setFont(font);
        texts[i].setCharacterSize(20);
        texts[i].setString(strings[i]);
        texts[i].setPosition(335.f, 85.f + 80.f * static_cast<float>(i));
    }

    sf::Sprite lives[3];
    for (int i = 0; i < 3; ++i) {
        lives[i].setTexture(drop);
        lives[i].setPosition(335.f + 21.f * static_cast<float>(i), 12.f);
    }

    const float dripX[] = {50.f, 155.f, 265.f};
    sf::Sprite drops[8];
    for (int i = 0; i < 8; ++i) {
        drops[i].setTexture(i == 7 ? dung : drop);
        drops[i].setPosition(dripX[i % 3], 35.f + 58.f * static_cast<float>(i));
    }

    sf::Sprite particles[12];
    for (int i = 0; i < 12; ++i) {
        particles[i].setTexture(drop);
        particles[i].setScale(0.5f, 0.5f);
        particles[i].setOrigin(8.f, 10.f);
    }

    const sf::Clock clock;
    unsigned long long frames = 0;
    while (window.isOpen()) {
        sf::Event event;
        while (window.pollEvent(event))
            if (event.type == sf::Event::Closed)
                window.close();
        const float elapsed = clock.getElapsedTime().asSeconds();
        if (elapsed >= static_cast<float>(seconds))
            break;

        // Drops slide down and start again at the pipe; particles circle by the bucket.
        for (sf::Sprite& sprite : drops) {
            sprite.move(0.f, 3.f);
            if (sprite.getPosition().y > 500.f)
                sprite.setPosition(sprite.getPosition().x, 35.f);
        }
        for (int i = 0; i < 12; ++i) {
            const float angle = elapsed * 3.f + 0.52f * static_cast<float>(i);
            particles[i].setPosition(162.f + 40.f * std::cos(angle), 480.f + 20.f * std::sin(angle));
            particles[i].setRotation(angle * 57.3f);
        }
        texts[1].setString(std::to_string(static_cast<int>(elapsed)));

        window.clear(sf::Color::Black);
        window.draw(boardSprite);
        for (const sf::Sprite& sprite : drops)
            window.draw(sprite);
        for (const sf::Sprite& sprite : particles)
            window.draw(sprite);
        window.draw(pipeSprite);
        window.draw(bucketSprite);
        window.draw(panelSprite);
        for (const sf::Text& text : texts)
            window.draw(text);
        for (const sf::Sprite& sprite : lives)
            window.draw(sprite);
        window.display();
        ++frames;
        if (rainy && frames == 1) {
            if (!rainBuffer.loadFromFile("data/deszcz.ogg")) {
                std::cerr << "drizzlet_baseline: cannot load data/deszcz.ogg\n";
                return 1;
            }
            rain.setBuffer(rainBuffer);
            rain.play();
        }
    }
    rain.stop();

    const double shown = static_cast<double>(clock.getElapsedTime().asSeconds());
    std::cout << "frames " << frames << " seconds " << fixed(shown, 3) << " fps "
              << fixed(static_cast<double>(frames) / shown, 2) << '\n';
    return 0;
}
