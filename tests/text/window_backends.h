// The window backends the localizer's tests run over, with the means to read
// back what a side-bar button shows.
#pragma once

#include "gfx/button_bar.h"
#include "platform/window.h"

#include <memory>
#include <string>
#include <vector>

struct WindowBackend {
    const char* name;
    // A created window with the menu (none for null) and no listener of interest.
    std::unique_ptr<platform::Window> (*createWindow)(const platform::MenuTemplate* menu);
    std::string (*buttonText)(platform::Window& window, const gfx::BarButton& button);
    // How many lines the button shows its caption on.
    int (*buttonLines)(platform::Window& window, const gfx::BarButton& button);
};

std::vector<const WindowBackend*> windowBackends();
// Qt Widgets under whatever QT_QPA_PLATFORM says (offscreen in the tests).
const WindowBackend& qtWindowBackend();
