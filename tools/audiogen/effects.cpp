#include "tools/audiogen/effects.h"

#include "tools/audiogen/dsp.h"
#include "tools/audiogen/riff_wave.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace audiogen {

using namespace resources;

namespace {

using Signal = std::vector<double>;

Signal silence(double rate, double seconds)
{
    return Signal(static_cast<size_t>(rate * seconds + 0.5), 0.0);
}

double timeOf(size_t i, double rate)
{
    return static_cast<double>(i) / rate;
}

// A state-variable filter (trapezoidal, stable at any centre below the
// Nyquist frequency) whose centre may move from sample to sample.
class SweptBandPass {
public:
    explicit SweptBandPass(double damping) : damping_(damping) {}
    double step(double x, double frequency, double rate)
    {
        const double g = std::tan(pi * frequency / rate);
        const double a1 = 1 / (1 + g * (g + damping_)), a2 = g * a1, a3 = g * a2;
        const double v3 = x - state2_;
        const double v1 = a1 * state1_ + a2 * v3;
        const double v2 = state2_ + a2 * state1_ + a3 * v3;
        state1_ = 2 * v1 - state1_;
        state2_ = 2 * v2 - state2_;
        return v1 * damping_; // unity at the centre
    }

private:
    double damping_;
    double state1_ = 0, state2_ = 0;
};

// Vowels by their first three formants (Hz).
struct Vowel {
    double f1, f2, f3;
};
constexpr std::array<Vowel, 7> vowels{{{730, 1090, 2440},   // ah
                                       {270, 2290, 3010},   // ee
                                       {530, 1840, 2480},   // eh
                                       {570, 840, 2410},    // aw
                                       {440, 1020, 2240},   // uh
                                       {300, 870, 2240},    // oo
                                       {660, 1720, 2410}}}; // a

// One talking voice: a glottal buzz through the formants of a vowel that
// changes each syllable, with smooth glides between vowels.
class Voice {
public:
    Voice(double rate, uint32_t seed, double lowPitch, double highPitch, double shortest, double longest,
          bool openVowels)
        : rate_(rate), noise_(seed), lowPitch_(lowPitch), highPitch_(highPitch), shortest_(shortest), longest_(longest),
          openVowels_(openVowels)
    {
        for (size_t v = 0; v < vowels.size(); ++v) {
            const double nyquist = rate / 2 * 0.9;
            formants_[v][0] = Biquad::bandPass(rate, vowels[v].f1, 6);
            formants_[v][1] = Biquad::bandPass(rate, std::min(vowels[v].f2, nyquist), 8);
            formants_[v][2] = Biquad::bandPass(rate, std::min(vowels[v].f3, nyquist), 10);
        }
        pitch_ = noise_.between(lowPitch_, highPitch_);
        phase_ = noise_.between(0, 1);
        nextSyllable();
        syllableAt_ = -noise_.between(0, longest_); // voices start out of step
    }

    double step(double t)
    {
        while (t - syllableAt_ >= syllableLength_)
            nextSyllable(t);
        const double into = (t - syllableAt_) / syllableLength_;
        const double glide = std::min(1.0, (t - syllableAt_) / 0.04);
        const double vibrato = 1 + 0.02 * std::sin(2 * pi * 5 * t + phase_ * 6);
        const double f0 = (pitch_ * (1 - 0.06 * into)) * vibrato;
        phase_ += f0 / rate_;
        phase_ -= std::floor(phase_);
        const double buzz = 2 * phase_ - 1 + 0.15 * noise_.next();

        double out = 0;
        for (size_t v = 0; v < vowels.size(); ++v) {
            double shaped =
                formants_[v][0].step(buzz) + 0.6 * formants_[v][1].step(buzz) + 0.25 * formants_[v][2].step(buzz);
            double weight = v == vowel_ ? glide : (v == previousVowel_ ? 1 - glide : 0);
            out += shaped * weight;
        }
        const double envelope = std::pow(std::sin(pi * into), 0.7) * loudness_;
        return out * envelope;
    }

private:
    void nextSyllable(double t = 0)
    {
        syllableAt_ = t;
        syllableLength_ = noise_.between(shortest_, longest_);
        previousVowel_ = vowel_;
        vowel_ = openVowels_ ? std::array<size_t, 3>{0, 2, 6}[noise_.nextInt() % 3] : noise_.nextInt() % vowels.size();
        loudness_ = noise_.nextInt() % 5 == 0 ? 0.0 : noise_.between(0.35, 1.0);
        pitch_ = std::clamp(pitch_ * noise_.between(0.92, 1.08), lowPitch_, highPitch_);
    }

