#include "platform/sdl/resample.h"

#include <cmath>
#include <numeric>
#include <samplerate.h>

namespace platform {

namespace {

std::vector<float> convert(const std::vector<float>& frames, int channels, double ratio)
{
    const size_t inFrames = frames.size() / static_cast<size_t>(channels);
    std::vector<float> out((static_cast<size_t>(std::ceil(static_cast<double>(inFrames) * ratio)) + 16) *
                           static_cast<size_t>(channels));
    SRC_DATA job{};
    job.data_in = frames.data();
    job.input_frames = static_cast<long>(inFrames);
    job.data_out = out.data();
    job.output_frames = static_cast<long>(out.size() / static_cast<size_t>(channels));
    job.src_ratio = ratio;
    if (src_simple(&job, SRC_SINC_MEDIUM_QUALITY, channels) != 0)
        return {};
    out.resize(static_cast<size_t>(job.output_frames_gen) * static_cast<size_t>(channels));
    return out;
}

} // namespace

std::vector<float> resampleFrames(const std::vector<float>& frames, int channels, int fromRate, int toRate,
                                  bool periodic)
{
    if (fromRate <= 0 || toRate <= 0)
        return {};
    if (fromRate == toRate || frames.empty() || channels <= 0)
        return frames;
    const double ratio = static_cast<double>(toRate) / fromRate;
    if (!periodic)
        return convert(frames, channels, ratio);

    // The period with a stretch of the loop on either side, and the period
    // kept: its edges see the neighbours they have when the loop runs. The
    // stretch is longer than the filter reaches, and far shorter than two
    // whole periods of a long sound.
    const size_t periodFrames = frames.size() / static_cast<size_t>(channels);
    // A whole number of output frames for the stretch, so the period's edges
    // fall on output frames.
    const auto step = static_cast<size_t>(fromRate / std::gcd(fromRate, toRate));
    const size_t margin = step <= 4096 ? (1024 + step - 1) / step * step : periodFrames;
    std::vector<float> padded;
    padded.reserve((periodFrames + 2 * margin) * static_cast<size_t>(channels));
    auto appendFrame = [&](size_t frame) {
        const auto at = frames.begin() + static_cast<long>(frame * static_cast<size_t>(channels));
        padded.insert(padded.end(), at, at + channels);
    };
    for (size_t i = 0; i < margin; ++i)
        appendFrame((periodFrames - margin % periodFrames + i) % periodFrames);
    padded.insert(padded.end(), frames.begin(), frames.end());
    for (size_t i = 0; i < margin; ++i)
        appendFrame(i % periodFrames);
    const std::vector<float> converted = convert(padded, channels, ratio);
    const auto begin =
        static_cast<size_t>(std::lround(static_cast<double>(margin) * ratio)) * static_cast<size_t>(channels);
    const auto end = static_cast<size_t>(std::lround(static_cast<double>(margin + periodFrames) * ratio)) *
                     static_cast<size_t>(channels);
    if (end > converted.size())
        return {};
    return std::vector<float>(converted.begin() + static_cast<long>(begin), converted.begin() + static_cast<long>(end));
}

} // namespace platform
