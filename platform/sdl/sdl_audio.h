// The audio device of the program: SDL's audio subsystem alone, one device
// with the mixer in its callback. The entry point installs it once.
#pragma once

#include "platform/audio_mixer.h"

namespace platform {

// Opens the device and makes the SDL sound system the process-wide one.
// Without a device the sound system offers none (the effects fall back to a
// silent PlaySound) and one line on stderr says why; returns false then.
bool installSdlAudio();

// The mixer of the open device, null without one (also audioMixer()).
AudioMixer* sdlAudioMixer();

// Closes the device; the sources stay attached to a mixer that no longer
// plays. Runs at exit by itself.
void closeSdlAudio();

} // namespace platform
