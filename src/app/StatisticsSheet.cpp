/*
 * Shows the player's results on several pages of one sheet: records and totals, the history, and a
 * page of best games for each mode. enter reads the files, lays out the texts and opens the first
 * page; showPage and showBest switch between them. handleEvent offers an event to the page on show
 * first, then to page turning, and last to Sheet, which may close the whole. A game to watch or
 * race leaves as an answer with its mode, while watchFile names the replay picked on a best page
 * and is empty for one picked in the history.
 */
#include "app/StatisticsSheet.hpp"

#include "files/ReplayShelf.hpp"
#include "system/Platform.hpp"
#include <algorithm>
#include <filesystem>

#include "app/Screen.hpp"
#include "app/ScreenState.hpp"
#include "files/BestTable.hpp"
#include "files/Catalogue.hpp"
#include "files/History.hpp"
#include "files/ResultFile.hpp"
#include "files/TodaysRain.hpp"
#include "gameplay/BoardOverlay.hpp"
#include "gameplay/GameMode.hpp"
#include "gameplay/Wording.hpp"
#include "system/WholeFile.hpp"

namespace {

const sf::Color hintColour(255, 255, 255);
const sf::Color deadEndColour(90, 90, 90);

// +1 for a turn to the history, -1 back, 0 for any other event.
int turnOf(const sf::Event& event)
{
    if (event.type == sf::Event::KeyPressed) {
        if (event.key.code == sf::Keyboard::Right || event.key.code == sf::Keyboard::D)
            return 1;
        if (event.key.code == sf::Keyboard::Left || event.key.code == sf::Keyboard::A)
            return -1;
    }
    // SFML reports a wheel twice, as moved and as scrolled: one of them counts.
    if (event.type == sf::Event::MouseWheelScrolled && event.mouseWheelScroll.wheel == sf::Mouse::VerticalWheel) {
        // A wheel turned down gives a negative delta and goes forward, like Right.
        if (event.mouseWheelScroll.delta < 0.f)
            return 1;
        if (event.mouseWheelScroll.delta > 0.f)
            return -1;
    }
    return 0;
}

// Down (S) moves the history page's lit Watch down, Up (W) up: 1, -1, or 0.
int verticalStep(const sf::Event& event)
{
    if (event.type != sf::Event::KeyPressed)
        return 0;
    const sf::Keyboard::Key key = event.key.code;
    return key == sf::Keyboard::Down || key == sf::Keyboard::S ? 1
           : key == sf::Keyboard::Up || key == sf::Keyboard::W ? -1
                                                               : 0;
}

} // namespace

StatisticsSheet::StatisticsSheet(const sf::Font& font)
    : Sheet(ScreenState::Statistics), history(font), best(font), font(font)
{}

