/*
 * Turns controller buttons and left-stick movement into held virtual keys, and answers key-state
 * queries the way the window does. Each button or stick direction is a (pad, control) place in a
 * map that names the key it holds. A key counts as down while any place holds it, and a press is
 * noted only when the key goes from up to down. The backend is installed through setGamepads;
 * until then gamepads() falls back to a headless one with no controller.
 */
#include "platform/gamepad.h"

#include "platform/headless/headless_gamepad.h"
#include "platform/window.h"

namespace platform {
namespace {

// Not owned: setGamepads only stores the pointer, so the backend must stay alive while it is
// installed.
Gamepads* current = nullptr;

// Controls of the stick, one per direction, beside the buttons' own numbers.
enum : int { StickLeft = 100, StickRight, StickUp, StickDown };

// Buttons without a key (B, X, Y, Guide, Other) give 0, which button() takes as nothing to hold.
int keyForButton(PadButton button)
{
    switch (button) {
    case PadButton::A:
        return KeySpace;
    case PadButton::Start:
        return KeyEnter;
    case PadButton::Back:
        return KeyF1;
    case PadButton::DpadUp:
        return KeyUp;
    case PadButton::DpadDown:
        return KeyDown;
    case PadButton::DpadLeft:
        return KeyLeft;
    case PadButton::DpadRight:
        return KeyRight;
    default:
        return 0;
    }
}

} // namespace

void PadKeys::hold(int pad, int control, int virtualKey, bool down)
{
    auto place = std::make_pair(pad, control);
    if (!down) {
        held_.erase(place);
        return;
    }
    // A control that already holds its key changes nothing, so a repeated down event does not mark
    // a fresh press.
    if (held_.count(place))
        return;
    // The press bit is set only when no other control already holds this key, so the d-pad and the
    // stick both pushing Up count as one press.
    if (!isDown(virtualKey))
        pressedSince_[virtualKey] = true;
    held_[place] = virtualKey;
}

void PadKeys::button(int pad, PadButton button, bool down)
{
    if (int key = keyForButton(button))
        hold(pad, static_cast<int>(button), key, down);
}

void PadKeys::axis(int pad, PadAxis axis, int value)
{
    if (axis == PadAxis::Other)
        return;
    bool horizontal = axis == PadAxis::LeftX;
    int negative = horizontal ? StickLeft : StickUp;
    int positive = horizontal ? StickRight : StickDown;
    int negativeKey = horizontal ? KeyLeft : KeyUp;
    int positiveKey = horizontal ? KeyRight : KeyDown;
    // Between the two thresholds nothing changes: after a press at -20000, a value of -12000 keeps
    // Up held, while -9000 lets it go. Swinging straight to the other side lets the opposite
    // direction go before holding the new one.
    if (value <= -PadStickPress) {
        hold(pad, positive, positiveKey, false);
        hold(pad, negative, negativeKey, true);
    } else if (value >= PadStickPress) {
        hold(pad, negative, negativeKey, false);
        hold(pad, positive, positiveKey, true);
    } else if (value > -PadStickRelease && value < PadStickRelease) {
        hold(pad, negative, negativeKey, false);
        hold(pad, positive, positiveKey, false);
    }
}

void PadKeys::unplug(int pad)
{
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->first.first == pad)
            it = held_.erase(it);
        else
            ++it;
    }
}

bool PadKeys::isDown(int virtualKey) const
{
    for (const auto& [place, key] : held_) {
        if (key == virtualKey)
            return true;
    }
    return false;
}

int16_t PadKeys::asyncKeyState(int virtualKey)
{
    // 0x8000 is bit 15. Bit 0 is cleared once it is reported, so a second query with no new press
    // gives only the down bit.
    int16_t state = isDown(virtualKey) ? static_cast<int16_t>(0x8000) : 0;
    auto it = pressedSince_.find(virtualKey);
    if (it != pressedSince_.end() && it->second) {
        state = static_cast<int16_t>(state | 1);
        it->second = false;
    }
    return state;
}

Gamepads& gamepads()
{
    static HeadlessGamepads fallback;
    return current ? *current : fallback;
}

void setGamepads(Gamepads* pads)
{
    current = pads;
}

} // namespace platform
