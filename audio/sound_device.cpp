#include "audio/sound_device.h"

namespace audio {

SoundDevice soundDevice;

SoundDevice::~SoundDevice()
{
    release();
}

void SoundDevice::create()
{
    if (created_)
        release();
    created_ = true;
    device_.reset();
    available_ = false;

    device_ = platform::soundSystem().createOutput();
    if (!device_)
        return;
    // A device that refuses the cooperative level stays open but unused.
    available_ = device_->setCooperativeLevel();
}

void SoundDevice::release()
{
    device_.reset();
    available_ = false;
}

} // namespace audio
