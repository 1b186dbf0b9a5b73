#include "platform/qt/qt_install.h"

#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_machine.h"
#include "platform/qt/qt_registry.h"
#include "platform/qt/qt_shell.h"
#include "platform/qt/qt_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>

namespace platform {

void installQtWindowSystem()
{
    if (!QApplication::instance()) {
        // Without a session bus, D-Bus would try to launch one for Qt's theme and
        // accessibility, which the game uses neither of; an address it cannot
        // use makes it give up at once.
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        std::error_code error;
        if (!std::getenv("DBUS_SESSION_BUS_ADDRESS") &&
            !(runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error)))
            setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
        static int argc = 1;
        static char name[] = "puckvale";
        static char* argv[] = {name, nullptr};
        // Never destroyed: tearing it down among Qt's own exit-time statics
        // crashes, and the process is ending anyway.
        static QApplication* application = new QApplication(argc, argv);
        (void)application;
        QGuiApplication::setDesktopFileName(PUCKVALE_APP_ID);
    }
    static QtWindowSystem system;
    setWindowSystem(&system);
    static QtDialogSystem dialogs;
    setDialogSystem(&dialogs);
}

void installQtRegistry()
{
    static QtRegistry registry;
    setRegistry(&registry);
}

void installQtShell()
{
    static QtShell shell;
    setShell(&shell);
}

void installQtMachine()
{
    static QtMachine machine;
    setMachine(&machine);
}

} // namespace platform
