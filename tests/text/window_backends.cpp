/*
 * Provides the headless window backend and the list of backends the localizer tests run over.
 * Buttons are read back from the HeadlessWindow's own button records, found by each button's
 * window handle.
 */
#include "tests/text/window_backends.h"

#include "platform/headless/headless_window.h"

#include <algorithm>

namespace {

const platform::HeadlessButton& headlessButton(platform::Window& window, const gfx::BarButton& button)
{
    // at() throws for a handle the window does not know.
    return static_cast<platform::HeadlessWindow&>(window).buttons.at(button.windowHandle());
}

const WindowBackend headless = {
    "Headless",
    [](const platform::MenuTemplate* menu) -> std::unique_ptr<platform::Window> {
        auto window = std::make_unique<platform::HeadlessWindow>();
        window->create("Puckvale", 440, 330, menu, nullptr);
        return window;
    },
    [](platform::Window& window, const gfx::BarButton& button) { return headlessButton(window, button).caption; },
    [](platform::Window& window, const gfx::BarButton& button) {
        const platform::HeadlessButton& shown = headlessButton(window, button);
        // A multiline button shows one line plus one per '\n', e.g. "Info about\ncompetition"
        // gives 2; any other button counts as one line whatever its text.
        return shown.multiline ? 1 + static_cast<int>(std::count(shown.caption.begin(), shown.caption.end(), '\n')) : 1;
    },
};

} // namespace

std::vector<const WindowBackend*> windowBackends()
{
    return {&headless, &qtWindowBackend()};
}
