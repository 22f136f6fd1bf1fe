#pragma once

#include "files/Replay.hpp"

#include <ctime>
#include <string>
#include <vector>

// The recorded games kept in data/replays/ (in the player's folder): the last
// `kept` games as "<local time>-<mode>.replay", and each mode's record game as
// "record-<mode>.replay", replaced when the record is beaten. A game in the
// table of best games (BestTable) keeps its file while it stands there,
// whatever its age.
namespace ReplayShelf {

constexpr const char* folder = "data/replays";
constexpr int kept = 20;

// The file of a game left at `when` ("data/replays/20261216-230102-mixed.replay").
std::string nameFor(const std::string& modeName, std::time_t when);
std::string recordName(const std::string& modeName);

// Keeps the game: among the last games, and as its mode's record game when
// it beat the record. Then the oldest beyond `kept` go. Returns the file
// of the game, "" when it could not be written.
std::string store(const Replay& replay, const std::string& modeName, bool beatRecord);

// The last games' files, oldest first.
std::vector<std::string> lastGames();

// A game that left the table of best games: its file goes unless it is
// still among the last `kept` games. `name` as the table holds it.
void letGo(const std::string& name);
// A file of the shelf as the table holds it ("20261216-230102-mixed.replay"),
// and back ("data/replays/...").
std::string shortName(const std::string& path);
std::string pathOf(const std::string& name);

} // namespace ReplayShelf
