// The one sound device of the program and the global mute switch of the
// sound effects.
#pragma once

#include "platform/sound.h"

#include <memory>

namespace audio {

class SoundDevice {
public:
    ~SoundDevice();

    // Opens the default device (again, after releasing the old one and with it
    // every buffer made from it). Without a device, or when the exclusive
    // cooperative level is refused, the effects loaded afterwards use the
    // fallback player.
    void create();
    void release();
    bool isAvailable() const { return available_; }
    // The open device, null when released or never opened.
    platform::SoundOutput* output() const { return device_.get(); }

    // While set, every SoundEffect::play returns at once. Written each frame by
    // the game from the sound-effects setting.
    bool muted = false;

private:
    bool created_ = false;
    bool available_ = false;
    std::unique_ptr<platform::SoundOutput> device_;
};

extern SoundDevice soundDevice;

} // namespace audio
