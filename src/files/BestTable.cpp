/*
 * Turns the best-games text into checked lines and back, keeping each mode's table ordered and cut
 * to size. Reading goes through parse, which tests each line with readLine and hands the survivors
 * to settled. Writing goes through format, which applies the same name, mark and replay checks, so
 * a line that would be refused on reading is not written. add and rename do their work inside a
 * callback given to WholeFile::change: they parse the text they are handed, alter the lines and
 * format them all again.
 */
#include "files/BestTable.hpp"

#include "files/History.hpp"
#include "system/WholeFile.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

// Compares every field, because enter uses it to find the line it has just put in among the sorted
// ones.
bool BestTable::Line::operator==(const Line& other) const
{
    return mode == other.mode && when == other.when && score == other.score && seconds == other.seconds
           && mark == other.mark && replay == other.replay && name == other.name;
}

namespace {

// Digits as the game writes them, no leading zero, at most `most`.
bool number(const std::string& text, std::int64_t most, std::int64_t& value)
{
    // Eighteen digits always fit in 64 bits, so the loop below can't overflow before the result is
    // compared with `most`. "0" passes, "07" doesn't, and a minus sign fails as a non-digit.
    if (text.empty() || text.size() > 18 || (text.size() > 1 && text[0] == '0'))
        return false;
    std::int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    if (n > most)
        return false;
    value = n;
    return true;
}

// The next field up to a single blank; false when there is none.
bool field(const std::string& line, std::size_t& at, std::string& out)
{
    // Two blanks in a row give an empty field, which still counts as found; the caller's own
    // checks have to refuse it.
    const std::size_t blank = line.find(' ', at);
    if (blank == std::string::npos)
        return false;
    out = line.substr(at, blank - at);
    at = blank + 1;
    return true;
}

// `out` is written only once the whole line has passed. In "2 100 350 95 speed70 - Ann Lee" six
// fields end at a blank, and the rest of the line, "Ann Lee", is the name, which may therefore
// hold blanks itself.
bool readLine(const std::string& line, BestTable::Line& out)
{
    std::size_t at = 0;
    std::string mode, when, score, seconds, mark, replay;
    for (std::string* each : {&mode, &when, &score, &seconds, &mark, &replay})
        if (!field(line, at, *each))
            return false;
    std::int64_t modeValue = 0;
    std::int64_t scoreValue = 0;
    BestTable::Line game;
    // number checks only the upper limit, so the lower ones are tested here. The limit on the
    // score is the largest 32-bit int, which keeps the cast below lossless.
    if (!number(mode, 3, modeValue) || modeValue < 1 || !number(when, History::latestTime, game.when)
        || !number(score, 2147483647LL, scoreValue) || scoreValue < 1
        || !number(seconds, History::latestTime, game.seconds))
        return false;
    game.mode = static_cast<int>(modeValue);
    game.score = static_cast<int>(scoreValue);
    // An empty mark is refused by name because isMark accepts "": in the file, none is written
    // "-".
    if (mark != "-" && (mark.empty() || !BestTable::isMark(mark)))
        return false;
    game.mark = mark == "-" ? "" : mark;
    if (replay != "-" && !BestTable::isReplayName(replay))
        return false;
    game.replay = replay == "-" ? "" : replay;
    game.name = line.substr(at);
    if (!BestTable::isName(game.name))
        return false;
    out = std::move(game);
    return true;
}

// Higher scores first; of equal ones the earlier game.
bool above(const BestTable::Line& a, const BestTable::Line& b)
{
    // Modes come first so that a table of all modes stays grouped. Two games equal in mode, score
    // and time are neither above the other, and the stable sorts leave them as they came.
    if (a.mode != b.mode)
        return a.mode < b.mode;
    if (a.score != b.score)
        return a.score > b.score;
    return a.when < b.when;
}

// Each mode's best `places` lines, in order; `dropped` gets the others.
BestTable::Lines settled(BestTable::Lines lines, BestTable::Lines* dropped)
{
    std::stable_sort(lines.begin(), lines.end(), above);
    BestTable::Lines kept;
    int counts[3] = {};
    for (BestTable::Line& line : lines) {
        // The mode indexes a three-element array, so lines must have a mode of 1 to 3 before they
        // get here. With ten places, the eleventh line of mode 2 brings counts[1] to 11 and is
        // dropped.
        if (++counts[line.mode - 1] <= BestTable::places)
            kept.push_back(std::move(line));
        else if (dropped)
            dropped->push_back(std::move(line));
    }
    return kept;
}

} // namespace

std::string BestTable::speedMark(int speed)
{
    // The range keeps the number at two digits, the only length speedOfPart takes back.
    return speed >= 50 && speed < 100 ? "speed" + std::to_string(speed) : "";
}

