#include "app/StatisticsSheet.hpp"

#include "app/Screen.hpp"
#include "app/ScreenState.hpp"
#include "files/Catalogue.hpp"
#include "files/ResultFile.hpp"
#include "files/WholeFile.hpp"
#include "gameplay/GameMode.hpp"
#include "gameplay/Wording.hpp"

StatisticsSheet::StatisticsSheet(const sf::Font& font) : Sheet(ScreenState::Statistics), font(font) {}

void StatisticsSheet::enter()
{
    const ResultFile::UnsignedValues records = ResultFile::readUnsigned(ResultFile::recordPath);
    const ResultFile::UnsignedValues totals = ResultFile::readUnsigned(ResultFile::statisticsPath);

    title.setFont(font);
    title.setCharacterSize(30);
    title.setString(Wording::fromUtf8(_("Statistics")));
    // One row in eleven of the height; the numbers start a fifth of the width in.
    const unsigned a = Screen::sceneHeight / 11;
    const float fifth = static_cast<float>(Screen::sceneWidth / 5);
    centre(title, static_cast<float>(a));

    auto rightEdge = [](const sf::Text& text) {
        const sf::FloatRect bounds = text.getGlobalBounds();
        return bounds.left + bounds.width;
    };
    auto row = [&](sf::Text& label, const char* string, sf::Text& number, unsigned value, float y) {
        for (sf::Text* text : {&label, &number}) {
            text->setFont(font);
            text->setCharacterSize(20);
        }
        label.setString(Wording::translated(string));
        label.setPosition(fifth, y);
        number.setString(std::to_string(value));
        number.setPosition(rightEdge(label) + 10.f, y);
    };
    for (std::size_t k = 0; k < 3; ++k) {
        ModeRows& mode = modes[k];
        const float y = static_cast<float>(3 * a * static_cast<unsigned>(k + 1));
        mode.name.setFont(font);
        mode.name.setCharacterSize(20);
        mode.name.setString(Wording::translated(GameMode::name(static_cast<int>(k) + 1)));
        centre(mode.name, y - static_cast<float>(a));
        // TRANSLATORS: the number follows after the blank at the end.
        row(mode.recordLabel, N_("Record: "), mode.record, records[k], y);
        row(mode.totalLabel, N_("Total: "), mode.total, totals[k], y + static_cast<float>(a));
    }

    const std::string folder = WholeFile::saveProblem();
    saveProblem.setFont(font);
    saveProblem.setFillColor(sf::Color(255, 200, 120));
    saveProblem.setString(folder.empty()
                              ? sf::String()
                              : "Results could not be saved to " + sf::String::fromUtf8(folder.begin(), folder.end()));
    // A long folder name gets smaller letters rather than running off the sheet.
    for (unsigned size = 14; size >= 9; --size) {
        saveProblem.setCharacterSize(size);
        if (saveProblem.getLocalBounds().width <= static_cast<float>(Screen::sceneWidth) - 8.f)
            break;
    }
    centre(saveProblem, static_cast<float>(a) + 40.f);
}

void StatisticsSheet::drawContent(sf::RenderTarget& target) const
{
    target.draw(title, sf::RenderStates::Default);
    target.draw(saveProblem, sf::RenderStates::Default);
    for (const ModeRows& mode : modes)
        for (const sf::Text* text : {&mode.name, &mode.recordLabel, &mode.record, &mode.totalLabel, &mode.total})
            target.draw(*text, sf::RenderStates::Default);
}
