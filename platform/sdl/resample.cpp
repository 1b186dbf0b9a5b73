#include "platform/sdl/resample.h"

#include <cmath>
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
    if (fromRate == toRate || frames.empty() || channels <= 0)
        return frames;
    const double ratio = static_cast<double>(toRate) / fromRate;
    if (!periodic)
        return convert(frames, channels, ratio);

    // Three periods in a row, and the middle one kept: its edges see the
    // neighbours they have when the loop runs.
    std::vector<float> three;
    three.reserve(3 * frames.size());
    for (int copy = 0; copy < 3; ++copy)
        three.insert(three.end(), frames.begin(), frames.end());
    const std::vector<float> converted = convert(three, channels, ratio);
    const auto inFrames = static_cast<double>(frames.size() / static_cast<size_t>(channels));
    const auto begin = static_cast<size_t>(std::lround(inFrames * ratio)) * static_cast<size_t>(channels);
    const auto end = static_cast<size_t>(std::lround(2 * inFrames * ratio)) * static_cast<size_t>(channels);
    if (end > converted.size())
        return {};
    return std::vector<float>(converted.begin() + static_cast<long>(begin), converted.begin() + static_cast<long>(end));
}

} // namespace platform
