// The few signal-processing pieces the effects are built from. Everything is
// deterministic: the noise comes from a fixed-seed generator.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace audiogen {

constexpr double pi = 3.14159265358979323846;

// White noise in [-1, 1] from the project's linear congruential generator.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    double next() { return static_cast<double>(nextInt()) / 16383.5 - 1.0; }
    // 0 .. 32767
    uint32_t nextInt()
    {
        state_ = state_ * 214013u + 2531011u;
        return (state_ >> 16) & 0x7FFF;
    }
    double between(double low, double high) { return low + (high - low) * nextInt() / 32767.0; }

private:
    uint32_t state_;
};

// A second-order section after the audio-EQ cookbook.
class Biquad {
public:
    Biquad() : Biquad(1, 0, 0, 1, 0, 0) {} // passes the signal through
    static Biquad lowPass(double rate, double frequency, double q);
    static Biquad highPass(double rate, double frequency, double q);
    // Unity gain at the centre.
    static Biquad bandPass(double rate, double frequency, double q);

    double step(double x)
    {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0)
    {
    }
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Envelopes of time t in seconds.
inline double decay(double t, double tau)
{
    return t < 0 ? 0.0 : std::exp(-t / tau);
}
// Linear rise over `attack`, then exponential fall with time constant `tau`.
inline double strike(double t, double attack, double tau)
{
    if (t < 0)
        return 0.0;
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / tau);
}
// 0 before start, a raised-cosine rise over `fade`, 1 until end - fade, then a fall to 0 at end.
double gate(double t, double start, double end, double fade);

// A band-limited sawtooth by its harmonics below the Nyquist frequency, one
// sample at a time; the phase runs in cycles.
double bandLimitedSaw(double phase, double frequency, double rate, double brightness = 1.0);

// The A-weighting of a sound-level meter as a gain at `frequency` Hz (1 at 1 kHz).
double aWeighting(double frequency);
// How loud a sound is heard: the A-weighted level a sound-level meter shows
// at its loudest with "fast" time (125 ms), or, for a `loop`, the A-weighted
// root mean square over one turn of it, every sample weighing alike.
double aWeightedLevel(const std::vector<double>& signal, double rate, bool loop = false);
// Brings the signal to an A-weighted level (as measured above) with its peaks
// rounded off below `ceiling` where they would reach it.
void matchLoudness(std::vector<double>& signal, double rate, double targetLevel, double ceiling, bool loop = false);

// Unsigned 8-bit samples, 128 the silence; the signal must lie in [-1, 1].
std::vector<uint8_t> toUnsigned8(const std::vector<double>& signal);

} // namespace audiogen
