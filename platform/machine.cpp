/*
 * Returns the installed machine, or a static headless one while none is installed.
 */
#include "platform/machine.h"

#include "platform/headless/headless_machine.h"

namespace platform {
namespace {
Machine* current = nullptr;
}

Machine& machine()
{
    static HeadlessMachine fallback;
    return current ? *current : fallback;
}

void setMachine(Machine* m)
{
    current = m;
}

} // namespace platform
