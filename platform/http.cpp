/*
 * Returns the installed loader, or a static headless one while none is installed.
 */
#include "platform/http.h"

#include "platform/headless/headless_http.h"

namespace platform {
namespace {
HttpLoader* current = nullptr;
}

HttpLoader& httpLoader()
{
    static HeadlessHttpLoader fallback;
    return current ? *current : fallback;
}

void setHttpLoader(HttpLoader* loader)
{
    current = loader;
}

} // namespace platform
