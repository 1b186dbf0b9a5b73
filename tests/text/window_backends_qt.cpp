#include "platform/cp1252.h"
#include "platform/qt/qt_install.h"
#include "platform/qt/qt_window.h"
#include "tests/text/window_backends.h"

#include <QFontMetrics>
#include <QPushButton>

namespace {

QPushButton& qtButton(platform::Window& window, const gfx::BarButton& button)
{
    return *static_cast<platform::QtWindow&>(window).button(button.windowHandle());
}

const WindowBackend qt = {
    "Qt",
    [](const platform::MenuTemplate* menu) -> std::unique_ptr<platform::Window> {
        // Brings up the application object; the windows are made here directly,
        // so the process-wide window system is left as it was.
        platform::installQtWindowSystem();
        platform::setWindowSystem(nullptr);
        auto window = std::make_unique<platform::QtWindow>();
        window->create("Puckvale", 440, 330, menu, nullptr);
        return window;
    },
    [](platform::Window& window, const gfx::BarButton& button) {
        return platform::cp1252FromUtf8(qtButton(window, button).text().toStdString());
    },
    [](platform::Window& window, const gfx::BarButton& button) {
        // The height the button's font needs for the caption, in lines.
        QPushButton& shown = qtButton(window, button);
        QFontMetrics metrics(shown.font());
        int height = metrics.size(0, shown.text()).height();
        return (height + metrics.lineSpacing() / 2) / metrics.lineSpacing();
    },
};

} // namespace

const WindowBackend& qtWindowBackend()
{
    return qt;
}
