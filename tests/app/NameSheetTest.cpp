/*
 * Drives a whole Game by events, from a finished game's line in the best table to the name given
 * by keyboard, pad or mouse, and reads the table back to see what was stored. The line is entered
 * before the name is asked, so naming changes a line that already exists, and leaving without a
 * name keeps it as a dash. The fixture enters the game, opens the name screen and turns typing and
 * pad moves into events. The last test enters games with marks and follows these from the table to
 * the statistics screen.
 */
#include "app/Game.hpp"
#include "files/BestTable.hpp"
#include "files/Settings.hpp"
#include "support/Events.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

namespace {

using K = sf::Keyboard;

// Copies SFML's UTF-8 bytes into a std::string, so that names compare with plain literals.
std::string utf8(const sf::String& text)
{
    const auto bytes = text.toUtf8();
    return std::string(bytes.begin(), bytes.end());
}

// The menus of a game in a scratch directory, a game of Mixed scoring 12 just
// left and in the table, its name asked.
struct NameSheetTest : ::testing::Test {
    // The order of these members matters: they are built from the top down and destroyed in
    // reverse, so the scratch directory outlasts the game, and the game exists before the sheet
    // refers to a part of it.
    ScratchDir dir;
    Game game{Settings(), "data/settings.txt"};
    NameSheet& sheet = game.names;
    // A fixed time; tests that enter several games shift it a little so that no two of their games
    // share one.
    static constexpr std::int64_t when = 1765891200;

    // The game is entered before the screen is switched, so the sheet has a game waiting for its
    // name when it opens.
    void leaveAGame(int score = 12, std::int64_t at = when)
    {
        game.enterBestGame(GameMode::Mixed, at, score, 61, "20251216-133000-mixed.replay");
        game.switchTo(ScreenState::Name);
    }
    // An event through the pads as Game's controls pass it on: the keys a
    // pad's move stands for, then the move itself.
    void feed(const sf::Event& event)
    {
        // With false for a running game the pad gives the menus' keys, such as Backspace for B.
        for (const sf::Event& key : game.gamepad.translate(event, false))
            game.handleEvent(key, false);
        game.handleEvent(event, false);
    }
    void type(const sf::String& text)
    {
        // An sf::String is walked by whole characters, not bytes, so a letter such as Ż is one
        // TextEntered event. No KeyPressed goes with it.
        for (sf::Uint32 c : text) {
            sf::Event typed = Events::plain(sf::Event::TextEntered);
            typed.text.unicode = c;
            feed(typed);
        }
    }
    void padButton(unsigned button)
    {
        feed(Events::padButton(0, button, true));
        // Without the release a second push of B would count as Backspace still held, which never
        // leaves the screen.
        feed(Events::padButton(0, button, false));
    }
    // The D-pad pushed one way and let go.
    void dPad(sf::Joystick::Axis axis, float position)
    {
        feed(Events::padMoved(0, axis, position));
        // The return to the middle is needed: the pad gives a key only when a direction changes,
        // so a second push the same way would give nothing.
        feed(Events::padMoved(0, axis, 0.f));
    }
    std::string storedName() const
    {
        // The best score comes first, so this is the name of the top game. A test that enters a
        // second game and asks for its name must give it the higher score.
        const BestTable::Lines lines = BestTable::read();
        return lines.empty() ? "(no line)" : lines.front().name;
    }
};

} // namespace

TEST_F(NameSheetTest, AGameLeftIsInTheTableAsADashUntilItIsNamed)
{
    leaveAGame();
    ASSERT_EQ(game.state, ScreenState::Name);
    EXPECT_EQ(storedName(), BestTable::noName) << "a game killed here keeps its line";
    EXPECT_EQ(sheet.placeLine.getString(), sf::String("Mixed: place 1, score 12"));
    EXPECT_TRUE(sheet.name.isEmpty()) << "no name was given before";
}

