/*
 * Lays out a table of the best games of one mode and draws it, one line of texts per game under a
 * title and column heads. BestPanel::set does all the layout and has to run first: it fills the
 * rows, and the chosen line, the hit test and the drawing work from what it left. lineBox gives
 * the rectangle of a line both to the highlight band and to lineAt, so what is lit and what
 * answers a click can't drift apart. Places count from 1, and 0 means no line.
 */
#include "app/BestPanel.hpp"

#include "app/PieceDrawer.hpp"
#include "files/Catalogue.hpp"
#include "gameplay/GameMode.hpp"
#include "gameplay/Wording.hpp"
#include "system/Platform.hpp"

#include <ctime>

namespace {

const sf::Color captionColour(170, 170, 170);
const sf::Color newestColour(255, 215, 64);
const sf::Color lineColour(255, 255, 255);
const sf::Color unwatchable(150, 150, 150);

// A text drawn smaller, a size at a time, until it fits the width.
void fit(PixelText& text, float width)
{
    // Stops at size 10 even when the text is still too wide, so a very long one may overrun. It
    // only ever shrinks: the caller sets the full size anew before each fit.
    while (text.getCharacterSize() > 10 && text.getGlobalBounds().width > width)
        text.setCharacterSize(text.getCharacterSize() - 1);
}

} // namespace

BestPanel::BestPanel(const sf::Font& font) : font(font) {}

sf::FloatRect BestPanel::lineBox(int place)
{
    // Place 1 starts lineRaise above firstLineTop, each further place one linePitch lower. The box
    // is 2 short of the pitch, which leaves a gap between neighbours that belongs to no line.
    return {lineLeft, firstLineTop + linePitch * static_cast<float>(place - 1) - lineRaise, lineWidth, linePitch - 2.f};
}

std::string BestPanel::dateText(std::int64_t when)
{
    // The tm fields count years from 1900 and months from 0: 124 and 0 stand for January 2024. A
    // time that can't be converted shows as a dash.
    std::tm local{};
    if (!Platform::localTime(static_cast<std::time_t>(when), local))
        return "-";
    return std::to_string(local.tm_year + 1900) + '-' + Wording::twoDigits(local.tm_mon + 1) + '-'
           + Wording::twoDigits(local.tm_mday);
}

