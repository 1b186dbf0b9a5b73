// "Puckvale Anthem": 144 beats a minute, 128 bars in D major with a lift to E
// for the last chorus, about three and a half minutes, looping from its last
// bar (a turnaround on A7) straight into its first.
//
// The tune is data: one line of notes per section, in eighths. Everything
// else follows from rules: the chords of each bar give the organ's and the
// brass's voicings (nearest to the previous one), the bass and guitar
// patterns of the section's style, a trumpet line on the chord tone under the
// tune, the glockenspiel an octave above it and a brighter lead doubling it
// in the choruses, and the drums and percussion patterns of the style with
// one of four fills closing every eighth bar.
//
// The tune leads: the chords sit some 5 to 6 dB under it, and no chord tone
// rubs a semitone against it for longer than an eighth. The band plays like
// people: each part a few ticks early or late in its own fixed way, accents
// shaped by the beat and the phrase, the verse held back, swells into each
// chorus and the last chorus loudest.
#include "tools/audiogen/song.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

namespace audiogen {
namespace {

constexpr double pi = 3.14159265358979323846;
constexpr uint32_t quarter = 384;
constexpr uint32_t eighth = quarter / 2;
constexpr uint32_t sixteenth = quarter / 4;
constexpr uint32_t bar = 4 * quarter;

enum class Style { Intro, Verse, Chorus, Breakdown, Bridge, Outro };

struct Section {
    Style style;
    int transpose;      // semitones above D major
    bool full;          // the later, fuller arrangement of its style
    const char* chords; // one per bar, bars split by '|'; two in a bar share it
    const char* tune;   // notes as NAME OCTAVE:EIGHTHS, "r" a rest, bars split by '|'
};

// The tune. Bars of eight eighths.
const Section sections[] = {
    {Style::Intro, 0, false, "D|D|G|A|D|D|G A|A",
     "A4:2 D5:2 F#5:2 A5:2 | D6:8 | B4:2 D5:2 G5:2 B5:2 | C#6:4 E6:4 |"
     "A5:2 F#5:1 A5:1 D6:2 A5:2 | F#5:2 D5:1 F#5:1 A5:2 F#5:2 | G5:2 B5:2 A5:2 C#6:2 | E6:4 r:4"},
    {Style::Verse, 0, false, "D|D|A|A|Bm|Bm|G|A|D|D|A|A|Bm|Bm|G A|D",
     "F#5:3 E5:1 D5:2 A4:2 | A5:3 G5:1 F#5:2 E5:2 | E5:2 C#5:2 E5:2 A5:2 | G5:3 F#5:1 E5:4 |"
     "F#5:2 D5:2 F#5:2 B5:2 | A5:3 G5:1 F#5:2 D5:2 | E5:2 G5:2 B5:2 G5:2 | A5:6 r:2 |"
     "F#5:3 E5:1 D5:2 F#5:2 | B5:3 A5:1 F#5:2 D5:2 | E5:2 C#5:2 E5:2 A5:2 | C#6:3 B5:1 A5:4 |"
     "B5:2 A5:2 F#5:2 D5:2 | D5:2 C#5:2 B4:4 | B4:2 D5:2 C#5:2 E5:2 | D5:6 r:2"},
    {Style::Chorus, 0, false, "D|G|A|D|D|G|A|D|D|G|A|D|Bm|G|A|D",
     "D5:1 D5:1 r:1 D5:1 F#5:2 A5:2 | B5:2 A5:2 G5:2 B5:2 | A5:1 A5:1 r:1 A5:1 C#6:2 E6:2 | D6:6 r:2 |"
     "F#5:1 F#5:1 r:1 F#5:1 A5:2 D6:2 | B5:2 D6:2 B5:2 G5:2 | A5:2 G5:2 F#5:2 E5:2 | D5:6 r:2 |"
     "D5:1 D5:1 r:1 D5:1 F#5:2 A5:2 | B5:2 A5:2 G5:2 B5:2 | A5:1 A5:1 r:1 A5:1 C#6:2 E6:2 | D6:6 r:2 |"
     "F#5:1 F#5:1 r:1 F#5:1 B5:2 D6:2 | D6:2 B5:2 G5:2 B5:2 | C#6:2 B5:2 A5:2 C#6:2 | D6:6 r:2"},
    {Style::Breakdown, 0, false, "D|D|G|G|D|D|A|A|D|C|G|D|D|C|G|A",
     "r:1 A5:1 A5:1 F#5:1 A5:2 F#5:2 | r:8 | r:1 B5:1 B5:1 G5:1 B5:2 G5:2 | r:8 |"
     "r:1 A5:1 A5:1 F#5:1 A5:2 D6:2 | r:8 | r:1 C#6:1 C#6:1 A5:1 C#6:2 E6:2 | E6:2 C#6:2 A5:2 E5:2 |"
     "A5:1 G5:1 F#5:1 E5:1 r:1 F#5:1 D5:2 | G5:1 F#5:1 E5:1 C5:1 r:1 C5:1 E5:2 |"
     "D5:1 G5:1 B5:1 D6:1 r:1 B5:1 G5:2 | A5:2 F#5:2 D5:4 |"
     "A5:1 B5:1 A5:1 F#5:1 r:1 E5:1 D5:2 | G5:1 F#5:1 E5:1 C5:1 r:1 C5:1 E5:2 |"
     "B5:1 D6:1 B5:1 G5:1 D5:2 G5:2 | A5:2 C#6:2 E6:4"},
    {Style::Bridge, 0, false, "Bm|G|D|A|Bm|G|E|A|Bm|G|D|A|Bm|G|E|A7",
     "D6:3 C#6:1 B5:4 | G5:2 F#5:2 E5:2 D5:2 | F#5:2 A5:2 D6:4 | C#6:2 B5:2 A5:4 |"
     "B5:2 A5:2 F#5:2 D5:2 | E5:2 G5:2 B5:4 | E5:2 G#5:2 B5:2 D6:2 | C#6:6 r:2 |"
     "D6:3 C#6:1 B5:2 F#5:2 | G5:2 A5:2 B5:4 | A5:2 F#5:2 D6:4 | E6:2 D6:2 C#6:4 |"
     "D6:2 C#6:2 B5:2 F#5:2 | G5:2 B5:2 D6:4 | E6:2 D6:2 B5:2 G#5:2 | A5:2 C#6:2 E6:2 G6:2"},
    {Style::Verse, 0, true, "D|D|A|A|Bm|Bm|G|A|D|D|A|A|Bm|Bm|G A|D", nullptr}, // the verse again, varied
    {Style::Chorus, 0, true, "D|G|A|D|D|G|A|D|D|G|A|D|Bm|G|A|D", nullptr},
    // A whole tone up; its last bar turns on A7, the IV of E and the V of D, back home.
    {Style::Chorus, 2, true, "D|G|A|D|D|G|A|D|D|G|A|D|Bm|G|A|D G7", nullptr},
    {Style::Outro, 0, false, "G|A|D|Bm|G|A|G A|A7",
     "B5:2 A5:2 G5:2 B5:2 | A5:1 A5:1 r:1 A5:1 C#6:2 E6:2 | D6:6 r:2 | F#5:1 F#5:1 r:1 F#5:1 B5:2 D6:2 |"
     "D6:2 B5:2 G5:2 B5:2 | C#6:2 B5:2 A5:2 E5:2 | D5:2 E5:2 F#5:2 G5:2 | A5:4 r:4"},
};

// ---------------------------------------------------------------- harmony

struct Chord {
    int root = 2;           // pitch class
    std::vector<int> tones; // intervals above the root
};

Chord parseChord(const std::string& name, int transpose)
{
    static const std::map<char, int> letters{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    Chord chord;
    size_t i = 1;
    chord.root = letters.at(name[0]);
    if (i < name.size() && name[i] == '#')
        ++chord.root, ++i;
    chord.root = (chord.root + transpose + 12) % 12;
    const std::string quality = name.substr(i);
    if (quality == "m")
        chord.tones = {0, 3, 7};
    else if (quality == "7")
        chord.tones = {0, 4, 7, 10};
    else if (quality.empty())
        chord.tones = {0, 4, 7};
    else
        throw std::runtime_error("unknown chord " + name);
    return chord;
}

struct TimedChord {
    uint32_t start, length;
    Chord chord;
};

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

std::vector<TimedChord> parseChords(const char* text, uint32_t start, int transpose)
{
    std::vector<TimedChord> chords;
    uint32_t at = start;
    for (const auto& barText : split(text, '|')) {
        std::vector<std::string> names;
        std::stringstream words(barText);
        for (std::string w; words >> w;)
            names.push_back(w);
        const auto share = static_cast<uint32_t>(bar / names.size());
        for (size_t i = 0; i < names.size(); ++i)
            chords.push_back({at + static_cast<uint32_t>(i) * share, share, parseChord(names[i], transpose)});
        at += bar;
    }
    return chords;
}

// The key number of pitch class `pc` in the octave starting at `low`.
int keyAtOrAbove(int pc, int low)
{
    return low + ((pc - low) % 12 + 12) % 12;
}

// The chord's tones placed around `centre`, in the inversion nearest to the previous voicing.
std::vector<int> voice(const Chord& chord, int low, double& previousCentre, bool withSeventh = true)
{
    std::vector<int> tones;
    for (int interval : chord.tones)
        if (withSeventh || interval != 10)
            tones.push_back(interval);
    std::vector<int> best;
    double bestDistance = 1e9;
    for (size_t inversion = 0; inversion < tones.size(); ++inversion) {
        std::vector<int> keys;
        int base = keyAtOrAbove(chord.root + tones[inversion], low);
        for (size_t k = 0; k < tones.size(); ++k) {
            int key = keyAtOrAbove(chord.root + tones[(inversion + k) % tones.size()], base);
            keys.push_back(key);
            base = key + 1;
        }
        double centre = 0;
        for (int key : keys)
            centre += key;
        centre /= static_cast<double>(keys.size());
        if (std::abs(centre - previousCentre) < bestDistance) {
            bestDistance = std::abs(centre - previousCentre);
            best = keys;
        }
    }
    double centre = 0;
    for (int key : best)
        centre += key;
    previousCentre = centre / static_cast<double>(best.size());
    return best;
}

// ---------------------------------------------------------------- the tune

struct TuneNote {
    uint32_t start, length; // ticks
    int key;                // -1 for a rest
};

std::vector<TuneNote> parseTune(const std::string& text, uint32_t start, int transpose)
{
    static const std::map<std::string, int> names{{"C", 0},  {"C#", 1}, {"D", 2},  {"D#", 3}, {"E", 4},   {"F", 5},
                                                  {"F#", 6}, {"G", 7},  {"G#", 8}, {"A", 9},  {"A#", 10}, {"B", 11}};
    std::vector<TuneNote> notes;
    uint32_t at = start;
    for (const auto& barText : split(text, '|')) {
        const uint32_t barStart = at;
        std::stringstream words(barText);
        for (std::string word; words >> word;) {
            const size_t colon = word.find(':');
            const uint32_t length = static_cast<uint32_t>(std::stoi(word.substr(colon + 1))) * eighth;
            const std::string pitch = word.substr(0, colon);
            int key = -1;
            if (pitch != "r") {
                const int octave = pitch.back() - '0';
                key = names.at(pitch.substr(0, pitch.size() - 1)) + 12 * (octave + 1) + transpose;
            }
            notes.push_back({at, length, key});
            at += length;
        }
        if (at - barStart != bar)
            throw std::runtime_error("a bar of the tune does not add up: " + barText);
    }
    return notes;
}

// D major, moved by the section's transposition.
bool inScale(int key, int transpose)
{
    static const bool major[12] = {true, false, true, false, true, true, false, true, false, true, false, true};
    return major[((key - 2 - transpose) % 12 + 12) % 12];
}

// The variation of a repeated verse: a quarter note that leaps a third is
// split into two eighths with the passing tone between.
std::vector<TuneNote> withPassingTones(const std::vector<TuneNote>& tune, int transpose)
{
    std::vector<TuneNote> out;
    for (size_t i = 0; i < tune.size(); ++i) {
        const TuneNote& note = tune[i];
        const bool next = i + 1 < tune.size() && tune[i + 1].key >= 0 && note.key >= 0;
        const int leap = next ? tune[i + 1].key - note.key : 0;
        if (note.length == 2 * eighth && (std::abs(leap) == 3 || std::abs(leap) == 4)) {
            int passing = note.key + (leap > 0 ? 1 : -1);
            if (!inScale(passing, transpose))
                passing += leap > 0 ? 1 : -1;
            out.push_back({note.start, eighth, note.key});
            out.push_back({note.start + eighth, eighth, passing});
        } else {
            out.push_back(note);
        }
    }
    return out;
}

// The highest tone of the chord a minor third to a major sixth under `key`:
// a harmony that is always in the chord and never rubs against the tune.
int chordToneBelow(int key, const Chord& chord)
{
    for (int down = 3; down <= 9; ++down)
        for (int interval : chord.tones)
            if (((key - down - chord.root - interval) % 12 + 12) % 12 == 0)
                return key - down;
    return key - 12;
}

// ---------------------------------------------------------------- the band

enum Part { Lead, Organ, Bass, Guitar, Brass, Trumpet, Strings, Bells, Timpani, Kit, Cymbals, Hits, Layer };
// The hand percussion shares the cymbals' track.
constexpr Part Percussion = Cymbals;

// GM drum keys.
enum Drum {
    KickDrum = 36,
    Snare = 38,
    Clap = 39,
    LowFloorTom = 41,
    ClosedHat = 42,
    LowTom = 45,
    OpenHat = 46,
    MidTom = 47,
    Crash = 49,
    HighTom = 50,
    Ride = 51,
    Tambourine = 54,
};

// Where each part sits against the beat, in ticks (a tick is about a
// millisecond): fixed per part and per place in the bar, as players do.
int feelOffset(Part part, uint32_t start)
{
    const uint32_t eighthInBar = start % bar / eighth;
    switch (part) {
    case Lead:
    case Bells:
    case Layer: {
        const int phrasing[8] = {0, 4, -2, 5, 2, 4, -3, 6};
        return phrasing[eighthInBar];
    }
    case Trumpet:
        return 3;
    case Bass:
        return 4;
    case Guitar:
        return eighthInBar % 2 ? 5 : -2;
    case Organ:
        return 6;
    case Brass:
        return -3;
    case Strings:
        return 10;
    default:
        return 0;
    }
}

int drumOffset(int key, uint32_t start)
{
    const bool offBeat = start % quarter != 0;
    switch (key) {
    case Snare:
    case Clap:
        return 7; // laid back
    case ClosedHat:
    case OpenHat:
    case Tambourine:
        return offBeat ? 9 : -2;
    default:
        return 0;
    }
}

class Arranger {
public:
    explicit Arranger(Song& song) : song_(song) {}

    void note(Part part, uint32_t start, uint32_t length, int key, int velocity, uint32_t gap = 0)
    {
        place(part, start, feelOffset(part, start), length, key, velocity, gap);
    }

    void drum(Part part, uint32_t start, int key, int velocity)
    {
        // The hands vary a little from bar to bar.
        const int touch[5] = {0, -4, 3, -2, 2};
        place(part, start, drumOffset(key, start), sixteenth, key, velocity + touch[start / sixteenth % 5]);
    }

    void chord(Part part, uint32_t start, uint32_t length, const std::vector<int>& keys, int velocity, uint32_t gap)
    {
        for (int key : keys)
            note(part, start, length, key, velocity, gap);
    }

private:
    void place(Part part, uint32_t start, int offset, uint32_t length, int key, int velocity, uint32_t gap = 0)
    {
        // Nothing before the song's first tick; a note that reaches the end
        // of the song is held to it, so the loop has no hole.
        const uint32_t at = offset < 0 ? start - std::min(start, static_cast<uint32_t>(-offset)) : start + offset;
        const uint32_t end = start + length;
        const uint32_t held =
            end >= song_.length ? song_.length - std::min(at, song_.length) : end - std::min(gap, length / 2) - at;
        if (held == 0 || at >= song_.length)
            return;
        song_.tracks[part].notes.push_back({at, held, key, std::clamp(velocity, 1, 127)});
    }

    Song& song_;
};

// Accents of the tune: the bar's first note strongest, off-beat eighths lighter.
int tuneVelocity(uint32_t start, int base)
{
    const uint32_t inBar = start % bar;
    if (inBar == 0)
        return base + 12;
    if (inBar % quarter == 0)
        return base + 4;
    return base - 8;
}

const int hatAccents[8] = {84, 58, 72, 60, 80, 58, 70, 64};

struct SectionPlan {
    const Section& section;
    uint32_t start;
    int bars;
    std::vector<TimedChord> chords;
    std::vector<TuneNote> tune;
};

const TimedChord& chordAt(const SectionPlan& plan, uint32_t tick)
{
    for (const auto& c : plan.chords)
        if (tick >= c.start && tick < c.start + c.length)
            return c;
    return plan.chords.back();
}

// The tune's shape within its four-bar phrase: it grows towards the third
// bar and eases off at the end; higher notes sing out a little more.
int phraseShape(uint32_t start, uint32_t sectionStart, int key)
{
    const double into = static_cast<double>((start - sectionStart) % (4 * bar)) / (4 * bar);
    return static_cast<int>(std::lround(10 * std::sin(pi * std::min(1.0, into * 1.25)) + (key - 74) * 0.5));
}

void arrangeTune(Arranger& band, const SectionPlan& plan)
{
    const Section& s = plan.section;
    for (const auto& n : plan.tune) {
        if (n.key < 0)
            continue;
        const int barIndex = static_cast<int>((n.start - plan.start) / bar);
        const int shape = phraseShape(n.start, plan.start, n.key);
        band.note(Lead, n.start, n.length, n.key, tuneVelocity(n.start, 92) + shape, 24);
        const bool bells = s.style == Style::Chorus && (s.full || barIndex >= 8);
        if (bells)
            band.note(Bells, n.start, n.length, n.key + 12, tuneVelocity(n.start, 66) + shape, 24);
        if (s.style == Style::Chorus)
            band.note(Layer, n.start, n.length, n.key, tuneVelocity(n.start, 84) + shape, 24);
        const bool trumpet = (s.style == Style::Chorus && (s.full || barIndex >= 8)) ||
                             (s.style == Style::Verse && s.full) || (s.style == Style::Bridge && barIndex >= 8);
        if (trumpet && n.length >= eighth)
            band.note(Trumpet, n.start, n.length, chordToneBelow(n.key, chordAt(plan, n.start).chord),
                      tuneVelocity(n.start, 74) + shape / 2, 24);
    }
}

void arrangeHarmony(Arranger& band, const SectionPlan& plan, double& organCentre, double& brassCentre,
                    double& stringCentre)
{
    const Section& s = plan.section;
    for (int b = 0; b < plan.bars; ++b) {
        const uint32_t barStart = plan.start + static_cast<uint32_t>(b) * bar;
        const bool lastBar = b == plan.bars - 1;
        for (uint32_t half = 0; half < 2; ++half) {
            const uint32_t at = barStart + half * 2 * quarter;
            const TimedChord& tc = chordAt(plan, at);
            const bool newChord = tc.start == at;
            const uint32_t held = std::min<uint32_t>(tc.length, barStart + bar - at);
            const Chord& c = tc.chord;
            const int bassRoot = keyAtOrAbove(c.root, 28);
            const int guitarRoot = keyAtOrAbove(c.root, 40);
            const std::vector<int> power{guitarRoot, guitarRoot + 7, guitarRoot + 12};

            // Organ comping.
            switch (s.style) {
            case Style::Intro:
                if (newChord)
                    band.chord(Organ, at, held, voice(c, 55, organCentre), b < 4 ? 70 : 76, 16);
                break;
            case Style::Verse:
            case Style::Outro:
                if (lastBar && s.style == Style::Outro) {
                    if (newChord)
                        band.chord(Organ, at, held, voice(c, 55, organCentre), 80, 16);
                } else {
                    band.chord(Organ, at, 2 * quarter, voice(c, 55, organCentre), 68, 16);
                }
                break;
            case Style::Chorus:
                // The organ's bounce: one, the and of two, three, the and of four.
                for (uint32_t hit : {0u, 3u}) {
                    const std::vector<int> keys = voice(c, 55, organCentre);
                    band.chord(Organ, at + hit * eighth, hit ? eighth : 2 * eighth, keys, hit ? 72 : 84, 40);
                }
                break;
            case Style::Breakdown:
                if (b >= 8)
                    for (uint32_t beat = 0; beat < 2; ++beat)
                        band.chord(Organ, at + beat * quarter, quarter, voice(c, 55, organCentre), 70, 40);
                break;
            case Style::Bridge:
                if (newChord)
                    band.chord(Organ, at, held, voice(c, 55, organCentre), 64, 16);
                break;
            }

            // Bass.
            switch (s.style) {
            case Style::Intro:
                if (b < 4) {
                    if (newChord)
                        band.note(Bass, at, held, bassRoot, 90, 30);
                } else {
                    for (uint32_t e = 0; e < 4; ++e)
                        band.note(Bass, at + e * eighth, eighth, bassRoot, e % 2 ? 82 : 98, 30);
                }
                break;
            case Style::Verse: {
                // Root and a pushed root; then the fifth and the octave when the chord holds the bar.
                const bool splitBar = chordAt(plan, barStart + 2 * quarter).start == barStart + 2 * quarter;
                if (half == 0 || splitBar) {
                    band.note(Bass, at, 3 * eighth, bassRoot, 98, 30);
                    band.note(Bass, at + 3 * eighth, eighth, bassRoot, 80, 30);
                } else {
                    band.note(Bass, at, 2 * eighth, bassRoot + 7, 90, 30);
                    band.note(Bass, at + 2 * eighth, 2 * eighth, bassRoot + 12, 86, 30);
                }
                break;
            }
            case Style::Chorus:
            case Style::Outro:
                if (lastBar && s.style == Style::Outro) {
                    if (newChord)
                        band.note(Bass, at, held, bassRoot, 100, 30);
                    break;
                }
                for (uint32_t e = 0; e < 4; ++e) {
                    const bool jump = b % 2 == 1 && half == 1 && e >= 2;
                    band.note(Bass, at + e * eighth, eighth, bassRoot + (jump ? 12 : 0), e % 2 ? 84 : 100, 30);
                }
                break;
            case Style::Breakdown:
                if (b < 8) {
                    if (half == 0) {
                        band.note(Bass, at, 4 * eighth, bassRoot, 100, 30);
                    } else {
                        band.note(Bass, at + 3 * eighth, eighth, bassRoot, 84, 30);
                    }
                } else {
                    for (uint32_t e = 0; e < 4; ++e)
                        band.note(Bass, at + e * eighth, eighth, bassRoot, e % 2 ? 84 : 100, 30);
                }
                break;
            case Style::Bridge:
                band.note(Bass, at, quarter, bassRoot, 96, 30);
                band.note(Bass, at + quarter, quarter, half ? bassRoot + 12 : bassRoot + 7, 86, 30);
                break;
            }

            // Guitar: power chords, held or chugged.
            const bool chug = s.style == Style::Chorus || (s.style == Style::Intro && b >= 4) ||
                              (s.style == Style::Breakdown && b >= 8) ||
                              (s.style == Style::Verse && s.full && b >= 8) || (s.style == Style::Outro && !lastBar);
            const bool hold = s.style == Style::Bridge || (s.style == Style::Verse && b >= 8 && !s.full) ||
                              (s.style == Style::Intro && b < 4) || (s.style == Style::Outro && lastBar);
            if (chug) {
                for (uint32_t e = 0; e < 4; ++e)
                    band.chord(Guitar, at + e * eighth, eighth, power, e == 0 ? 96 : 72, 72);
            } else if (hold && newChord) {
                band.chord(Guitar, at, held, power, 80, 16);
            }

            // Brass: held in the intro and at the last bar, stabs in the choruses.
            const bool stabs = s.style == Style::Chorus || (s.style == Style::Verse && s.full && b % 4 == 0) ||
                               (s.style == Style::Breakdown && b >= 8) || (s.style == Style::Outro && !lastBar);
            if (((s.style == Style::Intro && b < 4) || (s.style == Style::Outro && lastBar) ||
                 (s.style == Style::Bridge && b >= 14)) &&
                newChord) {
                band.chord(Brass, at, held, voice(c, 62, brassCentre), 84, 16);
            } else if (stabs && half == 0) {
                const std::vector<int> keys = voice(c, 62, brassCentre);
                band.chord(Brass, at, eighth, keys, 96, 24);
                band.chord(Brass, at + 3 * eighth, eighth, keys, 88, 24);
            }

            // Strings: a pad under the bridge, the later choruses and the ends.
            const bool pad = s.style == Style::Bridge || s.style == Style::Intro || s.style == Style::Outro ||
                             (s.style == Style::Chorus && s.full) || (s.style == Style::Verse && s.full);
            if (pad && newChord)
                band.chord(Strings, at, held, voice(c, 62, stringCentre, false), 58, 8);

            // Timpani on the section's downbeats, a roll into the band's entry and into the loop.
            if (half == 0 && (b % 4 == 0) && s.style != Style::Breakdown)
                band.note(Timpani, at, quarter, keyAtOrAbove(c.root, 38), 100, 0);
        }
    }
}

void roll(Arranger& band, Part part, uint32_t from, uint32_t to, int key, int low, int high)
{
    const uint32_t count = (to - from) / sixteenth;
    for (uint32_t i = 0; i < count; ++i)
        band.drum(part, from + i * sixteenth, key, low + static_cast<int>((high - low) * i / std::max(1u, count - 1)));
}

// The fills over the second half of a bar, taken in turn: toms down the kit,
// a snare crescendo, snare and toms answering, and a stop with a rising run.
void fill(Arranger& band, uint32_t barStart, int which)
{
    const uint32_t at = barStart + 2 * quarter;
    switch (which % 4) {
    case 0: {
        const int toms[8] = {HighTom, HighTom, MidTom, MidTom, LowTom, LowTom, LowFloorTom, LowFloorTom};
        for (uint32_t i = 0; i < 8; ++i)
            band.drum(Percussion, at + i * sixteenth, toms[i], 88 + static_cast<int>(i) * 4);
        break;
    }
    case 1:
        for (uint32_t i = 0; i < 8; ++i)
            band.drum(Kit, at + i * sixteenth, Snare, 64 + static_cast<int>(i) * 8);
        band.drum(Kit, at, KickDrum, 104);
        band.drum(Kit, at + quarter, KickDrum, 108);
        break;
    case 2: {
        const int answer[8] = {Snare, HighTom, HighTom, Snare, MidTom, MidTom, Snare, LowFloorTom};
        for (uint32_t i = 0; i < 8; ++i)
            band.drum(answer[i] == Snare ? Kit : Percussion, at + i * sixteenth, answer[i],
                      answer[i] == Snare ? 100 : 92 + static_cast<int>(i) * 2);
        break;
    }
    default: {
        band.drum(Kit, at, Snare, 112);
        band.drum(Kit, at, KickDrum, 112);
        band.drum(Cymbals, at, Crash, 100);
        const int run[4] = {LowFloorTom, LowTom, MidTom, HighTom};
        for (uint32_t i = 0; i < 4; ++i)
            band.drum(Percussion, at + quarter + i * sixteenth, run[i], 90 + static_cast<int>(i) * 8);
        break;
    }
    }
}

void arrangeDrums(Arranger& band, const SectionPlan& plan, int& fills)
{
    const Section& s = plan.section;
    for (int b = 0; b < plan.bars; ++b) {
        const uint32_t at = plan.start + static_cast<uint32_t>(b) * bar;
        const bool fillBar = (b % 8 == 7) && !(s.style == Style::Breakdown && b == 7) &&
                             !(s.style == Style::Intro && b == 3) && !(s.style == Style::Bridge && b == 15);
        const uint32_t groove = fillBar ? 4 : 8; // eighths of the bar the groove plays
        auto eighthAt = [&](uint32_t e) { return at + e * eighth; };

        // Crash on every phrase start.
        if (b % 4 == 0 && !(s.style == Style::Breakdown && b % 8 == 4))
            band.drum(Cymbals, at, Crash, b == 0 ? 110 : 96);

        switch (s.style) {
        case Style::Intro:
            if (b < 3) {
                for (uint32_t e : {0u, 4u})
                    band.drum(Kit, eighthAt(e), KickDrum, 104);
                band.drum(Percussion, eighthAt(6), LowFloorTom, 90);
            } else if (b == 3) {
                roll(band, Kit, at, at + bar, Snare, 50, 120);
                roll(band, Timpani, at + 2 * quarter, at + bar, keyAtOrAbove(9, 33), 60, 110);
            }
            if (b >= 4) {
                for (uint32_t e = 0; e < groove; ++e) {
                    if (e == 0 || e == 4 || e == 5)
                        band.drum(Kit, eighthAt(e), KickDrum, e == 0 ? 110 : 96);
                    if (e == 2 || e == 6)
                        band.drum(Kit, eighthAt(e), Snare, 104);
                    band.drum(Cymbals, eighthAt(e), ClosedHat, hatAccents[e]);
                }
            }
            break;
        case Style::Verse:
            for (uint32_t e = 0; e < groove; ++e) {
                if (e == 0 || e == 4 || e == 5)
                    band.drum(Kit, eighthAt(e), KickDrum, e == 0 ? 110 : 94);
                if (e == 2 || e == 6)
                    band.drum(Kit, eighthAt(e), Snare, 102);
                band.drum(Cymbals, eighthAt(e), ClosedHat, hatAccents[e]);
                if (s.full && (e == 2 || e == 6))
                    band.drum(Percussion, eighthAt(e), Tambourine, 76);
            }
            break;
        case Style::Chorus:
            for (uint32_t e = 0; e < groove; ++e) {
                if (e % 2 == 0)
                    band.drum(Kit, eighthAt(e), KickDrum, e == 0 ? 112 : 100);
                if (e == 2 || e == 6) {
                    band.drum(Kit, eighthAt(e), Snare, 106);
                    band.drum(Percussion, eighthAt(e), Clap, 92);
                }
                band.drum(Cymbals, eighthAt(e), e % 2 ? OpenHat : ClosedHat, e % 2 ? 70 : hatAccents[e]);
                if (s.full)
                    band.drum(Percussion, eighthAt(e) + sixteenth, Tambourine, 58);
            }
            if (b % 4 == 3 && !fillBar)
                band.drum(Kit, eighthAt(7), Snare, 90);
            break;
        case Style::Breakdown:
            if (b < 8) {
                // The crowd's answer: the organ calls in the odd bars, the hands clap it back.
                band.drum(Kit, eighthAt(0), KickDrum, 112);
                band.drum(Kit, eighthAt(4), KickDrum, 104);
                if (b % 2 == 1) {
                    for (uint32_t e : {0u, 2u, 4u, 5u, 6u})
                        band.drum(Percussion, eighthAt(e), Clap, e == 0 ? 112 : 100);
                } else {
                    for (uint32_t e : {2u, 6u})
                        band.drum(Percussion, eighthAt(e), Clap, 96);
                }
                if (b == 7)
                    roll(band, Kit, at + 2 * quarter, at + bar, Snare, 60, 120);
            } else {
                for (uint32_t e = 0; e < groove; ++e) {
                    if (e == 0 || e == 3 || e == 4)
                        band.drum(Kit, eighthAt(e), KickDrum, e == 0 ? 112 : 98);
                    if (e == 2 || e == 6)
                        band.drum(Kit, eighthAt(e), Snare, 106);
                    band.drum(Cymbals, eighthAt(e), ClosedHat, hatAccents[e] + 6);
                }
            }
            break;
        case Style::Bridge:
            // Half time: the snare on three.
            if (b < 14) {
                for (uint32_t e = 0; e < groove; ++e) {
                    if (e == 0 || e == 5)
                        band.drum(Kit, eighthAt(e), KickDrum, e == 0 ? 108 : 92);
                    if (e == 4)
                        band.drum(Kit, eighthAt(e), Snare, 104);
                    if (e % 2 == 0)
                        band.drum(Cymbals, eighthAt(e), Ride, 80);
                }
            } else if (b == 14) {
                for (uint32_t e = 0; e < 8; ++e)
                    band.drum(Kit, eighthAt(e), Snare, 70 + 4 * static_cast<int>(e));
                for (uint32_t e : {0u, 4u})
                    band.drum(Kit, eighthAt(e), KickDrum, 104);
            } else {
                roll(band, Kit, at, at + bar, Snare, 90, 124);
                roll(band, Timpani, at + 2 * quarter, at + bar, keyAtOrAbove(9, 33), 70, 115);
            }
            break;
        case Style::Outro:
            for (uint32_t e = 0; e < groove; ++e) {
                if (e % 2 == 0)
                    band.drum(Kit, eighthAt(e), KickDrum, e == 0 ? 112 : 100);
                if (e == 2 || e == 6) {
                    band.drum(Kit, eighthAt(e), Snare, 106);
                    band.drum(Percussion, eighthAt(e), Clap, 90);
                }
                band.drum(Cymbals, eighthAt(e), e % 2 ? OpenHat : ClosedHat, e % 2 ? 70 : hatAccents[e]);
            }
            if (b == plan.bars - 1)
                roll(band, Timpani, at + 2 * quarter, at + bar, keyAtOrAbove(9, 33), 70, 112);
            break;
        }
        if (fillBar)
            fill(band, at, fills++);
    }
    // An orchestra hit on each section's downbeat, and on the chorus's restarts.
    band.note(Hits, plan.start, quarter, keyAtOrAbove(chordAt(plan, plan.start).chord.root, 62), 92);
    if (s.style == Style::Chorus || s.style == Style::Intro || s.style == Style::Breakdown)
        band.note(Hits, plan.start + 8 * bar, quarter, keyAtOrAbove(chordAt(plan, plan.start + 8 * bar).chord.root, 62),
                  88);
}

// A chord tone a semitone from the tune or its harmony, sounding together
// for longer than an eighth, is cut off where the tune's note comes in, or
// left out when it would be shorter than a sixteenth.
void clearClashes(Song& song)
{
    std::vector<Note> melody;
    for (Part part : {Lead, Trumpet, Bells, Layer})
        melody.insert(melody.end(), song.tracks[part].notes.begin(), song.tracks[part].notes.end());
    std::sort(melody.begin(), melody.end(), [](const Note& a, const Note& b) { return a.start < b.start; });
    uint32_t longest = 0;
    for (const Note& t : melody)
        longest = std::max(longest, t.length);

    for (Part part : {Organ, Bass, Guitar, Brass, Strings}) {
        std::vector<Note> kept;
        for (Note n : song.tracks[part].notes) {
            bool keep = true;
            const uint32_t from = n.start > longest ? n.start - longest : 0;
            auto t = std::lower_bound(melody.begin(), melody.end(), from,
                                      [](const Note& m, uint32_t tick) { return m.start < tick; });
            for (; keep && t != melody.end() && t->start < n.start + n.length; ++t) {
                const int apart = ((t->key - n.key) % 12 + 12) % 12;
                const uint32_t together =
                    std::min(n.start + n.length, t->start + t->length) - std::max(n.start, t->start);
                if ((apart != 1 && apart != 11) || t->start + t->length <= n.start || together <= eighth)
                    continue;
                if (t->start >= n.start + sixteenth)
                    n.length = t->start - n.start;
                else
                    keep = false;
            }
            if (keep)
                kept.push_back(n);
        }
        song.tracks[part].notes.swap(kept);
    }
}

// Expression of every channel, for the dynamics of the sections.
void expression(Song& song, uint32_t tick, int value)
{
    for (auto& track : song.tracks)
        if (track.setsChannel)
            track.controls.push_back({tick, 11, value});
}

int sectionLevel(const Section& s)
{
    switch (s.style) {
    case Style::Intro:
        return 108;
    case Style::Verse:
        return s.full ? 88 : 82;
    case Style::Chorus:
        return s.transpose ? 127 : (s.full ? 118 : 110);
    case Style::Breakdown:
        return 92;
    case Style::Bridge:
        return 96;
    case Style::Outro:
        return 114;
    }
    return 100;
}

} // namespace

Song composeAnthem()
{
    Song song;
    song.title = "Puckvale Anthem";
    int totalBars = 0;
    for (const auto& s : sections)
        totalBars += static_cast<int>(split(s.chords, '|').size());
    song.length = static_cast<uint32_t>(totalBars) * bar;

    //                  name            ch  program volume pan reverb
    // The tune's organ up front; the chords of the organ, brass, trumpet and
    // guitar 5 to 6 dB under where they were (volume acts as 40 log10).
    song.tracks = {
        {"Organ", 0, 16, 110, 64, 50, true, {}, {}},
        {"Organ Chords", 1, 18, 54, 44, 40, true, {}, {}},
        {"Bass", 2, 34, 104, 64, 10, true, {}, {}},
        {"Guitar", 3, 29, 48, 92, 30, true, {}, {}},
        {"Brass", 4, 61, 61, 78, 45, true, {}, {}},
        {"Trumpet", 5, 56, 55, 52, 45, true, {}, {}},
        {"Strings", 6, 48, 60, 32, 60, true, {}, {}},
        {"Glockenspiel", 7, 9, 64, 86, 60, true, {}, {}},
        {"Timpani", 8, 47, 92, 64, 50, true, {}, {}},
        {"Kick and Snare", 9, 0, 110, 64, 25, true, {}, {}},
        {"Cymbals and Percussion", 9, 0, 110, 64, 25, false, {}, {}},
        {"Orchestra Hits", 10, 55, 72, 64, 50, true, {}, {}},
        {"Lead Layer", 11, 80, 58, 70, 40, true, {}, {}},
    };

    Arranger band(song);
    double organCentre = 64, brassCentre = 70, stringCentre = 70;
    uint32_t at = 0;
    std::vector<TuneNote> lastVerse, lastChorus;
    int fills = 0;
    for (size_t index = 0; index < std::size(sections); ++index) {
        const Section& s = sections[index];
        SectionPlan plan{
            s, at, static_cast<int>(split(s.chords, '|').size()), parseChords(s.chords, at, s.transpose), {}};
        if (s.tune) {
            plan.tune = parseTune(s.tune, at, s.transpose);
        } else {
            // A section without a tune of its own plays its style's earlier tune, shifted here.
            const auto& earlier = s.style == Style::Verse ? lastVerse : lastChorus;
            const uint32_t earlierStart = earlier.front().start - earlier.front().start % bar;
            for (const auto& n : earlier)
                plan.tune.push_back({n.start - earlierStart + at, n.length, n.key < 0 ? -1 : n.key + s.transpose});
            if (s.style == Style::Verse)
                plan.tune = withPassingTones(plan.tune, s.transpose);
        }
        if (s.style == Style::Verse && s.tune)
            lastVerse = plan.tune;
        if (s.style == Style::Chorus && s.tune)
            lastChorus = plan.tune;

        arrangeTune(band, plan);
        arrangeHarmony(band, plan, organCentre, brassCentre, stringCentre);
        arrangeDrums(band, plan, fills);

        // The section's level, and a swell over its last two bars into a chorus.
        const int level = sectionLevel(s);
        expression(song, at, level);
        const uint32_t end = at + static_cast<uint32_t>(plan.bars) * bar;
        if (index + 1 < std::size(sections) && sections[index + 1].style == Style::Chorus) {
            const int target = sectionLevel(sections[index + 1]);
            // The chorus itself arrives at its full level.
            for (uint32_t step = 1; step < 16; ++step)
                expression(song, end - 2 * bar + step * eighth, level + (target - level) * static_cast<int>(step) / 16);
        }
        at = end;
    }
    clearClashes(song);
    return song;
}

} // namespace audiogen
