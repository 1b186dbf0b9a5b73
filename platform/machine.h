// What the program asks the operating system about the machine it runs on: a
// new GUID, the version and processor numbers, its own file and the calendar
// clock. Numbers come in the forms of the Windows functions the online code was
// written against.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

// A GUID's 16 bytes as they lie in memory on Windows: a u32 and two u16, each
// little-endian, then eight single bytes.
using GuidBytes = std::array<uint8_t, 16>;

// Processor type numbers of the Windows system information.
enum : uint32_t {
    ProcessorIntel386 = 386,
    ProcessorIntel486 = 486,
    ProcessorIntelPentium = 586,
    ProcessorMipsR4000 = 4000,
    ProcessorAlpha21064 = 21064,
};

class Machine {
public:
    virtual ~Machine() = default;
    virtual GuidBytes createGuid() = 0;
    // Packed as Windows does: major in bits 0-7, minor in bits 8-15, build in
    // bits 16-30 (bit 31 set only on the old consumer systems).
    virtual uint32_t versionWord() = 0;
    // One of the processor type numbers above, or another for any other kind.
    virtual uint32_t processorType() = 0;
    // The path of the program's own executable file; empty when unknown.
    virtual std::string moduleFileName() = 0;
    // Whole seconds since a fixed epoch.
    virtual int64_t calendarSeconds() = 0;
};

// The process-wide machine; a headless one unless a backend installs another.
Machine& machine();
void setMachine(Machine* machine);

} // namespace platform
