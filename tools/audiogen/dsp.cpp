#include "tools/audiogen/dsp.h"

#include <algorithm>

namespace audiogen {

Biquad Biquad::lowPass(double rate, double frequency, double q)
{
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
    return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

double gate(double t, double start, double end, double fade)
{
    if (t <= start || t >= end)
        return 0.0;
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
    for (int k = 1; k * frequency < nyquist; ++k)
        sum += std::sin(2 * pi * k * phase) / std::pow(k, brightness);
    return sum * 0.55;
}

double loudestRms(const std::vector<double>& signal, double rate)
{
    const size_t window = std::max<size_t>(1, static_cast<size_t>(rate * 0.05));
    double loudest = 0, sum = 0;
    for (size_t i = 0; i < signal.size(); ++i) {
        sum += signal[i] * signal[i];
        if (i >= window)
            sum -= signal[i - window] * signal[i - window];
        loudest = std::max(loudest, sum);
    }
    return std::sqrt(loudest / static_cast<double>(std::min(window, signal.size())));
}

double peakOf(const std::vector<double>& signal)
{
    double peak = 0;
    for (double x : signal)
        peak = std::max(peak, std::abs(x));
    return peak;
}

void normalize(std::vector<double>& signal, double rate, double targetRms, double maxPeak)
{
    double rms = loudestRms(signal, rate), peak = peakOf(signal);
    if (rms <= 0 || peak <= 0)
        return;
    double gain = std::min(targetRms / rms, maxPeak / peak);
    for (double& x : signal)
        x *= gain;
}

std::vector<uint8_t> toUnsigned8(const std::vector<double>& signal)
{
    std::vector<uint8_t> out(signal.size());
    for (size_t i = 0; i < signal.size(); ++i) {
        long value = std::lround(signal[i] * 127.0 + 128.0);
        out[i] = static_cast<uint8_t>(std::clamp(value, 1L, 254L));
    }
    return out;
}

} // namespace audiogen
