/*
 * Prepares and draws the texts, veils and fades laid over the board. setUp has to come first, as
 * it measures "GAME OVER!" and places the lines that never change. After that note starts the
 * timers when the rules raise an event, animate runs them down, and the draw methods work out
 * opacity and size from what is left of them. The same timers tell animating when the scene has
 * come to rest, so a timer that never reached zero would keep the game drawing frames.
 */
#include "gameplay/BoardOverlay.hpp"

#include "files/Catalogue.hpp"
#include "gameplay/Playfield.hpp"
#include "gameplay/Wording.hpp"
#include "system/WholeFile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const sf::Color warmColour(255, 200, 120);
constexpr unsigned saveProblemSize = 14;

} // namespace

void BoardOverlay::setUp(const sf::Font& font, const sf::Text& gameOver)
{
    this->font = &font;
    // Transform and width are copied here once, so gameOver must already have its final font,
    // string, size, position and rotation.
    gameOverFrame = gameOver.getTransform();
    gameOverWidth = gameOver.getLocalBounds().width;
    slant = std::tan(gameOver.getRotation() * 3.14159265f / 180.f);

    // The lines under GAME OVER follow its slant, each centred under it.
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
    againHint.setFont(font);
    againHint.setCharacterSize(16);
    // The pad's button by the pad's name: a bare A is also the key that moves left.
    againHint.setString(Wording::fromUtf8(_("Enter, Space or pad A: play again")));
    // A dark rim keeps every line readable over the drops frozen under it.
    for (sf::Text* line : {&gameOverHint, &newRecordText, &summaryText, &againHint}) {
        line->setOutlineColor(sf::Color(10, 12, 16, 200));
        line->setOutlineThickness(1.5f);
    }
    // Placing measures a line's width, so the font, size, style and string must be set before
    // this.
    placeUnderGameOver(gameOverHint, Playfield::gameOverHintBelow, false);
    placeUnderGameOver(newRecordText, Playfield::gameOverRecordBelow, false);
    placeSummary(0, 0, 0.f);
    placeUnderGameOver(againHint, Playfield::gameOverAgainBelow, true);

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
        // A text's glyphs don't begin at its own zero point, so the bounds' left and top count
        // toward the middle too.
        text->setOrigin(bounds.left + bounds.width / 2.f, bounds.top + bounds.height / 2.f);
    }
    pausedText.setPosition(boardMiddle, Playfield::pausedMiddleY);
    pauseHint.setPosition(boardMiddle, Playfield::pauseHintMiddleY);

    setUpMutedSign(mutedText, font);
    // Only as wide as the board: the mark leaves the side panel untinted.
    markVeil.setSize(sf::Vector2f(Playfield::panelX, Playfield::height));
    captions.setUp(font);
}

void BoardOverlay::setUpMutedSign(sf::Text& sign, const sf::Font& font)
{
    sign.setFont(font);
    sign.setCharacterSize(14);
    sign.setFillColor(warmColour);
    sign.setString(Wording::fromUtf8(_("MUTED (M)")));
    // Placed from the width of the translated words, so the sign ends 4 pixels from the right edge
    // in every language.
    sign.setPosition(Playfield::width - 4.f - sign.getLocalBounds().width, Playfield::height - 24.f);
}

void BoardOverlay::note(Feedback::Event event, int lives, int catches, int misses, float playTime)
{
    if (event == Feedback::Event::Catch || event == Feedback::Event::Miss)
        placeSummary(catches, misses, playTime);
    const Feedback::Drawing drawing = Feedback::cueFor(event).drawing;
    const bool end = drawing == Feedback::Drawing::GameOverMark || drawing == Feedback::Drawing::RecordMark;
    // The lives left are the index of the drop just lost: going from 3 to 2 fades lifeFades[2],
    // and the last life fades lifeFades[0]. The range check keeps other counts out of the array.
    if ((drawing == Feedback::Drawing::LifeFade || end) && lives >= 0 && lives < 3)
        lifeFades[lives] = lifeFadeSeconds;
    if (end) {
        // Set even with flashes off, since gameOverShown uses the same time to fade the lines in.
        markLeft = markSeconds;
        // At the veil's strongest from its first frame: one frame of it wholly
        // opaque before the first ebb would be a flash of its own.
        markVeil.setFillColor(drawing == Feedback::Drawing::RecordMark ? sf::Color(255, 200, 60, markStrength)
                                                                       : sf::Color(210, 40, 30, markStrength));
        placeSummary(catches, misses, playTime);
    }
}

void BoardOverlay::placeSummary(int catches, int misses, float playTime)
{
    summaryText.setString(Wording::fromUtf8(summary(catches, misses, playTime)));
    // New numbers change the line's width, so it is centred anew each time.
    placeUnderGameOver(summaryText, Playfield::gameOverSummaryBelow, true);
}

