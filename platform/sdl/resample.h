// Sample-rate conversion of the effects to the device's rate, over libsamplerate.
#pragma once

#include <vector>

namespace platform {

// Converts interleaved frames from one rate to another with a band-limited
// (windowed sinc) resampler, so that nothing above the lower rate's Nyquist
// frequency mirrors into the result. A periodic signal is converted as one
// period of an endless loop: its last frame leads into its first.
std::vector<float> resampleFrames(const std::vector<float>& frames, int channels, int fromRate, int toRate,
                                  bool periodic);

} // namespace platform