void StatisticsSheet::enter()
{
    // The record file read once: both pages show its numbers.
    const std::string recordFile = WholeFile::readStart(ResultFile::recordPath, ResultFile::maxBytes);
    // The same text is parsed again further down, for the history and for the best pages, so all
    // of them show one state of the file.
    const ResultFile::UnsignedValues records = ResultFile::parseUnsigned(recordFile);
    const ResultFile::UnsignedValues totals = ResultFile::readUnsigned(ResultFile::statisticsPath);

    title.setFont(font);
    title.setCharacterSize(30);
    title.setString(Wording::fromUtf8(_("Statistics")));
    // One row in eleven of the height; the numbers start a fifth of the width in.
    const unsigned a = Screen::sceneHeight / 11;
    // Both divisions are of whole numbers: on the 400 x 600 scene a row is 600 / 11 = 54 and the
    // rows start at 80.
    const float fifth = static_cast<float>(Screen::sceneWidth / 5);
    centre(title, static_cast<float>(a));

    auto rightEdge = [](const sf::Text& text) {
        const sf::FloatRect bounds = text.getGlobalBounds();
        return bounds.left + bounds.width;
    };
    // The label gets its font, text and position before its right edge is measured, so the number
    // stands 10 after it however long the translation is.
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
        // With rows of 54 the first mode has its name at 108, its record at 162 and its total at
        // 216; the second starts with its name at 270.
        const float y = static_cast<float>(3 * a * static_cast<unsigned>(k + 1));
        mode.name.setFont(font);
        mode.name.setCharacterSize(20);
        mode.name.setString(Wording::translated(GameMode::name(static_cast<int>(k) + 1)));
        centre(mode.name, y - static_cast<float>(a));
        // TRANSLATORS: the number follows after the blank at the end.
        row(mode.recordLabel, N_("Record: "), mode.record, records[k], y);
        row(mode.totalLabel, N_("Total: "), mode.total, totals[k], y + static_cast<float>(a));
    }

    BoardOverlay::setUpSaveProblem(saveProblem, font, static_cast<float>(Screen::sceneWidth) - 8.f);
    centre(saveProblem, static_cast<float>(a) + 40.f);

    bool watchable[3];
    for (int mode = 1; mode <= 3; ++mode) {
        std::error_code error;
        // The overload with an error code is used so that a path that can't be examined counts as
        // nothing to watch instead of throwing.
        watchable[mode - 1] = std::filesystem::is_regular_file(
            Platform::fileSystemPath(Platform::playerPath(ReplayShelf::recordName(GameMode::fileName(mode)))), error);
    }
    history.set(History::read(History::path), ResultFile::parse(recordFile), watchable,
        TodaysRain::bestOf(TodaysRain::today()));
    bestLines = BestTable::read();
    bestRecords = ResultFile::parse(recordFile);
    // A replay picked on an earlier visit must not be left for the next answer.
    watchFile.clear();
    litWatch = 0;
    // Running downwards without a break leaves the lowest mode that can be watched: with 2 and 3
    // watchable it is set to 3, then to 2. It stays 0 when there is none.
    for (int mode = 3; mode >= 1; --mode)
        if (watchable[mode - 1])
            litWatch = mode;
    history.highlightWatch(litWatch);
    for (PixelText* hint : {&previousHint, &nextHint}) {
        hint->setFont(font);
        hint->setCharacterSize(22);
    }
    previousHint.setString(sf::String(L"\u25C4"));
    nextHint.setString(sf::String(L"\u25BA"));
    const float half = static_cast<float>(Screen::sceneWidth / 2);
    // The arrows stand either side of the middle: on a scene 400 wide the left one ends at 194 and
    // the right one starts at 206.
    previousHint.place({half - 6.f, hintTop}, PixelText::Align::Right);
    nextHint.place({half + 6.f, hintTop});
    // Each visit starts on the records, and this also sets the arrows' colours for that page.
    showPage(RecordsPage);
    // The foot holds the page arrows: the way back stands above the title.
    setUpBackLine(font, 8.f);
}

// The mode whose game the event asks to watch on the history page, or 0. Up and Down move the lit
// Watch as a side effect and still give 0, so the caller has to test for them itself.
int StatisticsSheet::watchOf(const sf::Event& event)
{
    if (event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left)
        return history.watchAt({static_cast<float>(event.mouseButton.x), static_cast<float>(event.mouseButton.y)});
    if (event.type != sf::Event::KeyPressed)
        return 0;
    const sf::Keyboard::Key key = event.key.code;
    // The digit keys follow one another in SFML's enum, so Num0 + 2 is the key 2. The digit of a
    // mode with nothing to watch falls through and gives 0.
    for (int mode = 1; mode <= 3; ++mode)
        if ((key == sf::Keyboard::Num0 + mode || key == sf::Keyboard::Numpad0 + mode)
            && history.modes[mode - 1].watchable)
            return mode;
    if (key == sf::Keyboard::V)
        return litWatch;
    const int step = verticalStep(event);
    // Modes with nothing to watch are stepped over: with 1 lit and only 1 and 3 watchable, Down
    // tries 2 and lands on 3. Past the last mode the light stays where it was. Testing step keeps
    // other keys out of a loop that would not advance.
    for (int mode = litWatch + step; step != 0 && GameMode::known(mode); mode += step)
        if (history.modes[mode - 1].watchable) {
            litWatch = mode;
            history.highlightWatch(litWatch);
            break;
        }
    return 0;
}

