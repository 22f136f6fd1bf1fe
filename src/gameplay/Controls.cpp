/*
 * Defaults for controls that override neither: pointer requests do nothing, and exposed() never
 * makes Engine redraw.
 */
#include "gameplay/Controls.hpp"

Controls::~Controls() = default;

void Controls::showPointer(bool) {}

bool Controls::exposed()
{
    return false;
}
