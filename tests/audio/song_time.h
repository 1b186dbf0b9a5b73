// How long one turn of the game's song lasts, from its loaded events.
#pragma once

#include "audio/music_player.h"
#include "tools/audiogen/song.h"

#include <cstdint>

namespace audiotest {

// The song's ticks at its one tempo, in seconds.
inline double songSeconds(const audio::MusicPlayer& player)
{
    uint64_t ticks = 0;
    for (const auto& event : player.events())
        ticks += event.delta;
    const audiogen::Song song;
    return static_cast<double>(ticks) * song.tempo / song.division / 1e6;
}

} // namespace audiotest
