// Game controllers read as the game's keys: the d-pad and the left stick as
// the arrows, A as Space, Start as Enter, Back as F1. They reach the game
// through the same key state as the keyboard (the window's), so a key is held
// while the keyboard or any controller holds it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace platform {

enum class PadButton { A, B, X, Y, Back, Guide, Start, DpadUp, DpadDown, DpadLeft, DpadRight, Other };
enum class PadAxis { LeftX, LeftY, Other };

// The stick holds an arrow past PadStickPress and lets go of it below
// PadStickRelease, so a stick resting near the edge does not chatter.
inline constexpr int PadStickPress = 16000;
inline constexpr int PadStickRelease = 10000;

// The keys the controllers hold. One key may be held by several controls of
// several controllers at once; it is down while any of them holds it.
class PadKeys {
public:
    void button(int pad, PadButton button, bool down);
    // value from -32768 to 32767, as the stick reports it
    void axis(int pad, PadAxis axis, int value);
    // Every key that pad held is let go.
    void unplug(int pad);

    // As Window::asyncKeyState: bit 15 while down, bit 0 when pressed since
    // the previous query of that key.
    int16_t asyncKeyState(int virtualKey);
    bool isDown(int virtualKey) const;

private:
    void hold(int pad, int control, int virtualKey, bool down);

    std::map<std::pair<int, int>, int> held_; // (pad, control) -> virtual key
    std::map<int, bool> pressedSince_;
};

class Gamepads {
public:
    virtual ~Gamepads() = default;
    // Takes in what happened since the last call: controllers plugged in or
    // out, buttons, the stick. Called once per pass of the message pump.
    virtual void poll() = 0;
    virtual int16_t asyncKeyState(int virtualKey) = 0;
    // For the start-up line: the backend, or why there is none.
    virtual std::string description() const = 0;
};

// The backends install themselves here; the default has no controller.
Gamepads& gamepads();
void setGamepads(Gamepads* pads);

} // namespace platform
