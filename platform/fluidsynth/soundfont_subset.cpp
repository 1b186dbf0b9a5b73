/*
 * Builds, from a SoundFont 2 file and the notes a song plays, a smaller soundfont holding only the
 * presets, instrument zones and samples those notes reach, and serves its bytes through read()
 * without writing a file. notesPlayed() turns MIDI events into (bank, program, key, velocity)
 * notes. The constructor opens the font and runs build(), which parses the RIFF chunks, follows
 * the notes from presets through instruments to samples, and writes new structure lists with
 * renumbered targets. The output is a sequence of pieces: bytes held in memory, ranges of the
 * original file's sample data, and runs of zeros. read() assembles any byte range from those
 * pieces.
 */
#include "platform/fluidsynth/soundfont_subset.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace platform {

// Orders notes by bank, program, key, then velocity; the sort and unique at the end of
// notesPlayed() depend on this ordering and on operator== agreeing with it.
bool SoundFontNote::operator<(const SoundFontNote& other) const
{
    return std::tie(bank, program, key, velocity) < std::tie(other.bank, other.program, other.key, other.velocity);
}

bool SoundFontNote::operator==(const SoundFontNote& other) const
{
    return std::tie(bank, program, key, velocity) == std::tie(other.bank, other.program, other.key, other.velocity);
}

// A channel's notes are every program it ever selects crossed with every key and velocity it ever
// plays, since the order of program changes and notes is not followed. For example, a channel that
// selects programs 5 and 7 and plays key 60 at velocity 100 yields (0,5,60,100) and (0,7,60,100),
// even if program 7 came only after the note. Channel 9 maps to bank 128, every other channel to
// bank 0.
std::vector<SoundFontNote> notesPlayed(const std::vector<MidiEvent>& events)
{
    constexpr int DrumChannel = 9;
    std::array<std::set<uint8_t>, 16> programs;
    std::array<std::set<std::pair<uint8_t, uint8_t>>, 16> notes;
    for (const MidiEvent& event : events) {
        // Only short messages are read; the low three bytes are status, first and second data
        // byte, with the data bytes masked to 7 bits.
        if (event.event >> 24 != MidiShortMessage)
            continue;
        const uint8_t status = event.event & 0xFF;
        const uint8_t data1 = (event.event >> 8) & 0x7F;
        const uint8_t data2 = (event.event >> 16) & 0x7F;
        const int channel = status & 0x0F;
        switch (status & 0xF0) {
        case 0xB0:
            // A bank select (controller 0 or 32) makes the bank of later programs unknown, so the
            // whole list is given up; an empty result means the constructor builds no subset.
            if (data1 == 0 || data1 == 32)
                return {};
            break;
        case 0xC0:
            programs[channel].insert(data1);
            break;
        case 0x90:
            // A note-on with velocity 0 acts as a note-off and adds no note.
            if (data2 == 0)
                break;
            // Before its first program change a channel plays the default one.
            if (programs[channel].empty())
                programs[channel].insert(0);
            notes[channel].insert({data1, data2});
            break;
        default:
            break;
        }
    }
    std::vector<SoundFontNote> played;
    for (int channel = 0; channel < 16; ++channel)
        for (uint8_t program : programs[channel])
            for (auto [key, velocity] : notes[channel])
                played.push_back({static_cast<uint16_t>(channel == DrumChannel ? 128 : 0), program, key, velocity});
    // Sorting, then removing adjacent duplicates, leaves each note once in ascending order.
    std::sort(played.begin(), played.end());
    played.erase(std::unique(played.begin(), played.end()), played.end());
    return played;
}

namespace {

// Little-endian field access, as RIFF and SoundFont store numbers; put16 keeps only the low 16
// bits of its value.
uint16_t get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void put16(uint8_t* p, uint32_t value)
{
    p[0] = value & 0xFF;
    p[1] = (value >> 8) & 0xFF;
}

void put32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (value >> (8 * i)) & 0xFF;
}

