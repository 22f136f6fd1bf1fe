#include "gameplay/Controls.hpp"

Controls::~Controls() = default;

bool Controls::exposed()
{
    return false;
}
