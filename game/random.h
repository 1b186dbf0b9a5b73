// The game's one pseudo-random generator: a linear congruential generator of
// the MSVC kind, so a match plays the same everywhere for the same seed.
#pragma once

#include <cstdint>

namespace game {

class Random {
public:
    void seed(uint32_t value)
    {
        state_ = value;
        seeded_ = value;
    }
    // 0..0x7FFF
    int32_t next()
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int32_t>((state_ >> 16) & 0x7FFF);
    }
    // 0..n-1
    int32_t below(int32_t n) { return next() % n; }
    // A choice between two, decided by the lowest bit.
    bool coin() { return (next() & 1) != 0; }

    uint32_t seededWith() const { return seeded_; }

private:
    uint32_t state_ = 1;
    uint32_t seeded_ = 1;
};

// Seeded from the millisecond timer each time a game is constructed.
Random& random();

} // namespace game
