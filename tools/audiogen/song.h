// The game's music: an arena anthem for hockey organ and band, composed by
// the rules and the tune data in song.cpp, written as a Standard MIDI File.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiogen {

struct Note {
    uint32_t start = 0;  // ticks
    uint32_t length = 0; // ticks
    int key = 60;
    int velocity = 100;
};

// A controller change (expression for the dynamics).
struct Control {
    uint32_t tick = 0;
    int controller = 11;
    int value = 127;
};

struct SongTrack {
    std::string name;
    int channel = 0;
    int program = 0;
    int volume = 100;
    int pan = 64;
    int reverb = 40;
    bool setsChannel = true; // the first track of a channel sets its program and mix
    std::vector<Note> notes;
    std::vector<Control> controls;
};

struct Song {
    std::string title;
    uint32_t division = 384;       // ticks per quarter note
    uint32_t tempo = 416652;       // microseconds per quarter note
    uint32_t length = 0;           // ticks; the song loops here
    std::vector<SongTrack> tracks; // the instrument tracks, after the conductor track
};

Song composeAnthem();

// Format 1: a conductor track (title, 4/4, the one tempo) and one track per
// instrument, channel messages in running status.
std::vector<uint8_t> writeMidiFile(const Song& song);

} // namespace audiogen