    double rate_;
    Noise noise_;
    double lowPitch_, highPitch_, shortest_, longest_;
    bool openVowels_;
    std::array<std::array<Biquad, 3>, vowels.size()> formants_{};
    double pitch_ = 150, phase_ = 0;
    double syllableAt_ = 0, syllableLength_ = 0.2, loudness_ = 1;
    size_t vowel_ = 0, previousVowel_ = 0;
};

// Many voices at once, none of them intelligible: a crowd.
Signal babble(double rate, size_t length, int voices, uint32_t seed, double lowPitch, double highPitch, bool openVowels)
{
    Signal out(length, 0.0);
    for (int v = 0; v < voices; ++v) {
        Voice voice(rate, seed + 7919u * static_cast<uint32_t>(v), lowPitch, highPitch, 0.11, 0.30, openVowels);
        for (size_t i = 0; i < length; ++i)
            out[i] += voice.step(timeOf(i, rate)) / std::sqrt(static_cast<double>(voices));
    }
    return out;
}

// A bed of broadband noise shaped like the hall's murmur.
Signal murmurBed(double rate, size_t length, uint32_t seed, double low, double high)
{
    Noise noise(seed);
    Biquad lower = Biquad::bandPass(rate, low, 0.7), upper = Biquad::bandPass(rate, high, 0.9);
    Signal out(length);
    for (double& x : out) {
        double white = noise.next();
        x = lower.step(white) + 0.5 * upper.step(white);
    }
    return out;
}

// The crowd of a running match: voices, the murmur of the hall and the
// rumble of its floor, swelling and settling slowly. It loops: the tail is
// cross-faded into the head and the swells repeat with the loop, so the last
// sample leads into the first without a click.
Signal crowd(double rate)
{
    const size_t length = 36001, fade = 4000, total = length + fade;
    Signal voices = babble(rate, total, 18, CrowdAmbience, 100, 240, false);
    Signal bed = murmurBed(rate, total, 3620, 450, 1100);
    Noise noise(3621);
    Biquad rumbleLow = Biquad::lowPass(rate, 120, 0.7), rumbleLower = Biquad::lowPass(rate, 120, 0.7);
    Biquad floor = Biquad::highPass(rate, 40, 0.7), clean = Biquad::highPass(rate, 50, 0.7);
    Signal raw(total);
    for (size_t i = 0; i < total; ++i) {
        const double rumble = floor.step(rumbleLower.step(rumbleLow.step(noise.next())));
        raw[i] = clean.step(voices[i] + 0.35 * bed[i]) + 1.5 * rumble;
    }

    Signal out(raw.begin(), raw.begin() + static_cast<long>(length));
    for (size_t i = 0; i < fade; ++i) {
        const double w = static_cast<double>(i) / fade * pi / 2;
        out[i] = raw[i] * std::sin(w) + raw[length + i] * std::cos(w);
    }
    const double loop = static_cast<double>(length) / rate;
    for (size_t i = 0; i < length; ++i) {
        const double turn = 2 * pi * timeOf(i, rate) / loop;
        out[i] *= 1 + 0.32 * std::sin(turn + 0.4) + 0.16 * std::sin(3 * turn + 1.3);
    }
    // Turned to begin where the sound passes through rest between two samples:
    // the wrap is then no step at all, at whatever level the loop is scaled to
    // and rounded, and the first turn starts without a click.
    size_t cut = 1;
    for (size_t i = 2; i < length; ++i)
        if (std::abs(out[i - 1]) + std::abs(out[i]) < std::abs(out[cut - 1]) + std::abs(out[cut]))
            cut = i;
    std::rotate(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(cut), out.end());
    return out;
}

// Hands clapping in the stands: bursts of bright noise, each clapper at a
// steady pace of their own.
Signal claps(double rate, size_t length, int clappers, uint32_t seed)
{
    Signal out(length, 0.0);
    Noise noise(seed);
    for (int c = 0; c < clappers; ++c) {
        Biquad palm = Biquad::bandPass(rate, noise.between(900, 1800), 1.2);
        const double pace = noise.between(0.22, 0.3);
        double next = noise.between(0, pace);
        double clapAt = -1;
        const double loudness = noise.between(0.5, 1.0);
        for (size_t i = 0; i < length; ++i) {
            const double t = timeOf(i, rate);
            if (t >= next) {
                clapAt = next;
                next += pace * noise.between(0.95, 1.05);
            }
            out[i] += loudness * palm.step(noise.next()) * strike(t - clapAt, 0.0008, 0.012) * (clapAt >= 0);
        }
    }
    return out;
}

// A goal: the arena's horn (a low D major chord blown hard) for a second,
// the crowd bursting out at once and cheering and clapping on after it.
Signal goal(double rate)
{
    Signal out(11999, 0.0); // just under two seconds, an odd count
    const double chord[] = {146.83, 185.00, 220.00};
    double phases[3] = {0, 0.3, 0.6};
    Biquad body = Biquad::bandPass(rate, 650, 0.8);
    Biquad soften = Biquad::lowPass(rate, 2300, 0.7);
    Signal cheer = babble(rate, out.size(), 16, GoalHorn, 190, 360, true);
    Signal roar = murmurBed(rate, out.size(), 3630, 900, 1800);
    Signal hands = claps(rate, out.size(), 14, 3631);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i, rate);
        const double bend = 1 - 0.06 * decay(t, 0.05);
        double horn = 0;
        for (int k = 0; k < 3; ++k) {
            phases[k] += chord[k] * bend / rate;
            horn += bandLimitedSaw(phases[k], chord[k] * bend, rate);
        }
        horn = soften.step(horn + 1.5 * body.step(horn)) * gate(t, 0.0, 1.0, 0.04);
        // The crowd is up within a tenth of a second and louder still once the horn stops.
        const double burst = t < 0.02 ? 0.0 : (t < 0.12 ? 0.5 - 0.5 * std::cos(pi * (t - 0.02) / 0.1) : 1.0);
        const double carryOn = 0.6 + 0.4 * std::clamp((t - 0.9) / 0.2, 0.0, 1.0);
        const double settle = t > 1.7 ? 1 - 0.7 * (t - 1.7) / 0.3 : 1.0;
        const double clapping = std::clamp((t - 0.35) / 0.3, 0.0, 1.0);
        out[i] = 0.45 * horn + burst * carryOn * settle * (cheer[i] + 0.5 * roar[i] + 0.9 * clapping * hands[i]);
    }
    return out;
}

