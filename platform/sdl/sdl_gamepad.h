// Game controllers over SDL2's game-controller interface: every controller
// SDL knows a mapping for, plugged in before or during the run.
#pragma once

#include "platform/gamepad.h"

#include <map>
#include <string>

struct _SDL_GameController;

namespace platform {

class SdlGamepads final : public Gamepads {
public:
    // Starts SDL's controller subsystem; without it there are no controllers
    // and description() says why.
    SdlGamepads();
    ~SdlGamepads() override;

    void poll() override;
    int16_t asyncKeyState(int virtualKey) override { return keys_.asyncKeyState(virtualKey); }
    std::string description() const override;

    bool started() const { return started_; }
    int connected() const { return static_cast<int>(open_.size()); }

private:
    void plugIn(int deviceIndex);
    void unplug(int instance);

    bool started_ = false;
    std::string failure_;
    std::map<int, _SDL_GameController*> open_; // by SDL's instance id
    PadKeys keys_;
};

// Makes the SDL controllers the process-wide ones; returns whether SDL's
// controller subsystem started.
bool installSdlGamepads();

} // namespace platform