int StatisticsSheet::raceOf(const sf::Event& event) const
{
    if (event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left)
        return history.raceAt({static_cast<float>(event.mouseButton.x), static_cast<float>(event.mouseButton.y)});
    // With nothing lit litWatch is 0, so G asks for no race.
    return event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::G ? litWatch : 0;
}

// Opens the best games of a mode with the given place chosen; a place of 0 or less leaves the
// choice to newestPlace. Which replays exist is looked up on each call, so a file gone since enter
// is noticed here.
void StatisticsSheet::showBest(int mode, int place)
{
    const BestTable::Lines lines = BestTable::ofMode(bestLines, mode);
    std::array<bool, BestTable::places> watchable{};
    // Bounded by both sizes; places without a line keep false.
    for (std::size_t i = 0; i < lines.size() && i < watchable.size(); ++i) {
        std::error_code error;
        watchable[i] = !lines[i].replay.empty()
                       && std::filesystem::is_regular_file(
                           Platform::fileSystemPath(Platform::playerPath(ReplayShelf::pathOf(lines[i].replay))), error);
    }
    best.set(mode, bestLines, bestRecords[static_cast<std::size_t>(mode - 1)], watchable,
        place > 0 ? place : BestTable::newestPlace(bestLines, mode));
    // Modes count from 1: mode 1 is FirstBestPage itself, mode 3 two pages on.
    shownPage = FirstBestPage + mode - 1;
    showPage(shownPage);
}

// The mode of the best game the event asks to watch, or 0. A click or V picks a line and puts its
// replay in watchFile; Up and Down only move the choice, leaving place at 0.
int StatisticsSheet::bestWatchOf(const sf::Event& event)
{
    int place = 0;
    if (event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left)
        place = best.lineAt({static_cast<float>(event.mouseButton.x), static_cast<float>(event.mouseButton.y)});
    else if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::V)
        place = best.chosen;
    else if (const int step = verticalStep(event); step != 0 && best.chosen > 0)
        best.choose(best.chosen + step);
    // Also catches V with no line chosen, before place - 1 is used as an index.
    if (place < 1 || place > static_cast<int>(best.rows.size()))
        return 0;
    // Chosen before the replay is looked at, so a line without one can still be lit by a click.
    best.choose(place);
    const BestPanel::Row& row = best.rows[static_cast<std::size_t>(place - 1)];
    if (!row.watchable)
        return 0;
    // The mode alone would not tell which of its listed games is meant.
    watchFile = ReplayShelf::pathOf(row.line.replay);
    return row.line.mode;
}

