// The six game keys, polled once per frame into held levels, newly-pressed
// edges and two steering axes in which the most recently pressed of two
// opposite arrows wins.
#pragma once

#include <cstdint>

namespace platform {
class Window;
}

namespace app {

class KeyboardState {
public:
    // The window whose key state is read; without one every poll sees nothing held.
    void attach(platform::Window* window) { window_ = window; }

    void poll();
    void reset();

    int32_t spaceHeld = 0;
    int32_t spacePressed = 0;
    int32_t enterHeld = 0;
    int32_t enterPressed = 0;
    int32_t verticalAxis = 0;              // +1 Down, -1 Up
    int32_t horizontalAxis = 0;            // +1 Right, -1 Left
    int32_t verticalPress = 0;             // edge at this poll
    int32_t horizontalPress = 0;           // edge at this poll
    int32_t pressOrder[4] = {0, 0, 0, 0};  // virtual-key codes, most recent first
    int16_t previousRaw[4] = {0, 0, 0, 0}; // Right, Down, Left, Up

private:
    platform::Window* window_ = nullptr;
};

KeyboardState& keyboard();

} // namespace app
