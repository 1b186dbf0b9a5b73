// The embedded images and palettes, loaded once for the asset tests.
#pragma once

#include "gfx/image_set.h"
#include "gfx/palette.h"

#include <memory>

namespace assets_test {

// Image resource id (246-270), loaded with the game's own loader.
const gfx::ImageSet& images(int id);
// Palette resource id (139-149).
const gfx::Palette& palette(int id);

// The match palettes in order 0-8: BITMAP 139, 142, ..., 149.
constexpr int MatchPalettes[9] = {139, 142, 143, 144, 145, 146, 147, 148, 149};

} // namespace assets_test
