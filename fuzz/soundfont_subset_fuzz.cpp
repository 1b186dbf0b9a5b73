// A soundfont named on the command line, cut down to a song's notes and read
// back whole, as the synthesizer reads it.
#include "platform/fluidsynth/soundfont_subset.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/soundfont_subset_fuzz-" + std::to_string(getpid()) + ".sf2";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    // Notes on a melodic program, its bank-0 fallback and a drum kit.
    std::vector<platform::SoundFontNote> notes;
    for (uint8_t key : {20, 40, 59, 60, 71, 72, 100})
        for (uint8_t velocity : {1, 64, 127}) {
            notes.push_back({0, 5, key, velocity});
            notes.push_back({0, 9, key, velocity});
            notes.push_back({128, 25, key, velocity});
        }
    const platform::SoundFontSubset subset(path, notes);
    if (subset.ok()) {
        std::vector<uint8_t> block(4099);
        for (uint64_t at = 0; at < subset.size(); at += block.size())
            subset.read(at, block.data(), std::min<uint64_t>(block.size(), subset.size() - at));
        if (subset.read(subset.size(), block.data(), 1))
            __builtin_trap(); // nothing past the end
    }
    std::remove(path.c_str());
    return 0;
}
