#include "platform/fluidsynth/fluidsynth_midi.h"

#include <cmath>
#include <filesystem>

namespace platform {

namespace {

// The song's A-weighted level over a whole turn at unit gain, as the mixer
// puts it out, by soundfont file.
struct Loudness {
    const char* file;
    double level;
};
constexpr Loudness songLoudness[] = {{"FluidR3_GM.sf2", -24.45}, {"TimGM6mb.sf2", -23.38}};

} // namespace

double songGain(const std::string& soundFont)
{
    // default-GM.sf2 is a link to whichever soundfont the system chose.
    std::error_code error;
    const std::string file = std::filesystem::canonical(soundFont, error).filename().string();
    double level = songLoudness[0].level;
    for (const Loudness& font : songLoudness)
        if (file == font.file)
            level = font.level;
    return std::pow(10.0, (SongLevel - level) / 20);
}

} // namespace platform
