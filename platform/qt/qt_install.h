// Installs the Qt window system and the QSettings-backed registry as the
// process-wide backends. A QApplication is created when none exists yet.
#pragma once

namespace platform {
void installQtWindowSystem();
void installQtRegistry();
} // namespace platform
