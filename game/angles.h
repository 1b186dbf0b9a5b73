// Whole-degree headings: normalising, the distance between two headings, and
// the sine and cosine tables that every motion reads.
#pragma once

#include <cstdint>

namespace game {

// Any integer to 0..359.
int32_t normaliseAngle(int32_t degrees);
// Shortest way round between two headings of 0..359.
int32_t angleDistance(int32_t a, int32_t b);
// Tables of whole degrees 0..359; the argument must already be normalised.
double sinDegrees(int32_t degrees);
double cosDegrees(int32_t degrees);

} // namespace game
