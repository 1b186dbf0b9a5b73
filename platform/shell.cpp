/*
 * Routes shellOpen and shellStart to the installed shell backend, which it does not own, or to a
 * headless shell while none is installed.
 */
#include "platform/shell.h"

#include "platform/headless/headless_shell.h"

namespace platform {
namespace {
Shell* current = nullptr;
}

Shell& shell()
{
    static HeadlessShell fallback;
    return current ? *current : fallback;
}

void setShell(Shell* s)
{
    // Passing null goes back to the headless fallback.
    current = s;
}

int shellOpen(const std::string& address)
{
    return shell().open(address);
}

int shellStart(const std::string& program, const std::string& parameter)
{
    return shell().start(program, parameter);
}

} // namespace platform
