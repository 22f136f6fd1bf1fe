#pragma once

#include "gameplay/Plansza.hpp"

#include <climits>

// Keeps a board's destructor from storing its game: declared after the board,
// it goes first and leaves the board a score that no total takes and no
// record, however low, is below, and no history to add the game to.
class DiscardResults
{
public:
    explicit DiscardResults(Plansza& board) : board(board) {}
    ~DiscardResults()
    {
        board.score = INT_MIN;
        board.historyPath.clear();
    }
    DiscardResults(const DiscardResults&) = delete;
    DiscardResults& operator=(const DiscardResults&) = delete;

private:
    Plansza& board;
};
