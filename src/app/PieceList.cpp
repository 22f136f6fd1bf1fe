/*
 * Gives the piece list interface its virtual destructor's one definition.
 */
#include "app/PieceList.hpp"

PieceList::~PieceList() = default;