// A body against the boards: the slap of the boards, the body's dull weight
// under it and a short rattle of the glass above.
Signal boardsBump(double rate)
{
    Signal out = silence(rate, 0.4);
    Noise noise(PlayerHitsBoards);
    Biquad slapLow = Biquad::highPass(rate, 200, 0.7), slapHigh = Biquad::lowPass(rate, 800, 0.7);
    Biquad slapBody = Biquad::bandPass(rate, 420, 0.8);
    Biquad glass[3] = {Biquad::bandPass(rate, 1900, 10), Biquad::bandPass(rate, 2650, 14),
                       Biquad::bandPass(rate, 3350, 16)};
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i, rate);
        const double white = noise.next();
        phase += (90 + 60 * decay(t, 0.03)) / rate;
        const double body = std::sin(2 * pi * phase) * strike(t, 0.002, 0.07);
        const double slap = (slapHigh.step(slapLow.step(white)) + 0.8 * slapBody.step(white)) * strike(t, 0.001, 0.035);
        const double shimmer = glass[0].step(white) + 0.8 * glass[1].step(white) + 0.6 * glass[2].step(white);
        const double rattle = shimmer * decay(t - 0.008, 0.06) * (0.55 + 0.45 * std::sin(2 * pi * 38 * t));
        out[i] = 0.2 * body + 1.6 * slap + 1.2 * rattle;
    }
    return out;
}

// Picking up the bottle: a bright rising chime on the song's key, D6 A6 D7.
Signal bottleChime(double rate)
{
    Signal out = silence(rate, 0.8);
    const double notes[][3] = {{0.0, 1174.66, 0.16}, {0.07, 1760.0, 0.18}, {0.14, 2349.32, 0.22}};
    const double partials[][2] = {{1, 1.0}, {2, 0.25}, {3, 0.08}};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i, rate);
        double sum = 0;
        for (const auto& note : notes) {
            const double local = t - note[0];
            if (local < 0)
                continue;
            for (const auto& partial : partials) {
                const double f = note[1] * partial[0];
                if (f < rate / 2 * 0.95)
                    sum += partial[1] * std::sin(2 * pi * f * local) * strike(local, 0.002, note[2] / partial[0]);
            }
        }
        out[i] = sum;
    }
    return out;
}

