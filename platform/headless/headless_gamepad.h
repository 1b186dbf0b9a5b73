// Controllers that exist only in memory: tests press their buttons and move
// their sticks through the same translation as a real controller's events.
#pragma once

#include "platform/gamepad.h"

namespace platform {

class HeadlessGamepads final : public Gamepads {
public:
    void poll() override { ++polls; }
    int16_t asyncKeyState(int virtualKey) override { return keys.asyncKeyState(virtualKey); }
    std::string description() const override { return "none"; }

    PadKeys keys;
    int polls = 0;
};

} // namespace platform
