// A General MIDI soundfont cut down to what one song plays. A whole GM font
// holds every instrument over every key; the game's song sounds a dozen
// programs over a few octaves, and the synthesizer would keep the rest in
// memory for nothing. The subset is served as a file of its own: its
// structure is built in memory, its sample data read from the original file
// as it is asked for.
#pragma once

#include "platform/midi.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

struct SoundFontNote {
    uint16_t bank = 0; // 128 for the drum channel
    uint8_t program = 0;
    uint8_t key = 0;
    uint8_t velocity = 0;
    bool operator<(const SoundFontNote& other) const;
    bool operator==(const SoundFontNote& other) const;
};

// Every note the events can sound, once, on every program its channel takes
// anywhere in the song (the song repeats, so a channel's last program also
// plays its first notes). Channel 10 plays bank 128, as the synthesizer's drum
// channel does. Empty when the song selects banks: that is left to the whole
// soundfont.
std::vector<SoundFontNote> notesPlayed(const std::vector<MidiEvent>& events);

class SoundFontSubset {
public:
    // Reads the structure of the SF2 file at `path` and keeps the presets,
    // zones, instruments and samples that `notes` reach, with the fallbacks
    // the synthesizer takes for a program the font lacks. Fails, and the whole
    // font should be loaded instead, on anything it cannot be sure the
    // synthesizer would read the same way: compressed, 24-bit or ROM samples,
    // indices out of range, a file that ends early.
    SoundFontSubset(const std::string& path, const std::vector<SoundFontNote>& notes);
    ~SoundFontSubset();
    SoundFontSubset(const SoundFontSubset&) = delete;
    SoundFontSubset& operator=(const SoundFontSubset&) = delete;

    bool ok() const { return ok_; }
    // The subset's length as a file.
    uint64_t size() const { return size_; }
    // Copies `count` bytes from `offset` of the subset; false, copying
    // nothing, past its end or when the original cannot be read.
    bool read(uint64_t offset, void* buffer, uint64_t count) const;

    // Bytes of sample data kept, and in the whole font.
    uint64_t sampleBytes() const { return sampleBytes_; }
    uint64_t wholeSampleBytes() const { return wholeSampleBytes_; }

private:
    struct Piece {
        enum Kind { Memory, Original, Zeros } kind = Memory;
        uint64_t offset = 0; // in the subset
        uint64_t length = 0;
        uint64_t source = 0; // in memory_ or in the original file
    };
    bool build(const std::vector<SoundFontNote>& notes);
    void addMemory(const std::vector<uint8_t>& bytes);
    void addOriginal(uint64_t source, uint64_t length);
    void addZeros(uint64_t length);

    std::FILE* file_ = nullptr;
    std::vector<uint8_t> memory_;
    std::vector<Piece> pieces_;
    uint64_t size_ = 0;
    uint64_t sampleBytes_ = 0;
    uint64_t wholeSampleBytes_ = 0;
    bool ok_ = false;
};

} // namespace platform
