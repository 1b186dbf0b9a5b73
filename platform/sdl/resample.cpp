#include "platform/sdl/resample.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numeric>
#include <utility>

namespace platform {

namespace {

constexpr double KaiserBeta = 7.0;
// Half the level at 92 % of the lower Nyquist frequency: flat to 83 % of it,
// and nothing left from just above it.
constexpr double Cutoff = 0.92;
// Rows enough for any pair of common rates; odd ones take the nearest row.
constexpr uint32_t MostCoefficients = 1 << 16;

double besselI0(double x)
{
    double sum = 1, term = 1;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
        if (term < sum * 1e-12)
            break;
    }
    return sum;
}

} // namespace

// Shared while some buffer plays at that pair of rates, and no longer: a
// damaged header can name any rate.
std::shared_ptr<const RateConverter> RateConverter::between(int fromRate, int toRate)
{
    static std::mutex lock;
    static std::map<std::pair<int, int>, std::weak_ptr<const RateConverter>> made;
    std::lock_guard<std::mutex> hold(lock);
    if (std::shared_ptr<const RateConverter> known = made[{fromRate, toRate}].lock())
        return known;
    std::erase_if(made, [](const auto& entry) { return entry.second.expired(); });
    auto converter = std::make_shared<const RateConverter>(fromRate, toRate);
    made[{fromRate, toRate}] = converter;
    return converter;
}

RateConverter::RateConverter(int fromRate, int toRate)
{
    if (fromRate <= 0 || toRate <= 0 || fromRate == toRate) {
        coefficients_ = {Unity, 0}; // row 1 is never read: the phase stays 0
        return;
    }
    const int common = std::gcd(fromRate, toRate);
    step_ = static_cast<uint32_t>(fromRate / common);
    outputStep_ = static_cast<uint32_t>(toRate / common);
    wholeStep_ = step_ / outputStep_;
    partStep_ = step_ % outputStep_;
    // Going down, the filter narrows to the output's band and spans more frames.
    const double scale = std::min(1.0, static_cast<double>(toRate) / fromRate);
    taps_ = std::min(1024, 2 * static_cast<int>(std::ceil(UpsamplingTaps / scale / 2)));
    before_ = taps_ / 2 - 1;
    phases_ = std::min(outputStep_, MostCoefficients / static_cast<uint32_t>(taps_));
    const double cutoff = Cutoff * scale;
    const double half = taps_ / 2.0;
    const double pi = 3.14159265358979323846;
    const double window = besselI0(KaiserBeta);
    coefficients_.resize(static_cast<size_t>(phases_ + 1) * static_cast<size_t>(taps_));
    std::vector<double> row(static_cast<size_t>(taps_));
    for (uint32_t r = 0; r <= phases_; ++r) {
        const double fraction = static_cast<double>(r) / phases_;
        double sum = 0;
        for (int i = 0; i < taps_; ++i) {
            const double t = i - before_ - fraction;
            const double x = t / half;
            const double sinc = t == 0 ? 1.0 : std::sin(pi * cutoff * t) / (pi * cutoff * t);
            const double w = std::abs(x) >= 1 ? 0.0 : besselI0(KaiserBeta * std::sqrt(1 - x * x)) / window;
            row[static_cast<size_t>(i)] = cutoff * sinc * w;
            sum += row[static_cast<size_t>(i)];
        }
        // Each row passes a constant as it is: what rounding takes goes to its largest tap.
        int16_t* c = &coefficients_[static_cast<size_t>(r) * static_cast<size_t>(taps_)];
        int32_t total = 0;
        size_t largest = 0;
        for (size_t i = 0; i < row.size(); ++i) {
            c[i] = static_cast<int16_t>(std::lround(row[i] / sum * Unity));
            total += c[i];
            if (std::abs(row[i]) > std::abs(row[largest]))
                largest = i;
        }
        c[largest] = static_cast<int16_t>(c[largest] + Unity - total);
    }
}

size_t RateConverter::outputFrames(size_t frames) const
{
    return static_cast<size_t>((static_cast<uint64_t>(frames) * outputStep_ + step_ - 1) / step_);
}

float RateConverter::sampleAnywhere(const int16_t* source, size_t frames, int channels, int channel, Position at,
                                    bool looping) const
{
    // The nearest row; the last one stands for the next frame's start.
    const uint64_t row =
        phases_ == outputStep_ ? at.phase : (static_cast<uint64_t>(at.phase) * phases_ + outputStep_ / 2) / outputStep_;
    const int16_t* c = &coefficients_[row * static_cast<size_t>(taps_)];
    const auto first = static_cast<int64_t>(at.frame) - before_;
    const auto stride = static_cast<size_t>(channels);
    int32_t sum = 0;
    if (first >= 0 && first + taps_ <= static_cast<int64_t>(frames)) {
        const int16_t* x = source + static_cast<size_t>(first) * stride + static_cast<size_t>(channel);
        for (int i = 0; i < taps_; ++i)
            sum += c[i] * x[static_cast<size_t>(i) * stride];
    } else {
        const auto length = static_cast<int64_t>(frames);
        for (int i = 0; i < taps_; ++i) {
            int64_t frame = first + i;
            if (looping)
                frame = (frame % length + length) % length;
            else if (frame < 0 || frame >= length)
                continue;
            sum += c[i] * source[static_cast<size_t>(frame) * stride + static_cast<size_t>(channel)];
        }
    }
    return static_cast<float>(sum) * Scale;
}

std::vector<float> RateConverter::convert(const std::vector<int16_t>& frames, bool periodic) const
{
    if (frames.empty())
        return {};
    const size_t length =
        periodic ? static_cast<size_t>(std::llround(static_cast<double>(frames.size()) * outputStep_ / step_))
                 : outputFrames(frames.size());
    std::vector<float> out(length);
    Position at;
    for (size_t i = 0; i < length; ++i) {
        out[i] = sampleAt(frames.data(), frames.size(), 1, 0, at, periodic);
        if (!advance(at, frames.size()))
            at.frame %= frames.size();
    }
    return out;
}

} // namespace platform
