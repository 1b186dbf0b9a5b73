// Installs the Qt window system (with its dialogs), the QSettings-backed
// registry, the desktop shell and the machine queries as the process-wide
// backends. A QApplication is created when none exists yet.
#pragma once

namespace platform {
void installQtWindowSystem();
void installQtRegistry();
void installQtShell();
void installQtMachine();
} // namespace platform