TEST_F(NameSheetTest, TypedLettersOfAnyLanguageAndEnterNameTheGameAndShowItLit)
{
    // An earlier game of 5, left without a name, gives the table a second line, so the test can
    // tell the named game from another.
    leaveAGame(5, when - 100);
    game.handleEvent(Events::press(K::Escape), false);
    leaveAGame(12);
    type(sf::String(L"Żółć m"));
    // Typing M types it: the mute key is a letter here.
    feed(Events::press(K::M));
    EXPECT_FALSE(game.sounds.muted());
    // Enter and Backspace come as characters too, and only count as keys.
    type(sf::String(L"\r\b\t"));
    // Neither the M key's press nor the three control characters added or deleted anything.
    EXPECT_EQ(sheet.name, sf::String(L"Żółć m"));
    feed(Events::press(K::Enter));
    EXPECT_EQ(game.state, ScreenState::Statistics);
    EXPECT_EQ(storedName(), "Żółć m");
    EXPECT_EQ(game.settings.name(), "Żółć m");
    EXPECT_EQ(Settings::read("data/settings.txt").name(), "Żółć m") << "the name is offered next time";
    // The modes' pages follow one another from FirstBestPage, where the mode numbered 1 stands,
    // hence the minus one.
    EXPECT_EQ(game.statistics.shownPage, StatisticsSheet::FirstBestPage + GameMode::Mixed - 1);
    // lit and chosen count from 1, as places do, while rows counts from 0: the game of 12 is lit
    // as 1 and is rows[0], and rows[1] is the game of 5.
    EXPECT_EQ(game.statistics.best.lit, 1) << "the game just named";
    EXPECT_EQ(game.statistics.best.chosen, 1);
    ASSERT_EQ(game.statistics.best.rows.size(), 2u);
    EXPECT_EQ(game.statistics.best.rows[1].line.name, BestTable::noName);

    // The next best game offers the name; the cursor stands after it.
    game.switchTo(ScreenState::Menu);
    leaveAGame(20, when + 10);
    EXPECT_EQ(sheet.name, sf::String(L"Żółć m"));
    // The cursor counts characters: four Polish letters, a space and an m make 6, though they take
    // 10 bytes in UTF-8.
    EXPECT_EQ(sheet.cursor, 6u);
    EXPECT_EQ(sheet.placeLine.getString(), sf::String("Mixed: place 1, score 20"));
}

TEST_F(NameSheetTest, ACharacterTheFontCantShowOrAThirteenthIsRefusedAndSaidSo)
{
    leaveAGame();
    type(sf::String(L"Ab\u4E00"));
    EXPECT_EQ(sheet.name, sf::String("Ab"));
    EXPECT_FALSE(sheet.refusal.getString().isEmpty());
    type(sf::String(L"\u0416")); // Cyrillic, which the font has
    // A character that is accepted clears the message about the one refused before it.
    EXPECT_TRUE(sheet.refusal.getString().isEmpty());
    type(sf::String("cdefghijklmn"));
    // Three characters were there already, so of the twelve typed here nine fit and the last three
    // are refused, which leaves the message showing.
    EXPECT_EQ(sheet.name.getSize(), 12u);
    EXPECT_FALSE(sheet.refusal.getString().isEmpty());
    EXPECT_FALSE(NameSheet::shows(game.font, 0x4E00));
    EXPECT_FALSE(NameSheet::shows(game.font, 0xE000));
    EXPECT_TRUE(NameSheet::shows(game.font, L'\u0141'));
    EXPECT_TRUE(NameSheet::shows(game.font, 0x2014)) << "the dash of a game without a name";
}

TEST_F(NameSheetTest, EscapeOrBackspaceOnAnEmptyNameKeepTheGameAsADash)
{
    game.settings.setText(Settings::Name, "Ola");
    leaveAGame();
    feed(Events::press(K::Escape));
    EXPECT_EQ(game.state, ScreenState::Statistics);
    // The sheet had offered "Ola", yet Escape stores the dash: an offered name counts only once it
    // is confirmed.
    EXPECT_EQ(storedName(), BestTable::noName);
    EXPECT_EQ(game.settings.name(), "Ola") << "no name given, the last one stays";

    game.switchTo(ScreenState::Menu);
    leaveAGame(30, when + 5);
    // Held, Backspace deletes the name and no further; pressed again it leaves.
    for (int i = 0; i < 5; ++i)
        feed(Events::press(K::BackSpace));
    // Three of the five presses empty "Ola". The other two find nothing to delete, but with no
    // release between them they are one hold and don't leave the screen.
    EXPECT_EQ(game.state, ScreenState::Name);
    EXPECT_TRUE(sheet.name.isEmpty());
    feed(Events::release(K::BackSpace));
    feed(Events::press(K::BackSpace));
    EXPECT_EQ(game.state, ScreenState::Statistics);
    // The game of 30 stands above the earlier 12, so this is the line just left.
    EXPECT_EQ(storedName(), BestTable::noName);
}

