// The table of best games under the fuzzer: whatever bytes data/best.dat
// holds, BestTable reads them without a crash or undefined behaviour; every
// line it takes is one the game could have written and the text holds, at
// most ten a mode in their order; written back it reads the same, a torn
// piece after the last newline changes nothing, and a game entered takes the
// place placeFor promised.

#include "files/BestTable.hpp"

#include "ReferenceReader.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string input = fuzz::quoted(text);
    const BestTable::Lines lines = BestTable::parse(text);

    int counts[3] = {};
    const BestTable::Line* previous = nullptr;
    for (const BestTable::Line& line : lines) {
        const std::string written = BestTable::format(line);
        FUZZ_CHECK(!written.empty(), "%s gave a line that can't be written", input.c_str());
        FUZZ_CHECK(text.find(written) != std::string::npos, "%s gave %s, which it does not hold", input.c_str(),
            fuzz::quoted(written).c_str());
        FUZZ_CHECK(BestTable::isName(line.name) && BestTable::characters(line.name) <= BestTable::longestName,
            "%s gave the name %s", input.c_str(), fuzz::quoted(line.name).c_str());
        FUZZ_CHECK(BestTable::isMark(line.mark), "%s gave the mark %s", input.c_str(), fuzz::quoted(line.mark).c_str());
        FUZZ_CHECK(line.replay.empty() || BestTable::isReplayName(line.replay), "%s gave the replay %s", input.c_str(),
            fuzz::quoted(line.replay).c_str());
        FUZZ_CHECK(++counts[line.mode - 1] <= BestTable::places, "%s gave more than ten lines of mode %d",
            input.c_str(), line.mode);
        if (previous && previous->mode == line.mode)
            FUZZ_CHECK(previous->score > line.score || (previous->score == line.score && previous->when <= line.when),
                "%s put %d above %d", input.c_str(), previous->score, line.score);
        FUZZ_CHECK(!previous || previous->mode <= line.mode, "%s gave the modes out of order", input.c_str());
        previous = &line;
    }
    const std::string all = BestTable::formatAll(lines);
    FUZZ_CHECK(BestTable::parse(all) == lines, "%s does not read back", fuzz::quoted(all).c_str());

    const std::size_t lastNewline = text.rfind('\n');
    const std::string whole = lastNewline == std::string::npos ? std::string() : text.substr(0, lastNewline + 1);
    FUZZ_CHECK(BestTable::parse(whole) == lines, "the torn end of %s counted", input.c_str());

    // A game left now, later than every line, scoring what the input's first byte says.
    BestTable::Line game;
    game.mode = size > 0 ? 1 + data[0] % 3 : 1;
    game.when = 253402300799;
    game.score = size > 1 ? data[1] : 1;
    game.name = BestTable::noName;
    const int promised = BestTable::placeFor(lines, game.mode, game.score);
    BestTable::Lines entered = lines;
    BestTable::Lines dropped;
    const int place = BestTable::enter(entered, game, &dropped);
    FUZZ_CHECK(
        place == promised, "%s: a game of %d took place %d, promised %d", input.c_str(), game.score, place, promised);
    FUZZ_CHECK(entered.size() + dropped.size() == lines.size() + (place > 0 ? 1 : 0), "%s: lines lost on entering",
        input.c_str());
    return 0;
}
