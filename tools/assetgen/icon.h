// The program's icon: a stick and a puck on a round patch of ice, drawn
// anew at each size so that the small ones stay clear.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// The sizes the desktop asks for, in pixels.
inline constexpr int iconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// size x size pixels, four bytes each (red, green, blue, alpha), rows top down.
std::vector<uint8_t> programIcon(int size);

} // namespace assetgen
