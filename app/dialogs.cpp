#include "app/dialogs.h"

#include "platform/window.h"

namespace app {

void MessageBoxDialogs::showInfo(gfx::MainWindow&, const char*& heading, const char*& body)
{
    platform::showMessageBox(body ? body : "", heading ? heading : "");
    heading = nullptr;
    body = nullptr;
}

} // namespace app