void BestPanel::set(int shownMode, const BestTable::Lines& lines, int record,
    const std::array<bool, BestTable::places>& watchable, int litPlace)
{
    mode = shownMode;
    lit = litPlace;
    title.setUp(font, 30, sf::Color::White);
    title.setUtf8(_("Best games"));
    title.place({200.f, titleTop}, PixelText::Align::Centre);
    modeName.setUp(font, 20, sf::Color::White);
    modeName.setUtf8(_(GameMode::name(mode)));
    modeName.place({200.f, titleTop + 40.f}, PixelText::Align::Centre);

    const char* const headTexts[5] = {"#", _("Name"), _("Score"), _("Time"), _("Date")};
    const float headX[5] = {placeRight, nameLeft, scoreRight, timeRight, dateRight};
    for (int i = 0; i < 5; ++i) {
        heads[i].setUp(font, 13, captionColour);
        heads[i].setUtf8(headTexts[i]);
        heads[i].place({headX[i], headTop}, i == 1 ? PixelText::Align::Left : PixelText::Align::Right);
    }

    rows.clear();
    const BestTable::Lines ofMode = BestTable::ofMode(lines, mode);
    // watchable is indexed by place within this mode, not by position in lines, and holds
    // BestTable::places entries, hence the second bound.
    for (std::size_t i = 0; i < ofMode.size() && i < static_cast<std::size_t>(BestTable::places); ++i) {
        Row row;
        row.line = ofMode[i];
        row.watchable = watchable[i];
        const int place = static_cast<int>(i) + 1;
        const float top = firstLineTop + linePitch * static_cast<float>(i);
        // The lit line keeps its colour even when it can't be watched.
        const sf::Color colour = place == lit ? newestColour : row.watchable ? lineColour : unwatchable;
        for (PixelText* text : {&row.place, &row.name, &row.score, &row.time, &row.date})
            text->setUp(font, 17, colour);
        row.place.setUtf8(std::to_string(place));
        row.place.place({placeRight, top}, PixelText::Align::Right);
        // A race's, today's rain's or a slowed game's line says so after the name, in the name's room.
        row.mark.setUp(font, 11, captionColour);
        std::string said;
        // Puts a comma only between parts, so a race at speed 80 reads "race, 80 %".
        auto say = [&said](const std::string& part) { said += (said.empty() ? "" : ", ") + part; };
        if (BestTable::marks(row.line.mark, BestTable::raceMark))
            say(_("race"));
        if (BestTable::marks(row.line.mark, BestTable::rainMark))
            say(_("today's rain"));
        if (const int speed = BestTable::speedOf(row.line.mark); speed < 100)
            say(std::to_string(speed) + " %");
        row.mark.setUtf8(said);
        // The mark takes its width and a gap of 4 from the name: a mark 40 wide leaves the name
        // nameWidth - 44.
        const float markRoom = row.line.mark.empty() ? 0.f : row.mark.getGlobalBounds().width + 4.f;
        row.name.setUtf8(row.line.name);
        row.name.place({nameLeft, top});
        fit(row.name, nameWidth - markRoom);
        // Placed only after the name has been fitted, since it starts where the shrunken name
        // ends.
        row.mark.place({nameLeft + row.name.getGlobalBounds().width + 4.f, top + 5.f});
        row.score.setUtf8(std::to_string(row.line.score));
        row.score.place({scoreRight, top}, PixelText::Align::Right);
        row.time.setUtf8(Wording::playTime(static_cast<float>(row.line.seconds)));
        row.time.setCharacterSize(14);
        row.time.place({timeRight, top + 2.f}, PixelText::Align::Right);
        row.date.setUtf8(dateText(row.line.when));
        row.date.setCharacterSize(14);
        row.date.place({dateRight, top + 2.f}, PixelText::Align::Right);
        rows.push_back(std::move(row));
    }

    empty.setUp(font, 16, captionColour);
    empty.setUtf8(_("No best games yet"));
    empty.place({200.f, firstLineTop + 60.f}, PixelText::Align::Centre);

    // The record file's number stands above every line when its game was
    // played before the table began.
    note.setUp(font, 13, captionColour);
    // Takes the first row as the highest score, so it relies on ofMode giving the best game first.
    // With no rows, any record above 0 brings up the note.
    const int best = rows.empty() ? 0 : rows.front().line.score;
    note.setUtf8(record > best
                     ? Wording::fill(_("The record, %s, was played before this table began"), {std::to_string(record)})
                     : "");
    note.place({200.f, noteTop}, PixelText::Align::Centre);
    fit(note, 384.f);

    hint.setUp(font, 12, captionColour);
    hint.setUtf8(_("Up/Down a line, V or a click (pad: X): watch it; G (pad: LB): race it"));
    hint.place({200.f, hintTop}, PixelText::Align::Centre);
    fit(hint, 384.f);

    band.setFillColor(sf::Color(255, 255, 255, 36));
    // Comes last because choose checks the place against the rows just built. Without a lit line
    // it starts on the first.
    choose(lit > 0 ? lit : rows.empty() ? 0 : 1);
}

void BestPanel::choose(int place)
{
    // A place outside the table leaves the choice as it was, so stepping past either end stays
    // put.
    if (place < 1 || place > static_cast<int>(rows.size()))
        place = rows.empty() ? 0 : chosen;
    chosen = place;
    if (chosen > 0) {
        const sf::FloatRect box = lineBox(chosen);
        band.setPosition(box.left, box.top);
        band.setSize({box.width, box.height});
    }
}

int BestPanel::lineAt(sf::Vector2f point) const
{
    for (int place = 1; place <= static_cast<int>(rows.size()); ++place)
        if (lineBox(place).contains(point))
            return place;
    return 0;
}

void BestPanel::listPieces(PieceList& pieces, float scale) const
{
    pieces.add(title.at(scale));
    pieces.add(modeName.at(scale));
    // The band is added ahead of the row texts, so that pieces drawn in order put it behind them.
    if (chosen > 0)
        pieces.add(band);
    for (const PixelText& head : heads)
        pieces.add(head.at(scale));
    if (rows.empty())
        pieces.add(empty.at(scale));
    for (const Row& row : rows)
        for (const PixelText* text : {&row.place, &row.name, &row.mark, &row.score, &row.time, &row.date})
            pieces.add(text->at(scale));
    pieces.add(note.at(scale));
    if (!rows.empty())
        pieces.add(hint.at(scale));
}

void BestPanel::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    PieceDrawer drawer(target, states);
    listPieces(drawer, PixelText::pixelScale(target));
}
