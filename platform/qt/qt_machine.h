// The machine identity over Qt: a new GUID, the kernel version, the processor
// architecture and the program's own file.
#pragma once

#include "platform/machine.h"

namespace platform {

// The machine as Qt reports it: QUuid for GUIDs, the kernel's version and the
// processor architecture, the application's file.
class QtMachine final : public Machine {
public:
    GuidBytes createGuid() override;
    uint32_t versionWord() override;
    uint32_t processorType() override;
    std::string moduleFileName() override;
    int64_t calendarSeconds() override;
};

} // namespace platform