// Appends a RIFF chunk header: the first four characters of `id`, then `size` as 32 bits
// little-endian.
void appendId(std::vector<uint8_t>& out, const char* id, uint32_t size)
{
    out.insert(out.end(), id, id + 4);
    const size_t at = out.size();
    out.resize(at + 4);
    put32(&out[at], size);
}

// The nine record lists of the structure chunk, in the order the format
// requires; each ends in a terminal record.
enum List { Phdr, Pbag, Pmod, Pgen, Inst, Ibag, Imod, Igen, Shdr, ListCount };
constexpr std::array<const char*, ListCount> ListIds = {"phdr", "pbag", "pmod", "pgen", "inst",
                                                        "ibag", "imod", "igen", "shdr"};
// Bytes per record of each list, matched by index to ListIds; build() rejects a list whose length
// is not a nonzero multiple of its size.
constexpr std::array<uint32_t, ListCount> RecordSizes = {38, 4, 10, 4, 22, 4, 10, 4, 46};

// A view of one record list inside build()'s copy of the structure chunk; it points into that
// buffer and is only valid while the buffer lives.
struct Records {
    const uint8_t* data = nullptr;
    uint32_t count = 0; // with the terminal record
    const uint8_t* at(uint32_t index) const { return data + static_cast<size_t>(index) * size; }
    uint32_t size = 0;
};

// The SoundFont generator operators build() reads: key range, velocity range, and the instrument
// and sample targets of preset and instrument zones.
constexpr uint16_t GenKeyRange = 43, GenVelRange = 44, GenInstrument = 41, GenSampleId = 53;

// One zone as the synthesizer reads it: a key range counts only as the first
// generator, a velocity range only before anything but a key range, and
// nothing after the instrument or sample generator.
struct Zone {
    // A zone without range generators covers every key and velocity, 0 to 127.
    uint8_t keyLow = 0, keyHigh = 127, velocityLow = 0, velocityHigh = 127;
    bool hasTarget = false;
    uint16_t target = 0;     // instrument or sample index
    uint32_t generators = 0; // the ones the synthesizer reads, from the first
    bool reaches(uint8_t key, uint8_t velocity) const
    {
        return key >= keyLow && key <= keyHigh && velocity >= velocityLow && velocity <= velocityHigh;
    }
};

// Reads generators [first, end) of one zone. level tracks what has been seen: 0 nothing, 1 a key
// range, 2 a velocity range or any other generator, so a range arriving too late is ignored. For
// generators keyRange, pan, velRange, sampleID: the key range is kept, the velocity range is
// ignored because pan set level to 2, the sample is the target and generators is 4.
Zone readZone(const Records& generators, uint32_t first, uint32_t end, uint16_t targetGenerator)
{
    Zone zone;
    int level = 0;
    uint32_t index = first;
    for (; index < end; ++index) {
        const uint8_t* generator = generators.at(index);
        const uint16_t id = get16(generator);
        if (id == GenKeyRange) {
            if (level == 0) {
                level = 1;
                zone.keyLow = generator[2];
                zone.keyHigh = generator[3];
            }
        } else if (id == GenVelRange) {
            if (level <= 1) {
                level = 2;
                zone.velocityLow = generator[2];
                zone.velocityHigh = generator[3];
            }
        } else if (id == targetGenerator) {
            zone.hasTarget = true;
            zone.target = get16(generator + 2);
            // Counting past the target makes it the last generator copied; generators after it are
            // dropped from the written zone.
            ++index;
            break;
        } else {
            level = 2;
        }
    }
    // With no target found, the count covers every generator of the zone.
    zone.generators = index - first;
    return zone;
}

using NoteSet = std::set<std::pair<uint8_t, uint8_t>>; // key, velocity

// A preset's or instrument's kept zones, written into a new bag, modulator and
// generator list, the target generator renumbered.
struct ZoneWriter {
    // Raw bytes of the new bag, modulator and generator lists; the counts are in records and
    // become the start indices stored in the next bag.
    std::vector<uint8_t> bags, modulators, generators;
    uint32_t bagCount = 0, modulatorCount = 0, generatorCount = 0;