// A slap shot: the crack of the stick on the puck the moment it is shot,
// then the puck's hiss as it flies off.
Signal slapShot(double rate)
{
    Signal out = silence(rate, 0.3);
    Noise noise(ShotCrack);
    SweptBandPass hiss(0.5);
    Biquad bright = Biquad::highPass(rate, 1200, 0.7);
    Biquad wood = Biquad::bandPass(rate, 850, 1.2), thump = Biquad::lowPass(rate, 300, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i, rate);
        const double white = noise.next();
        double x = 1.3 * bright.step(white) * strike(t, 0.0003, 0.006);
        x += 0.5 * white * strike(t, 0.0002, 0.003);
        x += 0.7 * wood.step(white) * strike(t, 0.0005, 0.025);
        x += 0.6 * thump.step(white) * strike(t, 0.0005, 0.02);
        x += 0.22 * hiss.step(white, 2600 - 1400 * std::min(t / 0.25, 1.0), rate) * gate(t, 0.005, 0.3, 0.02) *
             decay(t, 0.09);
        out[i] = x;
    }
    return out;
}

// Skates braking: a spray of ice, bright and grainy, slowing down.
Signal brakeScrape(double rate)
{
    Signal out = silence(rate, 0.55);
    Noise noise(BrakeScrape);
    SweptBandPass scrape(0.45);
    Biquad spray = Biquad::bandPass(rate, 1400, 1);
    Biquad crackle = Biquad::highPass(rate, 2500, 0.7);
    const double length = 0.55;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i, rate);
        const double white = noise.next();
        const double envelope = gate(t, 0, length, 0.03) * (1 - 0.45 * t / length);
        const double grain = 0.65 + 0.35 * (0.5 + 0.5 * std::sin(2 * pi * 47 * t + 2 * std::sin(2 * pi * 7 * t)));
        const double spike = noise.nextInt() % 60 == 0 ? noise.next() * 3 : 0.0;
        const double x =
            scrape.step(white, 3300 - 1000 * t / length, rate) + 0.4 * spray.step(white) + 0.5 * crackle.step(spike);
        out[i] = x * envelope * grain;
    }
    return out;
}

// A tackle: the hit of two bodies and the breathy grunt of the one who took
// it, which carries to the end.
Signal tackle(double rate)
{
    Signal out = silence(rate, 0.38);
    Noise noise(TackleThump);
    Biquad smack = Biquad::bandPass(rate, 500, 0.8), crack = Biquad::bandPass(rate, 1400, 1.2);
    Biquad f1 = Biquad::bandPass(rate, 640, 4), f2 = Biquad::bandPass(rate, 1190, 6);
    Biquad f3 = Biquad::bandPass(rate, 2390, 8), glottis = Biquad::lowPass(rate, 900, 0.7);
    Biquad n1 = Biquad::bandPass(rate, 640, 3), n2 = Biquad::bandPass(rate, 1190, 4);
    double thudPhase = 0, voicePhase = 0, jitter = 1;
    const double start = 0.02, length = out.size() / rate - start;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i, rate);
        const double white = noise.next();
        thudPhase += (60 + 50 * decay(t, 0.02)) / rate;
        double x = std::sin(2 * pi * thudPhase) * strike(t, 0.002, 0.05);
        x += 1.2 * smack.step(white) * strike(t, 0.001, 0.025);
        x += 0.6 * crack.step(white) * strike(t, 0.0005, 0.01);

        const double into = std::clamp((t - start) / length, 0.0, 1.0);
        if (i % 40 == 0)
            jitter = noise.between(0.97, 1.03);
        const double f0 = (135 - 40 * into) * jitter;
        voicePhase += f0 / rate;
        voicePhase -= std::floor(voicePhase);
        const double pulse = glottis.step(voicePhase < 0.4 ? std::sin(pi * voicePhase / 0.4) : 0.0);
        const double voiced = f1.step(pulse) + 0.5 * f2.step(pulse) + 0.25 * f3.step(pulse);
        const double breath = n1.step(white) + 0.6 * n2.step(white);
        const double envelope = strike(t - start, 0.03, 0.16);
        x += envelope * (1.4 * voiced + 0.9 * breath);
        out[i] = x;
    }
    return out;
}

// The period siren: a rising wail that holds, then sinks away.
Signal periodSiren(double rate)
{
    Signal out = silence(rate, 1.6);
    Biquad soften = Biquad::lowPass(rate, 2800, 0.7);
    double phaseA = 0, phaseB = 0.25;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i, rate);
        double f;
        if (t < 0.35)
            f = 260 + 260 * std::pow(t / 0.35, 0.6);
        else if (t < 1.25)
            f = 520 * (1 + 0.012 * std::sin(2 * pi * 5.5 * (t - 0.35)));
        else
            f = 520 - 190 * (t - 1.25) / 0.35;
        phaseA += f / rate;
        phaseB += f * 1.006 / rate;
        const double tone = bandLimitedSaw(phaseA, f, rate, 1.3) + 0.7 * bandLimitedSaw(phaseB, f * 1.006, rate, 1.3);
        out[i] = soften.step(tone) * gate(t, 0, 1.6, 0.04) * (t > 1.25 ? 1 - 0.6 * (t - 1.25) / 0.35 : 1.0);
    }
    return out;
}

