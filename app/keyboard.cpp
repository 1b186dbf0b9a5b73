/*
 * Reads the four arrows, Space and Enter from the attached window at each poll, only while it is
 * in the foreground. An arrow's first poll down puts it at the front of pressOrder and its release
 * takes it out, so when both opposite arrows are held the axis follows the one pressed later.
 * Press values are set only on the poll where a key goes down. reset clears everything except
 * spaceHeld and enterHeld.
 */
#include "app/keyboard.h"

#include "platform/window.h"

namespace app {
namespace {

// The arrows in the order in which a poll reads them.
const int arrowKeys[4] = {platform::KeyRight, platform::KeyDown, platform::KeyLeft, platform::KeyUp};

// Returns 4 for a key not in the list, which sorts after every listed key.
int positionIn(const int32_t order[4], int key)
{
    for (int i = 0; i < 4; ++i) {
        if (order[i] == key)
            return i;
    }
    return 4;
}

void moveToFront(int32_t order[4], int key)
{
    for (int i = 3; i > 0; --i)
        order[i] = order[i - 1];
    order[0] = key;
}

void removeFrom(int32_t order[4], int key)
{
    int at = positionIn(order, key);
    if (at == 4)
        return;
    for (int i = at; i < 3; ++i)
        order[i] = order[i + 1];
    // The freed last slot gets 0, the same empty mark reset uses.
    order[3] = 0;
}

} // namespace

void KeyboardState::poll()
{
    // Out of focus the poll returns early, and every value keeps what the last poll set.
    if (!window_ || !window_->isForeground())
        return;

    int16_t raw[4];
    for (int i = 0; i < 4; ++i)
        raw[i] = window_->asyncKeyState(arrowKeys[i]);
    int16_t space = window_->asyncKeyState(platform::KeySpace);
    int16_t enter = window_->asyncKeyState(platform::KeyEnter);

    verticalPress = 0;
    horizontalPress = 0;
    for (int i = 0; i < 4; ++i) {
        int key = arrowKeys[i];
        if (raw[i] != 0) {
            if (previousRaw[i] == 0) {
                removeFrom(pressOrder, key);
                moveToFront(pressOrder, key);
                switch (key) {
                case platform::KeyRight:
                    horizontalPress = 1;
                    break;
                case platform::KeyDown:
                    verticalPress = 1;
                    break;
                case platform::KeyLeft:
                    horizontalPress = -1;
                    break;
                case platform::KeyUp:
                    verticalPress = -1;
                    break;
                }
            }
        } else {
            removeFrom(pressOrder, key);
        }
    }

    spacePressed = (spaceHeld == 0 && space != 0) ? 1 : 0;
    enterPressed = (enterHeld == 0 && enter != 0) ? 1 : 0;

    int right = positionIn(pressOrder, platform::KeyRight);
    int down = positionIn(pressOrder, platform::KeyDown);
    int left = positionIn(pressOrder, platform::KeyLeft);
    int up = positionIn(pressOrder, platform::KeyUp);

    horizontalAxis = raw[0] ? 1 : 0;
    // E.g. Right pressed, then Left while Right is held: Left is at 0 and Right at 1, so the axis
    // is -1; releasing Left brings it back to +1.
    if (raw[2] && left < right)
        horizontalAxis = -1;
    verticalAxis = raw[1] ? 1 : 0;
    if (raw[3] && up < down)
        verticalAxis = -1;

    // Stored after the edges are worked out, so each edge compares against the previous poll.
    spaceHeld = space ? 1 : 0;
    enterHeld = enter ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        previousRaw[i] = raw[i];
}

void KeyboardState::reset()
{
    spacePressed = 0;
    enterPressed = 0;
    verticalAxis = horizontalAxis = 0;
    verticalPress = horizontalPress = 0;
    for (int i = 0; i < 4; ++i) {
        pressOrder[i] = 0;
        previousRaw[i] = 0;
    }
}

KeyboardState& keyboard()
{
    static KeyboardState state;
    return state;
}

} // namespace app