    // Writes one zone: a bag pointing at the current ends of the new lists, all the zone's
    // modulators, and its first zone.generators generators. The modulator end comes from bag
    // zoneIndex + 1, so that bag must exist, as the next zone or the terminal one.
    void add(const Records& bag, const Records& mods, const Records& gens, uint32_t zoneIndex, const Zone& zone,
             uint16_t newTarget)
    {
        const uint32_t genFirst = get16(bag.at(zoneIndex)), modFirst = get16(bag.at(zoneIndex) + 2);
        const uint32_t modEnd = get16(bag.at(zoneIndex + 1) + 2);
        uint8_t record[4];
        put16(record, generatorCount);
        put16(record + 2, modulatorCount);
        bags.insert(bags.end(), record, record + 4);
        ++bagCount;
        for (uint32_t i = modFirst; i < modEnd; ++i)
            modulators.insert(modulators.end(), mods.at(i), mods.at(i) + mods.size);
        modulatorCount += modEnd - modFirst;
        for (uint32_t i = 0; i < zone.generators; ++i) {
            const size_t at = generators.size();
            generators.insert(generators.end(), gens.at(genFirst + i), gens.at(genFirst + i) + 4);
            // readZone counts up to and including the target, so the target is the last generator
            // copied and the one renumbered.
            if (zone.hasTarget && i + 1 == zone.generators)
                put16(&generators[at + 2], newTarget);
        }
        generatorCount += zone.generators;
    }

    // Ends the lists: a final bag marking where the last zone stops, a 10-byte all-zero terminal
    // modulator and a 4-byte all-zero terminal generator.
    void terminate()
    {
        uint8_t record[4];
        put16(record, generatorCount);
        put16(record + 2, modulatorCount);
        bags.insert(bags.end(), record, record + 4);
        modulators.resize(modulators.size() + 10, 0);
        generators.resize(generators.size() + 4, 0);
    }
};

// Calls reached(target, the notes that reach it) for each zone of header
// `index` that a note reaches; false when a zone's target is past `targets`.
template <typename Reached>
bool forReachedZones(const Records& headers, uint32_t bagField, const Records& bag, const Records& gens, uint32_t index,
                     uint16_t targetGenerator, uint32_t targets, const NoteSet& notes, Reached reached)
{
    // A header's zones run from its own bag index to the next header's; the terminal header gives
    // the end for the last real one. For preset zones with keys 0–59 to instrument 3 and 60–127 to
    // instrument 4, note (60,100) reaches only instrument 4. Zones without a target are skipped.
    const uint32_t firstBag = get16(headers.at(index) + bagField), endBag = get16(headers.at(index + 1) + bagField);
    for (uint32_t z = firstBag; z < endBag; ++z) {
        const Zone zone = readZone(gens, get16(bag.at(z)), get16(bag.at(z + 1)), targetGenerator);
        if (!zone.hasTarget)
            continue;
        // A target beyond the last real record makes the font unusable for cutting; the caller
        // abandons the subset.
        if (zone.target >= targets)
            return false;
        NoteSet reaching;
        for (auto [key, velocity] : notes)
            if (zone.reaches(key, velocity))
                reaching.insert({key, velocity});
        if (!reaching.empty())
            reached(zone.target, reaching);
    }
    return true;
}

// Bags ascend within their list, and generator and modulator indices within theirs.
bool indicesAscend(const Records& headers, uint32_t bagField, const Records& bag, const Records& mods,
                   const Records& gens)
{
    // Checks that header bag indices never decrease, that the terminal header's bag exists, and
    // that each bag's generator and modulator starts never decrease and end below the list counts.
    // The later walks over zones index by these values.
    for (uint32_t i = 0; i + 1 < headers.count; ++i)
        if (get16(headers.at(i) + bagField) > get16(headers.at(i + 1) + bagField))
            return false;
    const uint32_t lastBag = get16(headers.at(headers.count - 1) + bagField);
    if (lastBag >= bag.count)
        return false;
    for (uint32_t i = 0; i < lastBag; ++i)
        if (get16(bag.at(i)) > get16(bag.at(i + 1)) || get16(bag.at(i) + 2) > get16(bag.at(i + 1) + 2))
            return false;
    return get16(bag.at(lastBag)) < gens.count && get16(bag.at(lastBag) + 2) < mods.count;
}

} // namespace