// The referee's whistle: the trill of the pea and a little breath.
Signal whistle(double rate)
{
    Signal out = silence(rate, 0.75);
    Noise noise(AttackOverWhistle);
    Biquad air = Biquad::bandPass(rate, 2350, 6), hiss = Biquad::bandPass(rate, 1200, 1.5);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i, rate);
        const double trill = std::sin(2 * pi * 26 * t);
        const double f = 2350 + 110 * trill + 20 * std::sin(2 * pi * 3 * t) + 80 * decay(t, 0.03);
        phase += f / rate;
        const double white = noise.next();
        const double tone = std::sin(2 * pi * phase) * (0.8 + 0.2 * std::sin(2 * pi * 26 * t + 0.5));
        out[i] = (tone + 0.25 * air.step(white) + 0.05 * hiss.step(white)) * gate(t, 0, 0.72, 0.02);
    }
    return out;
}

// The puck against the boards: a sharp knock on wood with a short ring.
Signal puckKnock(double rate)
{
    Signal out = silence(rate, 0.25);
    Noise noise(PuckHitsBoards);
    Biquad click = Biquad::highPass(rate, 2000, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i, rate);
        double x = 0.8 * click.step(noise.next()) * strike(t, 0.0002, 0.002);
        x += 0.8 * std::sin(2 * pi * 1180 * t) * strike(t, 0.0005, 0.022);
        x += 0.5 * std::sin(2 * pi * 2330 * t) * strike(t, 0.0005, 0.012);
        x += 0.3 * std::sin(2 * pi * 3150 * t) * strike(t, 0.0005, 0.007);
        x += 0.6 * std::sin(2 * pi * 190 * t) * strike(t, 0.001, 0.04);
        // The board panel rings on after the knock.
        x += 0.2 * std::sin(2 * pi * 640 * t) * strike(t, 0.001, 0.13);
        out[i] = x;
    }
    return out;
}

} // namespace

uint32_t effectRate(int id)
{
    return id == GoalHorn || id == AttackOverWhistle ? 6000 : 8000;
}

std::vector<double> synthesizeEffect(int id)
{
    const double rate = effectRate(id);
    Signal signal;
    switch (id) {
    case CrowdAmbience:
        signal = crowd(rate);
        break;
    case GoalHorn:
        signal = goal(rate);
        break;
    case PlayerHitsBoards:
        signal = boardsBump(rate);
        break;
    case BottlePickup:
        signal = bottleChime(rate);
        break;
    case ShotCrack:
        signal = slapShot(rate);
        break;
    case BrakeScrape:
        signal = brakeScrape(rate);
        break;
    case TackleThump:
        signal = tackle(rate);
        break;
    case PeriodSiren:
        signal = periodSiren(rate);
        break;
    case AttackOverWhistle:
        signal = whistle(rate);
        break;
    case PuckHitsBoards:
        signal = puckKnock(rate);
        break;
    default:
        return {};
    }
    if (id == CrowdAmbience) {
        matchLoudness(signal, rate, effectLevel * crowdBelowEffects, 0.95, true);
        return signal;
    }
    matchLoudness(signal, rate, effectLevel, 0.95);
    // No silent tail, which would keep a copy busy; the goal keeps its length.
    if (id != GoalHorn) {
        size_t end = signal.size();
        while (end > static_cast<size_t>(rate * 0.15) && std::abs(signal[end - 1]) < 1.5 / 127)
            --end;
        signal.resize(std::min(signal.size(), end + static_cast<size_t>(rate * 0.01)));
    }
    // One-shots end in silence, without a click.
    const size_t fade = static_cast<size_t>(rate * 0.015);
    for (size_t i = 0; i < fade && i < signal.size(); ++i)
        signal[signal.size() - 1 - i] *= 0.5 - 0.5 * std::cos(pi * static_cast<double>(i) / fade);
    return signal;
}

std::vector<uint8_t> effectWave(int id)
{
    std::vector<double> signal = synthesizeEffect(id);
    if (signal.empty())
        return {};
    return makeWave(toUnsigned8(signal), effectRate(id), id == CrowdAmbience || id == GoalHorn);
}

} // namespace audiogen
