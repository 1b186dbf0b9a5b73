// Power in frequency bands, by a Hann-windowed FFT: enough to see what a
// resampler mirrors or how a sound's energy is spread.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace audiotest {

// In-place radix-2 FFT of a power-of-two length; the inverse is unscaled.
inline void fft(std::vector<std::complex<double>>& x, bool inverse = false)
{
    const size_t size = x.size();
    const double pi = 3.14159265358979323846;
    for (size_t i = 1, j = 0; i < size; ++i) {
        size_t bit = size >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(x[i], x[j]);
    }
    for (size_t length = 2; length <= size; length <<= 1) {
        const std::complex<double> turn = std::polar(1.0, (inverse ? 2 : -2) * pi / static_cast<double>(length));
        for (size_t start = 0; start < size; start += length) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < length / 2; ++k, w *= turn) {
                const auto even = x[start + k], odd = x[start + k + length / 2] * w;
                x[start + k] = even + odd;
                x[start + k + length / 2] = even - odd;
            }
        }
    }
}

// Power per bin of signal[begin, begin + count), Hann-windowed and padded
// with silence to a power of two; bin k is k * rate / (2 * result size) Hz. The
// bins add up to the window's mean square.
inline std::vector<double> binPowers(const std::vector<double>& signal, size_t begin, size_t count)
{
    size_t size = 1;
    while (size < count)
        size *= 2;
    std::vector<std::complex<double>> x(size);
    const double pi = 3.14159265358979323846;
    double windowPower = 0;
    for (size_t i = 0; i < count; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * pi * (static_cast<double>(i) + 0.5) / static_cast<double>(count));
        x[i] = signal[begin + i] * w;
        windowPower += w * w;
    }
    fft(x);
    std::vector<double> power(size / 2);
    for (size_t k = 1; k < power.size(); ++k)
        power[k] = 2 * std::norm(x[k]) / (static_cast<double>(size) * windowPower);
    power[0] = std::norm(x[0]) / (static_cast<double>(size) * windowPower);
    return power;
}

// The first power-of-two frames of `signal`.
inline std::vector<double> binPowers(const std::vector<double>& signal)
{
    size_t size = 1;
    while (size * 2 <= signal.size())
        size *= 2;
    return binPowers(signal, 0, size);
}

// Total power between `low` and `high` Hz of bin powers taken at `rate`.
inline double bandPower(const std::vector<double>& bins, double rate, double low, double high)
{
    const double binWidth = rate / 2 / static_cast<double>(bins.size());
    double sum = 0;
    for (size_t k = 0; k < bins.size(); ++k) {
        const double f = static_cast<double>(k) * binWidth;
        if (f >= low && f < high)
            sum += bins[k];
    }
    return sum;
}

// A sound-level meter's A-weighting, as a power factor (1 at 1 kHz).
inline double aWeightingPower(double frequency)
{
    const double f2 = frequency * frequency;
    const double c1 = 20.598997 * 20.598997, c2 = 107.65265 * 107.65265, c3 = 737.86223 * 737.86223,
                 c4 = 12194.217 * 12194.217;
    const double response = c4 * f2 * f2 / ((f2 + c1) * std::sqrt((f2 + c2) * (f2 + c3)) * (f2 + c4));
    return response * response * 1.5849; // +2.0 dB
}

// The A-weighted mean square of bin powers taken at `rate`.
inline double aWeightedPower(const std::vector<double>& bins, double rate)
{
    const double binWidth = rate / 2 / static_cast<double>(bins.size());
    double sum = 0;
    for (size_t k = 1; k < bins.size(); ++k)
        sum += bins[k] * aWeightingPower(static_cast<double>(k) * binWidth);
    return sum;
}

// Weighs a whole signal, padded to a power of two, by the A curve in the
// frequency domain; what comes back is `size` times the weighted signal.
inline void weighAWhole(std::vector<std::complex<double>>& x, double rate)
{
    const size_t size = x.size();
    fft(x);
    for (size_t k = 1; k < size / 2; ++k) {
        const double gain = std::sqrt(aWeightingPower(static_cast<double>(k) * rate / static_cast<double>(size)));
        x[k] *= gain;
        x[size - k] *= gain;
    }
    x[0] = 0;
    x[size / 2] = 0;
    fft(x, true);
}

// A sound-level meter's maximum with "fast" time weighting (LAFmax, as a
// mean square): the sound A-weighted whole, between silences, its square
// integrated with a 125 ms time constant.
inline double fastMaximumPower(const std::vector<double>& signal, double rate)
{
    size_t size = 1;
    while (size < 2 * signal.size() + static_cast<size_t>(rate))
        size *= 2;
    std::vector<std::complex<double>> x(size);
    for (size_t i = 0; i < signal.size(); ++i)
        x[i] = signal[i];
    weighAWhole(x, rate);
    const double step = 1 - std::exp(-1 / (0.125 * rate));
    double level = 0, loudest = 0;
    for (const auto& value : x) {
        const double sample = value.real() / static_cast<double>(size);
        level += step * (sample * sample - level);
        loudest = std::max(loudest, level);
    }
    return loudest;
}

// The A-weighted mean square of a loop as it is heard round and round, every
// sample as often as the others: three turns A-weighted whole, the middle one
// averaged.
inline double loopPower(const std::vector<double>& loop, double rate)
{
    const size_t length = loop.size();
    size_t size = 1;
    while (size < 4 * length)
        size *= 2;
    std::vector<std::complex<double>> x(size);
    for (size_t i = 0; i < 3 * length; ++i)
        x[i] = loop[i % length];
    weighAWhole(x, rate);
    double sum = 0;
    for (size_t i = length; i < 2 * length; ++i) {
        const double sample = x[i].real() / static_cast<double>(size);
        sum += sample * sample;
    }
    return length ? sum / static_cast<double>(length) : 0.0;
}

inline double decibels(double powerRatio)
{
    return 10 * std::log10(powerRatio);
}

} // namespace audiotest