// Without a file or without notes no build is tried; when none succeeded, the pieces and memory
// are dropped and size_ is zero, so read() reports failure for every range.
SoundFontSubset::SoundFontSubset(const std::string& path, const std::vector<SoundFontNote>& notes)
{
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ && !notes.empty())
        ok_ = build(notes);
    if (!ok_) {
        pieces_.clear();
        memory_.clear();
        size_ = 0;
    }
}

// The file stays open for the object's lifetime because read() copies sample data from it on
// demand.
SoundFontSubset::~SoundFontSubset()
{
    if (file_)
        std::fclose(file_);
}

// Each piece records its start in the output (size_ before it), its length, and its source: an
// offset in memory_, an offset in the file, or nothing for zeros. Pieces are appended in output
// order, so their offsets ascend, as read() needs.
void SoundFontSubset::addMemory(const std::vector<uint8_t>& bytes)
{
    pieces_.push_back({Piece::Memory, size_, bytes.size(), memory_.size()});
    memory_.insert(memory_.end(), bytes.begin(), bytes.end());
    size_ += bytes.size();
}

void SoundFontSubset::addOriginal(uint64_t source, uint64_t length)
{
    pieces_.push_back({Piece::Original, size_, length, source});
    size_ += length;
}

void SoundFontSubset::addZeros(uint64_t length)
{
    pieces_.push_back({Piece::Zeros, size_, length, 0});
    size_ += length;
}