void BoardOverlay::placeUnderGameOver(sf::Text& line, float below, bool keepMiddle) const
{
    // Going down the turned frame also drifts sideways. A shift of `below` times the slant's
    // tangent along the line cancels that drift exactly.
    const float slide = keepMiddle ? below * slant : 0.f;
    // Under a 200 wide "GAME OVER!" a 120 wide line begins 40 in; with a slant of 0.2 and 50
    // below, keeping the middle adds 10. A wider line gets a negative indent and sticks out at
    // both ends.
    const float indent = (gameOverWidth - line.getLocalBounds().width) / 2.f + slide;
    line.setPosition(gameOverFrame.transformPoint(indent, below));
    line.setRotation(std::atan(slant) * 180.f / 3.14159265f);
}

std::string BoardOverlay::summary(int catches, int misses, float playTime)
{
    return Wording::fill(_("caught %s  missed %s  time %s"),
        {std::to_string(catches), std::to_string(misses), Wording::playTime(playTime)});
}

void BoardOverlay::animate(float dt)
{
    for (float& fade : lifeFades)
        fade = std::max(0.f, fade - dt);
    markLeft = std::max(0.f, markLeft - dt);
    // The mark flashes in and then ebbs away.
    sf::Color colour = markVeil.getFillColor();
    // Worked out from markStrength each time, not from the last opacity, so rounding doesn't add
    // up: with 0.6 of the 1.2 seconds left it is 55.
    colour.a = static_cast<sf::Uint8>(static_cast<float>(markStrength) * markLeft / markSeconds);
    markVeil.setFillColor(colour);
}

bool BoardOverlay::animating() const
{
    return markLeft > 0.f
           || std::any_of(std::begin(lifeFades), std::end(lifeFades), [](float fade) { return fade > 0.f; });
}

void BoardOverlay::showSaveProblem()
{
    // Before setUp there is no font to measure with; the empty string makes drawGameOver leave out
    // the strip as well.
    if (!font) {
        saveProblemText.setString("");
        return;
    }
    setUpSaveProblem(saveProblemText, *font, Playfield::width - 8.f);
    saveProblemText.setPosition(4.f, 3.f);
    saveProblemStrip.setSize(sf::Vector2f(Playfield::width, 22.f));
    saveProblemStrip.setFillColor(sf::Color(0, 0, 0, 190));
}

void BoardOverlay::showSpeed(int percent)
{
    // Cleared first, so a return to full speed leaves no old figure on the panel.
    speedText.setString("");
    if (!font || percent >= 100)
        return;
    speedText.setFont(*font);
    speedText.setCharacterSize(13);
    speedText.setFillColor(sf::Color(200, 214, 230));
    // TRANSLATORS: a slowed game's pace, on the side panel: "speed 70 %".
    speedText.setString(Wording::fromUtf8(Wording::fill(_("speed %s"), {std::to_string(percent) + " %"})));
    Wording::fitWidth(speedText, Playfield::width - Playfield::panelX - 8.f, 10);
    const sf::FloatRect bounds = speedText.getLocalBounds();
    // Centred in the panel after fitWidth has settled the size, and rounded to a whole pixel
    // because glyphs between pixels look blurred.
    speedText.setPosition(
        std::round((Playfield::panelX + Playfield::width - bounds.width) / 2.f - bounds.left), Playfield::speedRowY);
}

std::string BoardOverlay::shortFolder(const std::string& folder, const std::string& home)
{
    // An empty home would match the start of any folder and turn "/data" into "~/data".
    if (home.size() < 2 || folder.compare(0, home.size(), home) != 0)
        return folder;
    const std::string rest = folder.substr(home.size());
    // Only the home folder itself, not another that begins with its name.
    if (!rest.empty() && rest[0] != '/' && rest[0] != '\\')
        return folder;
    return "~" + rest;
}

void BoardOverlay::setUpSaveProblem(sf::Text& line, const sf::Font& font, float width)
{
    const std::string folder = WholeFile::saveProblem();
    line.setFont(font);
    line.setCharacterSize(saveProblemSize);
    line.setFillColor(warmColour);
    if (folder.empty()) {
        line.setString("");
        return;
    }
#ifdef _WIN32
    const char* home = std::getenv("USERPROFILE");
#else
    const char* home = std::getenv("HOME");
#endif
    // getenv gives null for an unset variable, which a std::string can't be made from. From here
    // on the text is in sf::String, so cutting it never splits a UTF-8 character.
    const sf::String name = Wording::fromUtf8(shortFolder(folder, home ? home : ""));
    const sf::String sentence = Wording::fromUtf8(_("Results could not be saved to %s"));
    const std::size_t slot = sentence.find("%s");
    // The middle of the folder goes first: its start says where, its end which.
    for (std::size_t left = 0; left < name.getSize(); ++left) {
        // The first pass tries the whole name. Leaving out 3 of 10 characters keeps 7: the first
        // 4, the ellipsis and the last 3.
        const std::size_t kept = name.getSize() - left;
        sf::String shown = name;
        if (left > 0)
            shown = name.substring(0, (kept + 1) / 2) + sf::String(static_cast<sf::Uint32>(0x2026))
                    + name.substring(name.getSize() - kept / 2);
        sf::String whole = sentence;
        // A translation without the placeholder is shown as it stands, without the folder.
        if (slot != sf::String::InvalidPos)
            whole.replace(slot, 2, shown);
        line.setString(whole);
        if (line.getLocalBounds().width <= width)
            return;
    }
}

