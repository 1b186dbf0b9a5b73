/*
 * Feeds SDL game controller events into keys_. The constructor starts the controller subsystem or
 * keeps SDL's error text. poll() drains only controller events in batches: it opens controllers as
 * they are added and closes them as they are removed. It hands button and axis events from open
 * controllers to keys_, mapped to PadButton and PadAxis. open_ maps SDL instance ids to open
 * controllers, and poll and the destructor do nothing when startup failed.
 */
#include "platform/sdl/sdl_gamepad.h"

#include <SDL.h>

namespace platform {
namespace {

// Buttons without a case here, such as the shoulders and stick presses, come out as
// PadButton::Other.
PadButton padButton(uint8_t button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::DpadRight;
    default:
        return PadButton::Other;
    }
}

// Only the left stick is named; the right stick and both triggers come out as PadAxis::Other.
PadAxis padAxis(uint8_t axis)
{
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return PadAxis::LeftY;
    default:
        return PadAxis::Other;
    }
}

} // namespace

SdlGamepads::SdlGamepads()
{
    // SDL would turn SIGINT and SIGTERM into quit events that nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL has no window of its own here to judge focus by; the window layer
    // decides whether keys count.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        failure_ = SDL_GetError();
        return;
    }
    started_ = true;
    // Controllers already plugged in are announced as added by the first poll.
}

SdlGamepads::~SdlGamepads()
{
    if (!started_)
        return;
    // Every open controller is closed before the subsystem is quit.
    for (auto& [instance, controller] : open_)
        SDL_GameControllerClose(controller);
    open_.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::plugIn(int deviceIndex)
{
    // open_ is keyed by instance id, because removal, button and axis events carry that id while
    // the added event carries a device index. A second added event for an already open controller
    // is ignored.
    int instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (instance < 0 || open_.count(instance))
        return;
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex))
        open_[instance] = controller;
}

void SdlGamepads::unplug(int instance)
{
    auto it = open_.find(instance);
    if (it == open_.end())
        return;
    SDL_GameControllerClose(it->second);
    open_.erase(it);
    // keys_ hears of a removal only for a controller that was in open_.
    keys_.unplug(instance);
}

void SdlGamepads::poll()
{
    if (!started_)
        return;
    SDL_PumpEvents();
    SDL_Event events[64];
    int count;
    // The type range takes controller events alone from SDL's queue, up to 64 at a time, leaving
    // the rest. The loop ends when a batch comes back empty or on an error (-1).
    while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED)) >
           0) {
        for (int i = 0; i < count; ++i) {
            const SDL_Event& event = events[i];
            switch (event.type) {
            case SDL_CONTROLLERDEVICEADDED:
                plugIn(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                unplug(event.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                // Events from a controller that failed to open, and so is not in open_, are
                // dropped.
                if (open_.count(event.cbutton.which))
                    keys_.button(event.cbutton.which, padButton(event.cbutton.button),
                                 event.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (open_.count(event.caxis.which))
                    keys_.axis(event.caxis.which, padAxis(event.caxis.axis), event.caxis.value);
                break;
            default:
                break;
            }
        }
    }
    // The raw joystick events under them are not read; they must not pile up.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERAXISMOTION - 1);
}

std::string SdlGamepads::description() const
{
    if (!started_)
        return "off (" + failure_ + ")";
    std::string text = "SDL2 game controllers";
    if (!open_.empty())
        text += ", " + std::to_string(open_.size()) + " connected";
    return text;
}

bool installSdlGamepads()
{
    // Never destroyed: SDL may already be shutting down at exit.
    static SdlGamepads* pads = new SdlGamepads();
    // The pads are installed even when startup failed; their poll() then returns at once.
    setGamepads(pads);
    return pads->started();
}

} // namespace platform
