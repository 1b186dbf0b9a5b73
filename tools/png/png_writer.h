// PNG output of 8-bit indexed pictures, for previews and screenshots.
#pragma once

#include "platform/window.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pngout {

// Writes width x height colour indexes as an RGB PNG under a 256-entry palette.
bool writeIndexedAsRgb(const std::string& path, int width, int height, const uint8_t* indexes,
                       const platform::Rgb* colours);

// width x height pixels of four bytes (red, green, blue, alpha) as the bytes
// of an RGBA PNG file; empty when encoding fails.
std::vector<uint8_t> encodeRgba(int width, int height, const uint8_t* rgba);

} // namespace pngout