Page::Answer StatisticsSheet::handleEvent(const sf::Event& event, bool leftButtonDown)
{
    if (shownPage >= FirstBestPage) {
        // G (a pad's LB) races the chosen line's game.
        if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::G && best.chosen > 0
            && best.chosen <= static_cast<int>(best.rows.size())
            && best.rows[static_cast<std::size_t>(best.chosen - 1)].watchable) {
            const BestPanel::Row& row = best.rows[static_cast<std::size_t>(best.chosen - 1)];
            watchFile = ReplayShelf::pathOf(row.line.replay);
            Answer race = answer(ScreenState::Statistics, ScreenState::Race);
            race.mode = row.line.mode;
            return race;
        }
        // This call comes before the test for Up and Down below because it is what moves the
        // choice.
        if (const int mode = bestWatchOf(event)) {
            Answer watch = answer(ScreenState::Statistics, ScreenState::Watch);
            watch.mode = mode;
            return watch;
        }
        if (verticalStep(event) != 0)
            return answer(ScreenState::Statistics, ScreenState::Statistics, true);
        // A click on a line with nothing to watch only chooses it.
        if (event.type == sf::Event::MouseButtonPressed
            && best.lineAt({static_cast<float>(event.mouseButton.x), static_cast<float>(event.mouseButton.y)}) > 0)
            return answer(ScreenState::Statistics, ScreenState::Statistics);
    }
    if (historyShown) {
        // The pointer coming to a Watch or a Race lights it: the one V or G opens is the one lit.
        if (event.type == sf::Event::MouseMoved)
            if (const int mode = std::max(
                    history.watchAt({static_cast<float>(event.mouseMove.x), static_cast<float>(event.mouseMove.y)}),
                    history.raceAt({static_cast<float>(event.mouseMove.x), static_cast<float>(event.mouseMove.y)}))) {
                // A pointer that has left the Watch and Race items gives 0 and doesn't come here,
                // so the last one lit stays lit.
                litWatch = mode;
                history.highlightWatch(litWatch);
            }
        if (const int mode = raceOf(event)) {
            // Drops a replay picked on a best page, which would otherwise go along with the mode
            // chosen here.
            watchFile.clear();
            Answer race = answer(ScreenState::Statistics, ScreenState::Race);
            race.mode = mode;
            return race;
        }
        if (const int mode = watchOf(event)) {
            watchFile.clear();
            Answer watch = answer(ScreenState::Statistics, ScreenState::Watch);
            watch.mode = mode;
            return watch;
        }
        // watchOf has already moved the light; the answer only keeps the sheet on show.
        if (verticalStep(event) != 0)
            return answer(ScreenState::Statistics, ScreenState::Statistics);
    }
    if (const int turn = turnOf(event)) {
        // Turning stops at both ends: Left on the records page stays there, and the event is still
        // used up.
        const int page = std::clamp(shownPage + turn, static_cast<int>(RecordsPage), static_cast<int>(LastBestPage));
        if (page >= FirstBestPage)
            showBest(page - FirstBestPage + 1);
        else
            showPage(page);
        return answer(ScreenState::Statistics, ScreenState::Statistics);
    }
    // Left clicks that hit nothing above end here and close the sheet, as do Enter, Space and
    // Backspace.
    return Sheet::handleEvent(event, leftButtonDown);
}

std::string StatisticsSheet::spokenLines() const
{
    // The labels bring their own blank at the end, so none is added before the numbers: a record
    // of 12 and a total of 340 read "Record: 12, Total: 340." after the mode's name.
    std::string said = wordsOf(title) + ".";
    for (const ModeRows& mode : modes)
        said += " " + wordsOf(mode.name) + ": " + wordsOf(mode.recordLabel) + wordsOf(mode.record) + ", "
                + wordsOf(mode.totalLabel) + wordsOf(mode.total) + ".";
    return said;
}

// The history's title is part of the lit text because turning a page leaves the same Page object
// on show: SpokenMenus::follow then speaks only if this text has changed.
std::string StatisticsSheet::spokenLit() const
{
    if (!historyShown)
        return "";
    const auto words = [](const PixelText& text) { return Wording::toUtf8(text.getString()); };
    std::string said = words(history.title);
    if (litWatch >= 1 && litWatch <= 3) {
        const HistoryPanel::ModeBlock& mode = history.modes[litWatch - 1];
        said += ". " + words(mode.watch) + ": " + words(mode.name);
    }
    return said;
}

void StatisticsSheet::showPage(int page)
{
    shownPage = page;
    historyShown = page == HistoryPage;
    // An arrow goes grey on the page where turning that way is clamped.
    previousHint.setFillColor(page > RecordsPage ? hintColour : deadEndColour);
    nextHint.setFillColor(page < LastBestPage ? hintColour : deadEndColour);
}

void StatisticsSheet::listContent(PieceList& pieces, float scale) const
{
    // The arrows belong to every page, so they are listed before the pages part.
    pieces.add(previousHint.at(scale));
    pieces.add(nextHint.at(scale));
    if (historyShown) {
        history.listPieces(pieces, scale);
        return;
    }
    if (shownPage >= FirstBestPage) {
        best.listPieces(pieces, scale);
        return;
    }
    pieces.add(title);
    pieces.add(saveProblem);
    // These texts share one font and size, so a QuadBatch can take them all in one run.
    for (const ModeRows& mode : modes)
        for (const sf::Text* text : {&mode.name, &mode.recordLabel, &mode.record, &mode.totalLabel, &mode.total})
            pieces.add(*text);
}
