#pragma once

#include "model/color.h"

// The fixed palette from which categories without a colour of their own get one (charts).
constexpr int PaletteSize = 118;

// The palette colour at `index`; outside the palette a random colour value (0 to 2147483646).
TColor GetColor(int index);
