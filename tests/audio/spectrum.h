// Power in frequency bands, by a Hann-windowed FFT: enough to see what a
// resampler mirrors or how a sound's energy is spread.
#pragma once

#include <cmath>
#include <complex>
#include <vector>

namespace audiotest {

// Power per bin of the first power-of-two frames of `signal` (bin k is k * rate / size Hz).
inline std::vector<double> powerSpectrum(const std::vector<double>& signal)
{
    size_t size = 1;
    while (size * 2 <= signal.size())
        size *= 2;
    std::vector<std::complex<double>> x(size);
    const double pi = 3.14159265358979323846;
    for (size_t i = 0; i < size; ++i)
        x[i] = signal[i] * (0.5 - 0.5 * std::cos(2 * pi * static_cast<double>(i) / static_cast<double>(size)));
    for (size_t i = 1, j = 0; i < size; ++i) {
        size_t bit = size >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(x[i], x[j]);
    }
    for (size_t length = 2; length <= size; length <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2 * pi / static_cast<double>(length));
        for (size_t start = 0; start < size; start += length) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < length / 2; ++k, w *= turn) {
                const auto even = x[start + k], odd = x[start + k + length / 2] * w;
                x[start + k] = even + odd;
                x[start + k + length / 2] = even - odd;
            }
        }
    }
    std::vector<double> power(size / 2);
    for (size_t k = 0; k < power.size(); ++k)
        power[k] = std::norm(x[k]);
    return power;
}

// Total power between `low` and `high` Hz of a spectrum taken at `rate`.
inline double bandPower(const std::vector<double>& spectrum, double rate, double low, double high)
{
    const double binWidth = rate / 2 / static_cast<double>(spectrum.size());
    double sum = 0;
    for (size_t k = 0; k < spectrum.size(); ++k) {
        const double f = static_cast<double>(k) * binWidth;
        if (f >= low && f < high)
            sum += spectrum[k];
    }
    return sum;
}

inline double decibels(double powerRatio)
{
    return 10 * std::log10(powerRatio);
}

} // namespace audiotest