// Parses the font, cuts it, and lays out the result as a memory head (RIFF header, copied INFO
// list, sdta and smpl headers), then per kept sample its original points and 46 zero points, then
// the new pdta list in memory. Any failed check returns false before any piece is added.
bool SoundFontSubset::build(const std::vector<SoundFontNote>& notes)
{
    auto readAt = [this](uint64_t offset, void* buffer, size_t count) {
        // Succeeds only when the seek works and exactly `count` bytes arrive; a short read fails.
        return fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0 && std::fread(buffer, 1, count, file_) == count;
    };
    if (fseeko(file_, 0, SEEK_END) != 0)
        return false;
    const uint64_t fileSize = static_cast<uint64_t>(ftello(file_));
    uint8_t header[12];
    if (!readAt(0, header, 12) || std::memcmp(header, "RIFF", 4) || std::memcmp(header + 8, "sfbk", 4))
        return false;
    // The declared RIFF size is capped at the real file size, so chunks are only accepted within
    // both.
    const uint64_t riffEnd = std::min<uint64_t>(8 + uint64_t(get32(header + 4)), fileSize);

    std::vector<uint8_t> info, structure;
    uint64_t samplesAt = 0, sampleDataSize = 0;
    bool haveInfo = false, haveSamples = false, haveStructure = false;
    // Top-level chunks are an 8-byte id and size, then data and a pad byte when the size is odd;
    // 12 bytes are read to take a LIST's type too.
    for (uint64_t at = 12; at + 12 <= riffEnd;) {
        uint8_t chunk[12];
        if (!readAt(at, chunk, 12))
            return false;
        const uint64_t size = get32(chunk + 4);
        // A size of at least 4 holds the list type; a chunk running past riffEnd fails the build.
        if (size < 4 || at + 8 + size > riffEnd)
            return false;
        if (!std::memcmp(chunk, "LIST", 4)) {
            if (!std::memcmp(chunk + 8, "INFO", 4)) {
                info.resize(size - 4);
                if (!readAt(at + 12, info.data(), info.size()))
                    return false;
                haveInfo = true;
            } else if (!std::memcmp(chunk + 8, "sdta", 4)) {
                // Within sdta only smpl's position and size are kept; its 16-bit points are not
                // read here but copied by read() later.
                for (uint64_t sub = at + 12; sub + 8 <= at + 8 + size;) {
                    uint8_t subHeader[8];
                    if (!readAt(sub, subHeader, 8))
                        return false;
                    const uint64_t subSize = get32(subHeader + 4);
                    if (sub + 8 + subSize > at + 8 + size)
                        return false;
                    if (!std::memcmp(subHeader, "smpl", 4)) {
                        samplesAt = sub + 8;
                        sampleDataSize = subSize;
                        haveSamples = true;
                    } else if (!std::memcmp(subHeader, "sm24", 4)) {
                        return false; // its low bytes would be lost
                    }
                    sub += 8 + subSize + (subSize & 1);
                }
            } else if (!std::memcmp(chunk + 8, "pdta", 4)) {
                structure.resize(size - 4);
                if (!readAt(at + 12, structure.data(), structure.size()))
                    return false;
                haveStructure = true;
            }
        }
        at += 8 + size + (size & 1);
    }
    // All three lists are needed; an sdta list without smpl counts as missing samples.
    if (!haveInfo || !haveSamples || !haveStructure)
        return false;
    // Set before the structure checks, so it stays recorded even when a later check fails.
    wholeSampleBytes_ = sampleDataSize;

    std::array<Records, ListCount> lists;
    size_t at = 0;
    // The nine pdta sub-chunks must appear in ListIds order; each count includes the terminal
    // record, so a list needs at least one record.
    for (int list = 0; list < ListCount; ++list) {
        if (at + 8 > structure.size() || std::memcmp(&structure[at], ListIds[list], 4))
            return false;
        const uint32_t size = get32(&structure[at + 4]);
        // Checking first that at + 8 fits keeps the subtraction from going below zero.
        if (size > structure.size() - at - 8 || size % RecordSizes[list] || size < RecordSizes[list])
            return false;
        lists[list] = {&structure[at + 8], size / RecordSizes[list], RecordSizes[list]};
        at += 8 + size;
    }
    const Records &phdr = lists[Phdr], &pbag = lists[Pbag], &pmod = lists[Pmod], &pgen = lists[Pgen];
    const Records &inst = lists[Inst], &ibag = lists[Ibag], &imod = lists[Imod], &igen = lists[Igen];
    const Records& shdr = lists[Shdr];
    // The bag index sits at byte 24 of a 38-byte preset header and byte 20 of a 22-byte instrument
    // header.
    if (!indicesAscend(phdr, 24, pbag, pmod, pgen) || !indicesAscend(inst, 20, ibag, imod, igen))
        return false;
    // Real records exclude each list's terminal record.
    const uint32_t presets = phdr.count - 1, instruments = inst.count - 1, samples = shdr.count - 1;

    // The presets the notes sound on, with the synthesizer's fallbacks for a
    // program the font lacks.
    std::multimap<std::pair<uint16_t, uint16_t>, uint32_t> presetsByNumber;
    // Keyed by (bank at byte 22, preset number at byte 20); a multimap because a number can occur
    // twice, and each duplicate receives the notes.
    for (uint32_t p = 0; p < presets; ++p)
        presetsByNumber.insert({{get16(phdr.at(p) + 22), get16(phdr.at(p) + 20)}, p});
    std::map<uint32_t, NoteSet> presetNotes;
    for (const SoundFontNote& note : notes) {
        // Drum notes try their program, then drum program 0; others try their own bank and
        // program, then bank 0 with the program, then bank 0 program 0. The first candidate
        // present in the font takes the note; for bank 0 the first two candidates coincide.
        std::vector<std::pair<uint16_t, uint16_t>> candidates = {{note.bank, note.program}};
        if (note.bank == 128)
            candidates.push_back({128, 0});
        else
            candidates.insert(candidates.end(), {{0, note.program}, {0, 0}});
        for (auto candidate : candidates) {
            auto [first, last] = presetsByNumber.equal_range(candidate);
            for (auto found = first; found != last; ++found)
                presetNotes[found->second].insert({note.key, note.velocity});
            if (first != last)
                break;
        }
    }
    // When no note lands on any preset there is nothing to cut to.
    if (presetNotes.empty())
        return false;

    // The zones that the notes reach, and through them the instruments and samples.
    std::map<uint32_t, NoteSet> instrumentNotes;
    // Each preset's notes pass to the instruments whose preset zones hold them; those notes then
    // select sample zones in the instruments.
    for (const auto& [preset, noteSet] : presetNotes)
        if (!forReachedZones(phdr, 24, pbag, pgen, preset, GenInstrument, instruments, noteSet,
                             [&](uint16_t instrument, const NoteSet& reaching) {
                                 instrumentNotes[instrument].insert(reaching.begin(), reaching.end());
                             }))
            return false;
    std::set<uint32_t> keptSamples;
    for (const auto& [instrument, noteSet] : instrumentNotes)
        if (!forReachedZones(inst, 20, ibag, igen, instrument, GenSampleId, samples, noteSet,
                             [&](uint16_t sample, const NoteSet&) { keptSamples.insert(sample); }))
            return false;

    // The sample data: each kept sample's points up to its end or loop end,
    // whichever is later, and the 46 zero points the format wants after it.
    constexpr uint64_t PaddingPoints = 46;
    // Points are 16-bit, two bytes each.
    const uint64_t points = sampleDataSize / 2;
    std::map<uint32_t, uint32_t> newSample;
    std::vector<std::array<uint8_t, 46>> sampleHeaders;
    std::vector<std::pair<uint64_t, uint64_t>> sampleData; // original point, count
    uint64_t nextPoint = 0;
    // keptSamples is ordered, so new sample numbers follow the old order and the kept points are
    // packed end to end.
    for (uint32_t sample : keptSamples) {
        const uint8_t* record = shdr.at(sample);
        const uint64_t start = get32(record + 20), end = get32(record + 24);
        const uint64_t loopStart = get32(record + 28), loopEnd = get32(record + 32);
        const uint16_t type = get16(record + 44);
        if ((type & 0x8000) || (type & 0x10)) // ROM or compressed
            return false;
        // Start, end and both loop points must lie within smpl's points, loops not before start,
        // and a sample needs at least 4 points.
        if (end > points || start + 4 > end || loopStart < start || loopStart > points || loopEnd < start ||
            loopEnd > points)
            return false;
        // For start 1000, end 1500, loopEnd 1600, 600 points are copied; the new header gets start
        // nextPoint, end nextPoint + 500, and loop points shifted by the same amount.
        const uint64_t count = std::max(end, loopEnd) - start;
        // Point positions in a sample header are 32-bit.
        if (nextPoint + count + PaddingPoints > 0xFFFFFFFFu)
            return false;
        std::array<uint8_t, 46> copy;
        std::memcpy(copy.data(), record, 46);
        put32(&copy[20], static_cast<uint32_t>(nextPoint));
        put32(&copy[24], static_cast<uint32_t>(nextPoint + (end - start)));
        put32(&copy[28], static_cast<uint32_t>(nextPoint + (loopStart - start)));
        put32(&copy[32], static_cast<uint32_t>(nextPoint + (loopEnd - start)));
        newSample[sample] = static_cast<uint32_t>(sampleHeaders.size());
        sampleHeaders.push_back(copy);
        sampleData.push_back({start, count});
        // The first sample above, with nextPoint 0, moves the next one to 600 + 46 = 646.
        nextPoint += count + PaddingPoints;
    }
    for (auto& copy : sampleHeaders) {
        // A stereo partner left out is no partner.
        const auto partner = newSample.find(get16(&copy[42]));
        put16(&copy[42], partner != newSample.end() ? partner->second : 0);
    }

    // The structure: the kept presets' zones, then the kept instruments'.
    ZoneWriter presetZones, instrumentZones;
    std::vector<uint8_t> presetHeaders, instrumentHeaders;
    std::map<uint32_t, uint32_t> newInstrument;
    // Numbered in key order, the same order the instrument headers are written below, so number n
    // names the n-th written instrument.
    for (const auto& entry : instrumentNotes)
        newInstrument.insert({entry.first, static_cast<uint32_t>(newInstrument.size())});
    // Copies one header's zones into `writer`: the global first zone as is, and a target zone only
    // when `keep` returns its new target.
    auto writeZones = [](ZoneWriter& writer, const Records& bag, const Records& mods, const Records& gens,
                         uint32_t firstBag, uint32_t endBag, uint16_t targetGenerator, auto keep) {
        for (uint32_t z = firstBag; z < endBag; ++z) {
            const Zone zone = readZone(gens, get16(bag.at(z)), get16(bag.at(z + 1)), targetGenerator);
            if (!zone.hasTarget) {
                // Only the first zone can be the global one; the synthesizer drops any other.
                if (z == firstBag)
                    writer.add(bag, mods, gens, z, zone, 0);
                continue;
            }
            // `keep` tests the same notes as forReachedZones did, so each target it renumbers was
            // recorded there and the .at() lookup finds it.
            if (const auto target = keep(zone))
                writer.add(bag, mods, gens, z, zone, static_cast<uint16_t>(*target));
        }
    };
    for (const auto& [preset, noteSet] : presetNotes) {
        std::array<uint8_t, 38> presetHeader;
        std::memcpy(presetHeader.data(), phdr.at(preset), 38);
        // A header's bag index is the count of bags written so far: the first preset gets 0, and
        // if it kept 3 zones the next gets 3.
        put16(&presetHeader[24], presetZones.bagCount);
        presetHeaders.insert(presetHeaders.end(), presetHeader.begin(), presetHeader.end());
        writeZones(presetZones, pbag, pmod, pgen, get16(phdr.at(preset) + 24), get16(phdr.at(preset + 1) + 24),
                   GenInstrument, [&, &notes = noteSet](const Zone& zone) -> std::optional<uint32_t> {
                       for (auto [key, velocity] : notes)
                           if (zone.reaches(key, velocity))
                               return newInstrument.at(zone.target);
                       return std::nullopt;
                   });
    }
    for (const auto& [instrument, noteSet] : instrumentNotes) {
        std::array<uint8_t, 22> instrumentHeader;
        std::memcpy(instrumentHeader.data(), inst.at(instrument), 22);
        put16(&instrumentHeader[20], instrumentZones.bagCount);
        instrumentHeaders.insert(instrumentHeaders.end(), instrumentHeader.begin(), instrumentHeader.end());
        writeZones(instrumentZones, ibag, imod, igen, get16(inst.at(instrument) + 20),
                   get16(inst.at(instrument + 1) + 20), GenSampleId,
                   [&, &notes = noteSet](const Zone& zone) -> std::optional<uint32_t> {
                       for (auto [key, velocity] : notes)
                           if (zone.reaches(key, velocity))
                               return newSample.at(zone.target);
                       return std::nullopt;
                   });
    }
    // The terminal header is copied from the original's last record, with its bag index set to the
    // total bags, marking where the last real header's zones end.
    auto terminalHeader = [](std::vector<uint8_t>& headers, const Records& list, uint32_t bagField, uint32_t bags) {
        const size_t end = headers.size();
        headers.insert(headers.end(), list.at(list.count - 1), list.at(list.count - 1) + list.size);
        put16(&headers[end + bagField], bags);
    };
    terminalHeader(presetHeaders, phdr, 24, presetZones.bagCount);
    terminalHeader(instrumentHeaders, inst, 20, instrumentZones.bagCount);
    presetZones.terminate();
    instrumentZones.terminate();
    std::vector<uint8_t> sampleList;
    for (const auto& copy : sampleHeaders)
        sampleList.insert(sampleList.end(), copy.begin(), copy.end());
    // The original terminal sample header is copied unchanged.
    sampleList.insert(sampleList.end(), shdr.at(samples), shdr.at(samples) + 46);

    std::vector<uint8_t> pdta;
    const std::array<const std::vector<uint8_t>*, ListCount> written = {
        &presetHeaders,     &presetZones.bags,     &presetZones.modulators,     &presetZones.generators,
        &instrumentHeaders, &instrumentZones.bags, &instrumentZones.modulators, &instrumentZones.generators,
        &sampleList};
    // Each list is written with its id and byte size in ListIds order, as the format requires.
    for (int list = 0; list < ListCount; ++list) {
        appendId(pdta, ListIds[list], static_cast<uint32_t>(written[list]->size()));
        pdta.insert(pdta.end(), written[list]->begin(), written[list]->end());
    }

    const uint64_t newSampleBytes = 2 * nextPoint;
    // The INFO list is its 8-byte header, the type, the data and a pad byte when odd; sdta adds
    // the 8-byte smpl header, and newSampleBytes is always even so it needs no pad.
    const uint64_t infoList = 12 + info.size() + (info.size() & 1);
    const uint64_t sdtaList = 12 + 8 + newSampleBytes;
    const uint64_t pdtaList = 12 + pdta.size();
    // The RIFF size field, counting "sfbk" and the three lists, is 32-bit.
    if (4 + infoList + sdtaList + pdtaList > 0xFFFFFFFFu)
        return false;
    std::vector<uint8_t> head;
    appendId(head, "RIFF", static_cast<uint32_t>(4 + infoList + sdtaList + pdtaList));
    head.insert(head.end(), {'s', 'f', 'b', 'k'});
    appendId(head, "LIST", static_cast<uint32_t>(infoList - 8));
    head.insert(head.end(), {'I', 'N', 'F', 'O'});
    head.insert(head.end(), info.begin(), info.end());
    if (info.size() & 1)
        head.push_back(0);
    appendId(head, "LIST", static_cast<uint32_t>(sdtaList - 8));
    head.insert(head.end(), {'s', 'd', 't', 'a'});
    appendId(head, "smpl", static_cast<uint32_t>(newSampleBytes));
    // The head, then the sample pieces, then the tail: read() finds bytes by piece offset, so this
    // order is the file's byte order.
    addMemory(head);
    for (auto [start, count] : sampleData) {
        // Point p of the original lies at byte samplesAt + 2p of the file.
        addOriginal(samplesAt + 2 * start, 2 * count);
        addZeros(2 * PaddingPoints);
    }
    std::vector<uint8_t> tail;
    appendId(tail, "LIST", static_cast<uint32_t>(pdtaList - 8));
    tail.insert(tail.end(), {'p', 'd', 't', 'a'});
    tail.insert(tail.end(), pdta.begin(), pdta.end());
    addMemory(tail);

    sampleBytes_ = newSampleBytes;
    return true;
}

