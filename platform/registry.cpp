/*
 * registry() returns the installed registry, or a lazily made HeadlessRegistry while none is set;
 * setRegistry(nullptr) restores that.
 */
#include "platform/registry.h"

#include "platform/headless/headless_registry.h"

namespace platform {
namespace {
Registry* current = nullptr;
}

Registry& registry()
{
    static HeadlessRegistry fallback;
    return current ? *current : fallback;
}

void setRegistry(Registry* r)
{
    current = r;
}

} // namespace platform
