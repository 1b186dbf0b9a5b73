// The tamper-evident integer behind every value the score depends on. The value
// is kept in two words, each encoded with its own per-process key; words that no
// longer agree mean the memory was altered from outside, which raises the
// process-wide tamper flag.
#pragma once

#include "gfx/scene_object.h"

#include <cstdint>

namespace gfx {

bool tamperFlag();
void raiseTamperFlag();
void clearTamperFlag();

class CheckedCounter : public SceneObject {
public:
    CheckedCounter();
    ~CheckedCounter() override;

    // On words that no longer agree: raises the tamper flag and answers the
    // value of the first word.
    int32_t get() const;
    void set(int32_t value);
    void add(int32_t delta);

    // From now on the state lives in the owner's two words (the value carries
    // over); null goes back to the counter's own words.
    void bindStorage(uint32_t* words);
    const uint32_t* storage() const { return words_; }

private:
    uint32_t ownWords_[2] = {0, 0};
    uint32_t* words_ = ownWords_;
};

} // namespace gfx
