// SIGINT and SIGTERM end the program as closing its window does: open dialogs
// are ended, the main window closes, and the main loop's shut-down stores the
// settings (the play time included). A second signal ends it at once.
#pragma once

namespace platform {

// Needs the Qt application; call once, after installQtWindowSystem.
void installQtQuitOnSignals();

} // namespace platform
