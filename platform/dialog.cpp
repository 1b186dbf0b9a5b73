/*
 * Keeps the process-wide dialog system; a headless one serves until a backend installs itself.
 */
#include "platform/dialog.h"

#include "platform/headless/headless_dialog.h"

namespace platform {
namespace {
DialogSystem* current = nullptr;
}

DialogSystem& dialogSystem()
{
    static HeadlessDialogSystem fallback;
    // Passing null to setDialogSystem restores the fallback.
    return current ? *current : fallback;
}

void setDialogSystem(DialogSystem* system)
{
    current = system;
}

} // namespace platform