namespace {

// The speed of one part of a mark, 100 when the part is no speed's.
int speedOfPart(const std::string& mark)
{
    const std::string prefix = "speed";
    if (mark.size() != prefix.size() + 2 || mark.compare(0, prefix.size(), prefix) != 0)
        return 100;
    const char tens = mark[prefix.size()];
    const char ones = mark[prefix.size() + 1];
    if (tens < '5' || tens > '9' || ones < '0' || ones > '9')
        return 100;
    return (tens - '0') * 10 + (ones - '0');
}

// Splits at each "+", keeping empty parts: "" gives one empty part and "race+" gives "race" and
// "". The stray empty part is lost when isMark rebuilds the mark, so such a mark is refused.
std::vector<std::string> partsOf(const std::string& mark)
{
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= mark.size()) {
        const std::size_t plus = std::min(mark.find('+', at), mark.size());
        parts.push_back(mark.substr(at, plus - at));
        at = plus + 1;
    }
    return parts;
}

} // namespace

int BestTable::speedOf(const std::string& mark)
{
    for (const std::string& part : partsOf(mark))
        if (speedOfPart(part) < 100)
            return speedOfPart(part);
    return 100;
}

std::string BestTable::markOf(bool race, bool rain, int speed)
{
    std::string mark;
    for (const std::string& part :
        {std::string(race ? raceMark : ""), std::string(rain ? rainMark : ""), speedMark(speed)})
        if (!part.empty())
            mark += (mark.empty() ? "" : "+") + part;
    return mark;
}

// Compares whole parts, so "race" is not found in "racer".
bool BestTable::marks(const std::string& mark, const char* part)
{
    const std::vector<std::string> parts = partsOf(mark);
    return std::find(parts.begin(), parts.end(), part) != parts.end();
}

bool BestTable::isMark(const std::string& mark)
{
    if (mark.empty())
        return true;
    // Only a mark markOf would write: its parts, each once, in its order.
    return markOf(marks(mark, raceMark), marks(mark, rainMark), speedOf(mark)) == mark;
}

// Counts code points, not bytes, by decoding each sequence. The dash E2 80 94 starts as 2, becomes
// 0x80 and then 0x2014, and counts as one.
int BestTable::characters(const std::string& text)
{
    int count = 0;
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = at + text.size();
    while (at < end) {
        const unsigned char lead = *at;
        int extra = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07u;
        } else {
            return -1;
        }
        // Must come before the loop, which reads `extra` bytes past the lead: a text ending in a
        // lone E2 has one byte left where three are needed.
        if (end - at <= extra)
            return -1;
        for (int i = 1; i <= extra; ++i) {
            if ((at[i] & 0xC0u) != 0x80u)
                return -1;
            code = (code << 6) | (at[i] & 0x3Fu);
        }
        // Overlong forms, surrogates and code points past the last one are not UTF-8.
        if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF))
            || (code >= 0xD800 && code <= 0xDFFF))
            return -1;
        at += extra + 1;
        ++count;
    }
    return count;
}

bool BestTable::isName(const std::string& name)
{
    const int length = characters(name);
    // The length test comes first because front and back may not be called on an empty string. It
    // also turns away the -1 of a text that is not UTF-8.
    if (length < 1 || length > longestName || name.front() == ' ' || name.back() == ' ')
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // This includes the newline, which would split the line in the file.
        if (c < 0x20 || c == 0x7F)
            return false;
        // C1 controls, U+0080 to U+009F, are C2 80 to C2 9F.
        if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) < 0xA0)
            return false;
    }
    return true;
}

bool BestTable::isReplayName(const std::string& name)
{
    const std::string ending = ".replay";
    // The name must be longer than the ending alone. As the ending is required, "-" can never be a
    // replay's name and is free to mean none.
    if (name.size() <= ending.size() || name.size() > 64 || name[0] == '.'
        || name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_'
               || c == '.';
    });
}

BestTable::Lines BestTable::parse(const std::string& text)
{
    Lines lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t newline = text.find('\n', at);
        // A last line without its newline was cut short: it goes.
        if (newline == std::string::npos)
            break;
        Line line;
        if (readLine(text.substr(at, newline - at), line))
            lines.push_back(std::move(line));
        at = newline + 1;
    }
    // Sorting and cutting here means that a file with its lines out of order, or with too many for
    // a mode, still gives a proper table.
    return settled(std::move(lines), nullptr);
}

