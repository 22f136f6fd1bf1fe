/*
 * Binds a drawer to its target and the states it uses.
 */
#include "app/PieceDrawer.hpp"

PieceDrawer::PieceDrawer(sf::RenderTarget& target, const sf::RenderStates& states) : target(target), states(states) {}