void BoardOverlay::drawMark(sf::RenderTarget& target) const
{
    if (markLeft > 0.f && flashes)
        target.draw(markVeil, sf::RenderStates::Default);
}

float BoardOverlay::gameOverShown() const
{
    // With flashes off the lines appear as the mark's time runs out: 0.3 of 1.2 seconds left shows
    // 0.75 of them. Once it is over both cases give 1.
    return flashes ? 1.f : 1.f - markLeft / markSeconds;
}

void BoardOverlay::drawFaded(sf::RenderTarget& target, const sf::Text& text, float shown)
{
    if (shown >= 1.f) {
        target.draw(text, sf::RenderStates::Default);
        return;
    }
    // The fade goes on a copy, so the stored colours stay at full strength for the next frame.
    // Fill and outline each keep their own opacity as the base: a rim of 200 shown by half is
    // drawn at 100.
    sf::Text faded = text;
    sf::Color fill = text.getFillColor();
    sf::Color outline = text.getOutlineColor();
    fill.a = static_cast<sf::Uint8>(static_cast<float>(fill.a) * std::max(shown, 0.f));
    outline.a = static_cast<sf::Uint8>(static_cast<float>(outline.a) * std::max(shown, 0.f));
    faded.setFillColor(fill);
    faded.setOutlineColor(outline);
    target.draw(faded, sf::RenderStates::Default);
}

void BoardOverlay::drawLives(
    sf::RenderTarget& target, const sf::Sprite (&lifeSprites)[3], int lives, int missCounter, int missesPerLife) const
{
    // A lost life's drop swells, brightens and fades where it stood.
    for (int i = std::max<int>(lives, 0); i < 3; ++i) {
        if (lifeFades[i] <= 0.f)
            continue;
        const float gone = 1.f - lifeFades[i] / lifeFadeSeconds;
        sf::Sprite fading = lifeSprites[i];
        const sf::FloatRect bounds = fading.getLocalBounds();
        // Origin and position move by the same half size, so the drop stays put but swells about
        // its middle. Halfway through its fade it is 1.4 times as large, at opacity 127.
        fading.setOrigin(bounds.width / 2.f, bounds.height / 2.f);
        fading.move(bounds.width / 2.f, bounds.height / 2.f);
        fading.setScale(1.f + 0.8f * gone, 1.f + 0.8f * gone);
        fading.setColor(sf::Color(255, 255, 255, static_cast<sf::Uint8>(255.f * (1.f - gone))));
        target.draw(fading, sf::RenderStates::Default);
        // The flash is a second, additive drawing over the first 0.3 of the fade, about 0.21
        // seconds, and reaches zero just as that share ends.
        if (gone < 0.3f && flashes) {
            fading.setColor(sf::Color(255, 255, 255, static_cast<sf::Uint8>(255.f * (1.f - gone / 0.3f))));
            target.draw(fading, sf::RenderStates(sf::BlendAdd));
        }
    }

    // The misses counted toward the next life lost, one pip each, under the drops.
    for (int i = 0; i < missesPerLife && i < 3 && lives > 0; ++i) {
        sf::RectangleShape pip(sf::Vector2f(Playfield::missPipWidth, Playfield::missPipHeight));
        pip.setPosition(
            Playfield::panelItemX + 1.f + Playfield::lifeSpacing * static_cast<float>(i), Playfield::missMeterY);
        const bool counted = i < missCounter;
        pip.setFillColor(counted ? sf::Color(255, 128, 56) : sf::Color(96, 108, 126));
        pip.setOutlineThickness(1.f);
        pip.setOutlineColor(sf::Color(12, 14, 18));
        target.draw(pip, sf::RenderStates::Default);
    }
}

void BoardOverlay::drawGameOver(sf::RenderTarget& target, bool newRecord) const
{
    const float shown = gameOverShown();
    drawFaded(target, gameOverHint, shown);
    if (newRecord)
        drawFaded(target, newRecordText, shown);
    drawFaded(target, summaryText, shown);
    drawFaded(target, againHint, shown);
    if (!saveProblemText.getString().isEmpty()) {
        // Dimmed on a copy for the same reason as the texts, and drawn before the sentence so that
        // it lies beneath it.
        sf::RectangleShape strip = saveProblemStrip;
        sf::Color dark = strip.getFillColor();
        dark.a = static_cast<sf::Uint8>(static_cast<float>(dark.a) * shown);
        strip.setFillColor(dark);
        target.draw(strip, sf::RenderStates::Default);
        drawFaded(target, saveProblemText, shown);
    }
}

void BoardOverlay::drawPause(sf::RenderTarget& target) const
{
    // The veil goes first, so it dims the scene but not the words.
    target.draw(pauseVeil, sf::RenderStates::Default);
    target.draw(pausedText, sf::RenderStates::Default);
    target.draw(pauseHint, sf::RenderStates::Default);
}
