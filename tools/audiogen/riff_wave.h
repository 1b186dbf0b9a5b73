// RIFF WAVE files of mono 8-bit unsigned PCM.
#pragma once

#include <cstdint>
#include <vector>

namespace audiogen {

// A "fmt " chunk of 16 bytes and the "data" chunk. With `trailingInfo` an
// INFO list naming the generator follows the data; when the data has an odd
// size it then follows without the pad byte, as some sound editors write
// it: a reader must stop once it has the format and the samples.
std::vector<uint8_t> makeWave(const std::vector<uint8_t>& samples, uint32_t rate, bool trailingInfo);

} // namespace audiogen