TEST_F(NameSheetTest, ThePadAloneEntersAName)
{
    leaveAGame();
    // Up turns the empty place to A, then B; Down back; Right moves on.
    const std::pair<std::function<void()>, const char*> steps[] = {
        {[&] { dPad(sf::Joystick::PovY, 100.f); }, "A"},
        {[&] { dPad(sf::Joystick::PovY, 100.f); }, "B"},
        {[&] { dPad(sf::Joystick::PovY, -100.f); }, "A"},
        {[&] { dPad(sf::Joystick::PovY, -100.f); }, " "}, // the space after Z, before A
        {[&] { dPad(sf::Joystick::PovY, -100.f); }, "Z"},
        {[&] { dPad(sf::Joystick::PovX, 100.f); }, "Z"},
        {[&] { dPad(sf::Joystick::PovY, 100.f); }, "ZA"},
        {[&] { dPad(sf::Joystick::Y, 100.f); }, "Z "}, // the stick down
        {[&] { padButton(Gamepad::buttonB); }, "Z"},   // B deletes the letter under the cursor
        {[&] { dPad(sf::Joystick::PovY, 100.f); }, "ZA"},
        {[&] { dPad(sf::Joystick::PovX, -100.f); }, "ZA"},
        {[&] { dPad(sf::Joystick::PovY, 100.f); }, " A"}, // Z turns round to the space,
        {[&] { dPad(sf::Joystick::PovY, 100.f); }, "AA"}, // then to A
        {[&] { dPad(sf::Joystick::PovY, -100.f); }, " A"},
        {[&] { dPad(sf::Joystick::PovY, -100.f); }, "ZA"},
    };
    int i = 0;
    // Each step starts from the name and cursor the last one left. Right after "Z" changes no
    // letter but moves past it, so the next Up begins a new letter at A and gives "ZA".
    for (const auto& [step, name] : steps) {
        step();
        // Stops at once if a step leaves the screen, since the steps after it would go to another
        // one.
        ASSERT_EQ(game.state, ScreenState::Name) << "step " << i;
        EXPECT_EQ(utf8(sheet.name), name) << "step " << i++;
    }
    padButton(Gamepad::buttonA);
    EXPECT_EQ(game.state, ScreenState::Statistics);
    EXPECT_EQ(storedName(), "ZA");
}

TEST_F(NameSheetTest, ThePadTurnsASmallLetterAsASmallOne)
{
    game.settings.setText(Settings::Name, "ala");
    leaveAGame();
    // The cursor starts after the offered name, where Up would begin a new letter; Left puts it on
    // the last a, which Up then turns to b.
    dPad(sf::Joystick::PovX, -100.f);
    dPad(sf::Joystick::PovY, 100.f);
    EXPECT_EQ(sheet.name, sf::String("alb"));
    // A name of only spaces is no name.
    sheet.name = "   ";
    padButton(Gamepad::buttonA);
    EXPECT_EQ(storedName(), BestTable::noName);
}

