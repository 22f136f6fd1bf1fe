// Where the history page's chart puts its bars, for the harness that drives
// the real game (tests/drive/views.py), so it reads them from the game's own
// HistoryChart::layout instead of working them out again.
//
//     drizzlet_chart_layout RECORD LEFT TOP WIDTH HEIGHT [SCORE ...]
//
// prints one bar a line, oldest first: left, top, width and height.

#include "app/HistoryChart.hpp"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A number of the command line, whatever the locale; false if it is none.
template <typename Number>
bool parse(const char* text, Number& value)
{
    const char* end = text + std::strlen(text);
    const std::from_chars_result read = std::from_chars(text, end, value);
    return read.ec == std::errc() && read.ptr == end;
}

std::string written(float value)
{
    char text[32];
    const std::to_chars_result done = std::to_chars(text, text + sizeof text, value);
    return std::string(text, done.ptr);
}

} // namespace

int main(int argc, char** argv)
{
    int record = 0;
    float box[4] = {};
    bool fine = argc >= 6 && parse(argv[1], record);
    for (int i = 0; fine && i < 4; ++i)
        fine = parse(argv[2 + i], box[i]);
    std::vector<int> scores;
    for (int i = 6; fine && i < argc; ++i)
        fine = parse(argv[i], scores.emplace_back());
    if (!fine) {
        std::fprintf(stderr, "usage: drizzlet_chart_layout RECORD LEFT TOP WIDTH HEIGHT [SCORE ...]\n");
        return 2;
    }
    for (const sf::FloatRect& bar : HistoryChart::layout(scores, record, {box[0], box[1], box[2], box[3]}).bars)
        std::printf("%s %s %s %s\n", written(bar.left).c_str(), written(bar.top).c_str(), written(bar.width).c_str(),
            written(bar.height).c_str());
    return 0;
}
