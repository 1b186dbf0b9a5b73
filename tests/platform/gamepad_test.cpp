// Controllers as keys: the translation of buttons and stick, and SDL's real
// controller path driven through a virtual joystick.
#include "platform/gamepad.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using platform::PadAxis;
using platform::PadButton;
using platform::PadKeys;

// asyncKeyState values: the high bit set means the key is held. The low bit as well means it was
// also pressed since the last query.
constexpr int16_t Down = static_cast<int16_t>(0x8000);
constexpr int16_t DownAndPressed = static_cast<int16_t>(0x8001);

// In every case the first query after a press reports DownAndPressed and the next only Down,
// because a query clears the press bit. After the release the key reads 0.
TEST(PadKeysTest, EachButtonHoldsItsKey)
{
    const struct {
        PadButton button;
        int key;
    } cases[] = {{PadButton::A, platform::KeySpace},        {PadButton::Start, platform::KeyEnter},
                 {PadButton::Back, platform::KeyF1},        {PadButton::DpadUp, platform::KeyUp},
                 {PadButton::DpadDown, platform::KeyDown},  {PadButton::DpadLeft, platform::KeyLeft},
                 {PadButton::DpadRight, platform::KeyRight}};
    for (const auto& c : cases) {
        PadKeys keys;
        keys.button(0, c.button, true);
        EXPECT_EQ(keys.asyncKeyState(c.key), DownAndPressed) << c.key;
        EXPECT_EQ(keys.asyncKeyState(c.key), Down) << c.key;
        keys.button(0, c.button, false);
        EXPECT_EQ(keys.asyncKeyState(c.key), 0) << c.key;
    }
    PadKeys keys;
    // Buttons with no key of their own raise none of the mapped keys.
    for (PadButton other : {PadButton::B, PadButton::X, PadButton::Y, PadButton::Guide})
        keys.button(0, other, true);
    for (int key : {platform::KeySpace, platform::KeyEnter, platform::KeyF1, platform::KeyUp})
        EXPECT_EQ(keys.asyncKeyState(key), 0);
}

// The left stick walks four thresholds. Just inside PadStickPress it does nothing, and at
// PadStickPress it presses. Back at PadStickRelease it still holds, and one step inside that it
// lets go. Release lies below press, so a stick resting between the two does not flicker.
TEST(PadKeysTest, TheStickHasADeadZoneAndLetsGoLowerThanItPresses)
{
    PadKeys keys;
    keys.axis(0, PadAxis::LeftX, -(platform::PadStickPress - 1));
    EXPECT_EQ(keys.asyncKeyState(platform::KeyLeft), 0) << "inside the dead zone";
    keys.axis(0, PadAxis::LeftX, -platform::PadStickPress);
    EXPECT_EQ(keys.asyncKeyState(platform::KeyLeft), DownAndPressed);
    keys.axis(0, PadAxis::LeftX, -platform::PadStickRelease);
    EXPECT_EQ(keys.asyncKeyState(platform::KeyLeft), Down) << "between the two thresholds it stays held";
    keys.axis(0, PadAxis::LeftX, -(platform::PadStickRelease - 1));
    EXPECT_EQ(keys.asyncKeyState(platform::KeyLeft), 0);
    // Straight across: the other side at once, this one let go.
    keys.axis(0, PadAxis::LeftX, -32768);
    // Going from full left to full right in one event releases Left and presses Right without
    // passing the centre.
    keys.axis(0, PadAxis::LeftX, 32767);
    EXPECT_FALSE(keys.isDown(platform::KeyLeft));
    EXPECT_TRUE(keys.isDown(platform::KeyRight));
    keys.axis(0, PadAxis::LeftY, -20000);
    EXPECT_TRUE(keys.isDown(platform::KeyUp));
    keys.axis(0, PadAxis::LeftY, 20000);
    EXPECT_TRUE(keys.isDown(platform::KeyDown));
    EXPECT_FALSE(keys.isDown(platform::KeyUp));
    // Movement on an unmapped axis touches no key.
    keys.axis(0, PadAxis::Other, -32768);
    EXPECT_FALSE(keys.isDown(platform::KeyLeft));
}

// Left is held from two sources, pad 1's d-pad and pad 2's stick, and stays held until both
// release it. The query on the line after the stick clears the press bit, so the check sees plain
// Down.
TEST(PadKeysTest, AKeyHeldTwiceIsHeldUntilBothLetGo)
{
    PadKeys keys;
    keys.button(1, PadButton::DpadLeft, true);
    keys.axis(2, PadAxis::LeftX, -30000);
    keys.asyncKeyState(platform::KeyLeft);
    keys.button(1, PadButton::DpadLeft, false);
    EXPECT_EQ(keys.asyncKeyState(platform::KeyLeft), Down) << "the second pad's stick still holds it";
    keys.axis(2, PadAxis::LeftX, 0);
    EXPECT_EQ(keys.asyncKeyState(platform::KeyLeft), 0);
}