// Ranges past size_ fail; comparing count with size_ - offset keeps the sum from wrapping.
// upper_bound finds the first piece starting after offset, so the one before holds it. With pieces
// at 0 (100 bytes), 100 (1200) and 1300 (92), reading 100 bytes at 1250 takes 50 from the second
// piece at 1150 within it, then 50 zeros from the third.
bool SoundFontSubset::read(uint64_t offset, void* buffer, uint64_t count) const
{
    if (!ok_ || offset > size_ || count > size_ - offset)
        return false;
    auto piece = std::upper_bound(pieces_.begin(), pieces_.end(), offset,
                                  [](uint64_t value, const Piece& p) { return value < p.offset; });
    auto* out = static_cast<uint8_t*>(buffer);
    for (--piece; count > 0; ++piece) {
        const uint64_t within = offset - piece->offset;
        const uint64_t take = std::min(count, piece->length - within);
        switch (piece->kind) {
        case Piece::Memory:
            std::memcpy(out, memory_.data() + piece->source + within, take);
            break;
        case Piece::Original:
            // Original pieces seek and read the file for each call, so read() moves the file's
            // position.
            if (fseeko(file_, static_cast<off_t>(piece->source + within), SEEK_SET) != 0 ||
                std::fread(out, 1, take, file_) != take)
                return false;
            break;
        case Piece::Zeros:
            std::memset(out, 0, take);
            break;
        }
        out += take;
        offset += take;
        count -= take;
    }
    return true;
}

} // namespace platform
