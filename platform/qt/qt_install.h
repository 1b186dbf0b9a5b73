// Installs the Qt window system (with its dialogs), the QSettings-backed
// registry and the desktop shell as the process-wide backends. A QApplication
// is created when none exists yet.
#pragma once

namespace platform {
void installQtWindowSystem();
void installQtRegistry();
void installQtShell();
} // namespace platform
