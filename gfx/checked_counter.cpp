/*
 * Stores each counter as two words, each encoded with its own key, and the keys are drawn once per
 * process. get decodes both words and raises a process-wide flag when they disagree. set and add
 * rewrite both words together, so only a write that does not go through them can make the words
 * differ. bindStorage moves the words into caller storage, and the value carries over.
 */
#include "gfx/checked_counter.h"

#include <bit>
#include <chrono>
#include <random>

namespace gfx {
namespace {

bool tampered = false;

struct Keys {
    uint32_t first;
    uint32_t second;
};

// Chosen afresh in every run, so a value's bytes in memory cannot be predicted.
const Keys& keys()
{
    // The lambda runs once, on the first call, so every counter in the process shares these keys.
    static const Keys k = [] {
        std::random_device device;
        const auto now = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        const uint32_t first = device() ^ now;
        uint32_t second = device() ^ std::rotl(now, 16);
        if (second == first)
            second = ~first;
        return Keys{first, second};
    }();
    return k;
}

constexpr int Twist = 11;

uint32_t encodeFirst(uint32_t value)
{
    return value ^ keys().first;
}
uint32_t encodeSecond(uint32_t value)
{
    return std::rotl(~value ^ keys().second, Twist);
}
uint32_t decodeFirst(uint32_t word)
{
    return word ^ keys().first;
}
uint32_t decodeSecond(uint32_t word)
{
    return ~(std::rotr(word, Twist) ^ keys().second);
}

} // namespace

bool tamperFlag()
{
    return tampered;
}
void raiseTamperFlag()
{
    tampered = true;
}
void clearTamperFlag()
{
    tampered = false;
}

CheckedCounter::CheckedCounter()
{
    set(0);
}

CheckedCounter::~CheckedCounter() = default;

int32_t CheckedCounter::get() const
{
    const uint32_t first = decodeFirst(words_[0]);
    // get is const yet can raise the flag; what it returns comes from the first word alone.
    if (first != decodeSecond(words_[1]))
        raiseTamperFlag();
    return static_cast<int32_t>(first);
}

void CheckedCounter::set(int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    words_[0] = encodeFirst(v);
    words_[1] = encodeSecond(v);
}

void CheckedCounter::add(int32_t delta)
{
    // Wraps like the 32-bit register it stands for, without signed overflow.
    set(static_cast<int32_t>(static_cast<uint32_t>(get()) + static_cast<uint32_t>(delta)));
}

void CheckedCounter::bindStorage(uint32_t* words)
{
    // The value is read through the old words before the switch, and then both new words are
    // overwritten with it.
    const int32_t value = get();
    words_ = words ? words : ownWords_;
    set(value);
}

} // namespace gfx