TEST_F(NameSheetTest, TheMouseClicksLettersDeleteAndOk)
{
    leaveAGame();
    auto click = [&](std::function<bool(const NameSheet::Cell&)> which) {
        for (const NameSheet::Cell& cell : sheet.cells)
            if (which(cell)) {
                // The click lands in the middle of the cell, wherever the layout has put it.
                const sf::Vector2i at(Events::middleOf(cell.box.getGlobalBounds()));
                game.handleEvent(Events::mouseButton(sf::Event::MouseButtonPressed, at), true);
                game.handleEvent(Events::mouseButton(sf::Event::MouseButtonReleased, at), false);
                return;
            }
        // FAIL returns from this lambda only, so the test itself runs on to its later checks.
        FAIL() << "no such cell";
    };
    // The letter is captured by value because the returned function is used after this call has
    // ended.
    auto letter = [](sf::Uint32 c) { return [c](const NameSheet::Cell& cell) { return cell.letter == c; }; };
    using Kind = NameSheet::Cell::Kind;
    click(letter('O'));
    click(letter('L'));
    click(letter('X'));
    click([](const NameSheet::Cell& cell) { return cell.kind == Kind::Delete; });
    click(letter('A'));
    // Delete took the X away, so O, L and A remain.
    EXPECT_EQ(sheet.name, sf::String("OLA"));
    click([](const NameSheet::Cell& cell) { return cell.kind == Kind::Ok; });
    EXPECT_EQ(game.state, ScreenState::Statistics);
    EXPECT_EQ(storedName(), "OLA");
}

TEST_F(NameSheetTest, ThePolishAlphabetRunsThroughItsOwnLetters)
{
    // The catalogue gives the letters; this one is Polish's own.
    const sf::String polish(L"A\u0104BC\u0106DE\u0118FGHIJKL\u0141MN\u0143O\u00D3PQRS\u015ATUVWXYZ\u0179\u017B");
    for (sf::Uint32 c : polish)
        EXPECT_TRUE(NameSheet::shows(game.font, c)) << c;
    // This count holds only while no catalogue is installed in the test's process.
    EXPECT_EQ(NameSheet::capitals().getSize(), 26u) << "English until a catalogue is installed";
}

TEST_F(NameSheetTest, ClosingTheWindowKeepsWhatWasTypedForTheGameOnShowOnly)
{
    leaveAGame(12);
    // A second game joins the queue while the first is on show, so what is typed next belongs to
    // the game of 12.
    game.enterBestGame(GameMode::Mixed, when + 1, 9, 61, "");
    ASSERT_EQ(sheet.waiting.size(), 2u);
    type(sf::String("Ula"));
    game.handleEvent(Events::plain(sf::Event::Closed), false);
    EXPECT_EQ(game.state, ScreenState::Exit);
    const BestTable::Lines lines = BestTable::read();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].name, "Ula");
    EXPECT_EQ(lines[1].name, BestTable::noName);
}

TEST_F(NameSheetTest, ARaceTodaysRainAndASlowerGameAreMarkedSoInTheTable)
{
    // The scores fall from 7 to 4, so the lines are read back in the order they were entered. A
    // speed of 70 is marked "speed70", while 100 adds nothing, and a game entered without a mark
    // has an empty one.
    game.enterBestGame(GameMode::Arcade, when, 7, 61, "", BestTable::markOf(false, false, 70));
    game.enterBestGame(GameMode::Arcade, when + 1, 6, 61, "");
    game.enterBestGame(GameMode::Arcade, when + 2, 5, 61, "", BestTable::markOf(true, true, 60));
    game.enterBestGame(GameMode::Arcade, when + 3, 4, 61, "", BestTable::markOf(true, false, 100));
    const BestTable::Lines lines = BestTable::read();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].mark, "speed70");
    EXPECT_EQ(lines[1].mark, "");
    EXPECT_EQ(lines[2].mark, "race+rain+speed60");
    EXPECT_EQ(lines[3].mark, "race");
    game.switchTo(ScreenState::Statistics);
    game.statistics.showBest(GameMode::Arcade);
    const auto& rows = game.statistics.best.rows;
    // The screen puts the stored marks into words: "race+rain+speed60" is shown as "race, today's
    // rain, 60 %".
    EXPECT_EQ(utf8(rows[0].mark.getString()), "70 %");
    EXPECT_TRUE(rows[1].mark.getString().isEmpty());
    EXPECT_EQ(utf8(rows[2].mark.getString()), "race, today's rain, 60 %");
    EXPECT_EQ(utf8(rows[3].mark.getString()), "race");
}
