// Sample-rate conversion of the effects to the device's rate, as they play.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// A band-limited (Kaiser-windowed sinc) filter that reads 16-bit samples at
// one rate as frames at another, so that nothing above the lower rate's
// Nyquist frequency mirrors into the result. Output frame n lies n * from / to
// source frames into the sound: it is the sum of the source frames around
// that place, weighted by the coefficients of its phase (how far past a source
// frame it lies). The place is kept as a whole frame and a phase counted in
// exact steps, so a loop never drifts. A looping sound reads its own
// beginning after its end, a one-shot reads silence around it.
class RateConverter {
public:
    // One converter per pair of rates, shared while something holds it.
    static std::shared_ptr<const RateConverter> between(int fromRate, int toRate);

    RateConverter(int fromRate, int toRate);

    // Where in the source an output frame lies: `phase` steps of the output's rate past `frame`.
    struct Position {
        size_t frame = 0;
        uint32_t phase = 0;
    };

    // Moves to the next output frame; false once that lies past a sound of `frames` frames.
    bool advance(Position& at, size_t frames) const
    {
        at.frame += wholeStep_;
        at.phase += partStep_;
        if (at.phase >= outputStep_) {
            at.phase -= outputStep_;
            ++at.frame;
        }
        return at.frame < frames;
    }
    // Output frames of a sound of `frames` source frames played once.
    size_t outputFrames(size_t frames) const;

    // Channel `channel` of the output frame at `at`, read from `frames`
    // interleaved frames of `channels` channels; full scale comes out as 1.
    float sampleAt(const int16_t* source, size_t frames, int channels, int channel, Position at, bool looping) const
    {
        // What nearly every frame of an effect takes: a mono sound raised to
        // the device's rate, away from its ends, the taps in one fixed run.
        const auto first = static_cast<int64_t>(at.frame) - before_;
        if (channels == 1 && taps_ == UpsamplingTaps && phases_ == outputStep_ && first >= 0 &&
            first + UpsamplingTaps <= static_cast<int64_t>(frames)) {
            const int16_t* c = &coefficients_[static_cast<size_t>(at.phase) * UpsamplingTaps];
            return static_cast<float>(dot(c, source + first)) * Scale;
        }
        return sampleAnywhere(source, frames, channels, channel, at, looping);
    }

    // The whole of mono `frames` at the output rate: played once, or as one
    // period of an endless loop.
    std::vector<float> convert(const std::vector<int16_t>& frames, bool periodic) const;

    // A coefficient's value in whole steps: 1.0 is this many.
    static constexpr int32_t Unity = 1 << 14;
    // Source frames the filter spans when the output rate is the higher one: a
    // transition band of a fifth of the source's Nyquist frequency, and
    // the image 70 dB down.
    static constexpr int UpsamplingTaps = 48;

private:
    static constexpr float Scale = 1.0f / (Unity * 32768.0f);
    // The sum of UpsamplingTaps products: a fixed count, which the compiler
    // turns into a few vector operations.
    static int32_t dot(const int16_t* c, const int16_t* x)
    {
        int32_t sum = 0;
        for (int i = 0; i < UpsamplingTaps; ++i)
            sum += c[i] * x[i];
        return sum;
    }
    float sampleAnywhere(const int16_t* source, size_t frames, int channels, int channel, Position at,
                         bool looping) const;

    uint32_t step_ = 1;       // the source's rate over the rates' gcd: a phase's step per output frame
    uint32_t outputStep_ = 1; // the output's rate over the gcd: a whole source frame in steps
    uint32_t wholeStep_ = 1;  // step_ as whole frames
    uint32_t partStep_ = 0;   // and the phase steps left over
    uint32_t phases_ = 1;     // coefficient rows per source frame: outputStep_, or fewer for odd rates
    int taps_ = 1;
    int before_ = 0; // source frames the taps reach back before the frame at or before the output's
    // phases_ + 1 rows of taps_, for fractions 0, 1 / phases_, ... 1 of a frame,
    // in steps of 1 / Unity: whole numbers make the sums exact and quick.
    std::vector<int16_t> coefficients_;
};

} // namespace platform
