/*
 * Holds the installed window system, which it does not own, with a headless fallback, plus the
 * start placement the entry point sets before the window is created.
 */
#include "platform/window.h"

#include "platform/headless/headless_window.h"

namespace platform {
namespace {
WindowSystem* current = nullptr;
WindowPlacement placement;
} // namespace

WindowSystem& windowSystem()
{
    static HeadlessWindowSystem fallback;
    return current ? *current : fallback;
}

void setWindowSystem(WindowSystem* system)
{
    current = system;
}

void setStartPlacement(const WindowPlacement& wanted)
{
    placement = wanted;
}

const WindowPlacement& startPlacement()
{
    return placement;
}

// Goes through whichever window system is current.
void showMessageBox(const std::string& text, const std::string& caption)
{
    windowSystem().messageBox(text, caption);
}

} // namespace platform
