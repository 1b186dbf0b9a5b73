/*
 * Filters, envelopes, a band-limited saw, A-weighted loudness and 8-bit conversion for the
 * effects. matchLoudness calls aWeightedLevel up to four times. Each call zero-pads the signal,
 * runs fftInPlace, scales every bin by aWeighting and transforms back. It then reads either the
 * loudest fast-weighted moment or the middle turn's RMS. toUnsigned8 expects the result to stay
 * within [-1, 1].
 */
#include "tools/audiogen/dsp.h"

#include <algorithm>
#include <complex>
#include <cstddef>

namespace audiogen {

Biquad Biquad::lowPass(double rate, double frequency, double q)
{
    // w is the cutoff in radians per sample and alpha sets the width from q; the private
    // constructor divides all five coefficients by a0 = 1 + alpha.
    double w = 2 * pi * frequency / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::highPass(double rate, double frequency, double q)
{
    double w = 2 * pi * frequency / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::bandPass(double rate, double frequency, double q)
{
    double w = 2 * pi * frequency / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    // The numerator alpha, 0, -alpha sums to zero at z = 1 and z = -1, so DC and Nyquist are fully
    // blocked.
    return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

double gate(double t, double start, double end, double fade)
{
    if (t <= start || t >= end)
        return 0.0;
    // Example: start 0 and fade 0.04 give 0.5 - 0.5·cos(π/2) = 0.5 at t = 0.02.
    if (t < start + fade)
        return 0.5 - 0.5 * std::cos(pi * (t - start) / fade);
    if (t > end - fade)
        return 0.5 - 0.5 * std::cos(pi * (end - t) / fade);
    return 1.0;
}

double bandLimitedSaw(double phase, double frequency, double rate, double brightness)
{
    double sum = 0;
    double nyquist = rate / 2 * 0.95;
    // Example: a 146.83 Hz tone at 6000 Hz keeps harmonics 1 to 19, since 19·146.83 ≈ 2790 is
    // below 2850 but harmonic 20 is not.
    for (int k = 1; k * frequency < nyquist; ++k)
        sum += std::sin(2 * pi * k * phase) / std::pow(k, brightness);
    return sum * 0.55;
}

namespace {

void fftInPlace(std::vector<std::complex<double>>& x, bool inverse = false)
{
    const size_t size = x.size();
    // Bit-reversal reordering; it and the butterflies below need size to be a power of two.
    for (size_t i = 1, j = 0; i < size; ++i) {
        size_t bit = size >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(x[i], x[j]);
    }
    // The inverse pass does not divide by size, so callers divide each sample themselves.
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

} // namespace

double aWeighting(double frequency)
{
    if (frequency <= 0)
        return 0.0;
    const double f2 = frequency * frequency;
    const double ra =
        12194.0 * 12194.0 * f2 * f2 /
        ((f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) * (f2 + 12194.0 * 12194.0));
    return ra * 1.2589; // +2 dB: unity at 1 kHz
}

double aWeightedLevel(const std::vector<double>& signal, double rate, bool loop)
{
    if (signal.empty())
        return 0.0;
    // A one-shot is read as a meter's "fast" time weighting shows it: the
    // whole sound A-weighted between silences, its square integrated with a
    // 125 ms time constant, the loudest moment kept; an attack in the first
    // samples counts in full. A loop is heard round and round, every sample
    // as often as the others: three turns of it are A-weighted whole, and the
    // middle one, its neighbours around it as in play, is averaged.
    const size_t turns = loop ? 3 : 1;
    const size_t length = signal.size();
    size_t size = 1;
    // The padding is turns + 1 lengths plus one second, rounded up to a power of two, so the
    // weighting's wrap-around lands in silence. Example: 1000 samples at 8000 Hz, one-shot, needs
    // at least 10000, so size is 16384.
    while (size < (turns + 1) * length + static_cast<size_t>(rate))
        size *= 2;
    std::vector<std::complex<double>> x(size);
    for (size_t turn = 0; turn < turns; ++turn)
        std::copy(signal.begin(), signal.end(), x.begin() + static_cast<std::ptrdiff_t>(turn * length));
    fftInPlace(x);
    x[0] = 0;
    x[size / 2] = 0;
    // Bins k and size - k get the same real gain, so the spectrum stays conjugate-symmetric and
    // the inverse is real.
    for (size_t k = 1; k < size / 2; ++k) {
        const double gain = aWeighting(static_cast<double>(k) * rate / static_cast<double>(size));
        x[k] *= gain;
        x[size - k] *= gain;
    }
    fftInPlace(x, true);
    if (loop) {
        double sum = 0;
        // Only the middle copy is averaged, so both of its edges have a neighbouring turn before
        // and after them.
        for (size_t i = length; i < 2 * length; ++i) {
            const double sample = x[i].real() / static_cast<double>(size);
            sum += sample * sample;
        }
        return std::sqrt(sum / static_cast<double>(length));
    }
    // This is a one-pole smoothing step; at 8000 Hz it is about 0.001 per sample.
    const double step = 1 - std::exp(-1 / (0.125 * rate));
    double power = 0, loudest = 0;
    for (const std::complex<double>& value : x) {
        const double sample = value.real() / static_cast<double>(size);
        power += step * (sample * sample - power);
        loudest = std::max(loudest, power);
    }
    return std::sqrt(loudest);
}

void matchLoudness(std::vector<double>& signal, double rate, double targetLevel, double ceiling, bool loop)
{
    // Example: ceiling 0.95 puts the knee at 0.57, and tanh keeps peaks below 0.95. Limiting
    // lowers the level, so the level is measured and the gain applied again.
    const double knee = 0.6 * ceiling;
    for (int round = 0; round < 4; ++round) {
        const double level = aWeightedLevel(signal, rate, loop);
        if (level <= 0)
            return;
        const double gain = targetLevel / level;
        for (double& x : signal) {
            x *= gain;
            const double size = std::abs(x);
            if (size > knee)
                x = std::copysign(knee + (ceiling - knee) * std::tanh((size - knee) / (ceiling - knee)), x);
        }
    }
}

std::vector<uint8_t> toUnsigned8(const std::vector<double>& signal)
{
    std::vector<uint8_t> out(signal.size());
    for (size_t i = 0; i < signal.size(); ++i) {
        // -1 maps to 1, 0 to 128 and +1 to 255, which the clamp turns into 254.
        long value = std::lround(signal[i] * 127.0 + 128.0);
        out[i] = static_cast<uint8_t>(std::clamp(value, 1L, 254L));
    }
    return out;
}

} // namespace audiogen