std::string BestTable::format(const Line& line)
{
    // An empty result makes formatAll leave the line out, and enter uses it as its test of whether
    // a line is valid.
    if (line.mode < 1 || line.mode > 3 || line.when < 0 || line.when > History::latestTime || line.score < 1
        || line.seconds < 0 || line.seconds > History::latestTime || !isName(line.name)
        || (!line.replay.empty() && !isReplayName(line.replay)) || !isMark(line.mark))
        return {};
    return std::to_string(line.mode) + ' ' + std::to_string(line.when) + ' ' + std::to_string(line.score) + ' '
           + std::to_string(line.seconds) + ' ' + (line.mark.empty() ? "-" : line.mark) + ' '
           + (line.replay.empty() ? "-" : line.replay) + ' ' + line.name + '\n';
}

std::string BestTable::formatAll(const Lines& lines)
{
    std::string text;
    for (const Line& line : lines)
        text += format(line);
    return text;
}

BestTable::Lines BestTable::read(const std::string& path)
{
    return parse(WholeFile::read(path, maxBytes));
}

BestTable::Lines BestTable::ofMode(const Lines& lines, int mode)
{
    Lines ofIt;
    for (const Line& line : lines)
        if (line.mode == mode)
            ofIt.push_back(line);
    std::stable_sort(ofIt.begin(), ofIt.end(), above);
    return ofIt;
}

int BestTable::placeFor(const Lines& lines, int mode, int score)
{
    if (score < 1 || mode < 1 || mode > 3)
        return 0;
    // A game left now is later than every one in the table: it goes below equal scores.
    int place = 1;
    // Adds one for each line that stays above. Against 900, 500 and 300, a new 500 takes place 3;
    // with ten lines at or above it, it would be 11, which becomes 0.
    for (const Line& line : lines)
        place += line.mode == mode && line.score >= score;
    return place <= places ? place : 0;
}

int BestTable::enter(Lines& lines, const Line& line, Lines* dropped)
{
    // This also keeps a line with a bad mode away from the array index in settled.
    if (format(line).empty())
        return 0;
    // Works on a copy, so `lines` and `dropped` stay untouched when the game doesn't make the
    // table. In that case the new line itself is among those cut.
    Lines all = lines;
    all.push_back(line);
    Lines out;
    Lines kept = settled(std::move(all), &out);
    const Lines mode = ofMode(kept, line.mode);
    const auto found = std::find(mode.begin(), mode.end(), line);
    if (found == mode.end())
        return 0;
    lines = std::move(kept);
    if (dropped)
        dropped->insert(dropped->end(), out.begin(), out.end());
    return static_cast<int>(found - mode.begin()) + 1;
}

int BestTable::newestPlace(const Lines& lines, int mode)
{
    const Lines ofIt = ofMode(lines, mode);
    int newest = -1;
    // With equal times the later index wins, so the line lower in the table counts as the newest.
    for (std::size_t i = 0; i < ofIt.size(); ++i)
        if (newest < 0 || ofIt[i].when >= ofIt[static_cast<std::size_t>(newest)].when)
            newest = static_cast<int>(i);
    return newest < 0 ? -1 : newest + 1;
}

int BestTable::add(const Line& line, Lines* dropped, const std::string& path)
{
    // The change may be made again later, when this call is long gone: it
    // holds what it needs and leaves its findings where both can reach them.
    struct Found {
        int place = 0;
        Lines out;
    };
    const auto found = std::make_shared<Found>();
    const bool saved = WholeFile::change(path, maxBytes, [line, found](std::string& text) {
        Lines lines = parse(text);
        // Cleared on each run because enter appends to it; a second run would otherwise report
        // lines from the first.
        found->out.clear();
        found->place = enter(lines, line, &found->out);
        if (found->place == 0)
            return false;
        text = formatAll(lines);
        return true;
    });
    // Replaces what the caller's list held, whereas enter adds to it.
    if (dropped)
        *dropped = found->out;
    return saved ? found->place : 0;
}

bool BestTable::rename(
    int mode, std::int64_t when, const std::string& replay, const std::string& name, const std::string& path)
{
    // Checked before the file is touched: formatAll would silently leave out a line whose name is
    // not valid.
    if (!isName(name))
        return false;
    const auto found = std::make_shared<bool>(false);
    // Capturing by value copies the strings behind the reference parameters too, so the callback
    // does not depend on the caller's objects.
    const bool saved = WholeFile::change(path, maxBytes, [=](std::string& text) {
        Lines lines = parse(text);
        *found = false;
        for (Line& line : lines)
            if (line.mode == mode && line.when == when && line.replay == replay) {
                *found = true;
                // The order needs no new sort, as the name plays no part in it.
                line.name = name;
            }
        if (!*found)
            return false;
        text = formatAll(lines);
        return true;
    });
    return *found && saved;
}
