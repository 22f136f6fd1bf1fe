#include "gameplay/Controls.hpp"

Controls::~Controls() = default;