// A press and release between two queries report 1: the press bit alone, with no hold. The next
// query reads 0.
TEST(PadKeysTest, APressBetweenTwoQueriesStillCounts)
{
    PadKeys keys;
    keys.button(0, PadButton::A, true);
    keys.button(0, PadButton::A, false);
    EXPECT_EQ(keys.asyncKeyState(platform::KeySpace), 1);
    EXPECT_EQ(keys.asyncKeyState(platform::KeySpace), 0);
}

// unplug(1) drops pad 1's button and stick keys, and pad 2's Start still holds Enter.
TEST(PadKeysTest, UnpluggingLetsGoOfThatPadsKeysAlone)
{
    PadKeys keys;
    keys.button(1, PadButton::A, true);
    keys.axis(1, PadAxis::LeftY, 30000);
    keys.button(2, PadButton::Start, true);
    keys.unplug(1);
    EXPECT_FALSE(keys.isDown(platform::KeySpace));
    EXPECT_FALSE(keys.isDown(platform::KeyDown));
    EXPECT_TRUE(keys.isDown(platform::KeyEnter));
}

// A controller SDL believes in, whose buttons and stick the test moves.
class VirtualPad {
public:
    // Attaches a virtual joystick described as a game controller with every standard button and
    // axis, then opens it. If attaching fails, index_ is negative, joystick_ stays null and
    // ready() is false.
    VirtualPad()
    {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // Joystick button n is controller button n, axis n controller axis n.
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "Puckvale test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        if (index_ >= 0)
            joystick_ = SDL_JoystickOpen(index_);
    }
    // Detaches the device before closing the handle.
    ~VirtualPad()
    {
        unplug();
        if (joystick_)
            SDL_JoystickClose(joystick_);
    }
    bool ready() const { return joystick_ != nullptr; }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
    void axis(SDL_GameControllerAxis a, int16_t value) { SDL_JoystickSetVirtualAxis(joystick_, a, value); }
    // attached_ makes a second call do nothing, so an explicit unplug followed by the destructor
    // detaches once.
    void unplug()
    {
        if (!attached_ || !joystick_)
            return;
        // Device indexes move as others come and go; the instance id does not.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            // The device index is found again by comparing instance ids, because the index taken
            // at attach time may no longer point at this pad.
            if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(joystick_))
                SDL_JoystickDetachVirtual(i);
        }
        attached_ = false;
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
    // Set to false by unplug once the device is detached.
    bool attached_ = true;
};

// The pad is attached after SdlGamepads has started, so the count of 1 shows that a controller
// plugged in while running is picked up on poll.
TEST(SdlGamepadsTest, AVirtualControllersButtonsAndStickReachTheKeysAndUnpluggingLetsGo)
{
    platform::SdlGamepads pads;
    ASSERT_TRUE(pads.started()) << pads.description();
    VirtualPad pad;
    ASSERT_TRUE(pad.ready()) << SDL_GetError();
    pads.poll();
    ASSERT_EQ(pads.connected(), 1) << "plugged in while running";

    const struct {
        SDL_GameControllerButton button;
        int key;
    } buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, platform::KeySpace},         {SDL_CONTROLLER_BUTTON_START, platform::KeyEnter},
        {SDL_CONTROLLER_BUTTON_BACK, platform::KeyF1},         {SDL_CONTROLLER_BUTTON_DPAD_UP, platform::KeyUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, platform::KeyDown},  {SDL_CONTROLLER_BUTTON_DPAD_LEFT, platform::KeyLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, platform::KeyRight}};
    // Each button goes through a real poll. A press must read DownAndPressed, and a release 0.
    for (const auto& b : buttons) {
        pad.button(b.button, true);
        pads.poll();
        EXPECT_EQ(pads.asyncKeyState(b.key), DownAndPressed) << b.key;
        pad.button(b.button, false);
        pads.poll();
        EXPECT_EQ(pads.asyncKeyState(b.key), 0) << b.key;
    }

    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    pads.poll();
    EXPECT_EQ(pads.asyncKeyState(platform::KeyLeft), DownAndPressed);
    // Left X moves back near the centre while Left Y pushes down, all in one poll. Left lets go
    // and Down presses.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    pads.poll();
    EXPECT_EQ(pads.asyncKeyState(platform::KeyLeft), 0);
    EXPECT_EQ(pads.asyncKeyState(platform::KeyDown), DownAndPressed);

    // Held through the unplugging: every key goes up.
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pads.poll();
    pad.unplug();
    pads.poll();
    EXPECT_EQ(pads.connected(), 0);
    // The first query can still carry a press from before the unplug. It is read and dropped, so
    // the check sees only the state after.
    for (int key : {platform::KeySpace, platform::KeyDown}) {
        pads.asyncKeyState(key);
        EXPECT_EQ(pads.asyncKeyState(key), 0) << key;
    }
}

} // namespace
