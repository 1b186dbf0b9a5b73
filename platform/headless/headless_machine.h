// A machine whose answers are set by the test: GUIDs counted up from one, a
// fixed version and processor, a chosen program file, and a calendar clock that
// moves one second every so many readings (and can be made to jump).
#pragma once

#include "platform/machine.h"

namespace platform {

class HeadlessMachine final : public Machine {
public:
    GuidBytes createGuid() override
    {
        ++guidsCreated;
        GuidBytes guid{};
        for (size_t i = 0; i < guid.size(); ++i)
            guid[i] = static_cast<uint8_t>(guidsCreated + i);
        return guid;
    }
    uint32_t versionWord() override { return version; }
    uint32_t processorType() override { return processor; }
    std::string moduleFileName() override { return moduleFile; }
    int64_t calendarSeconds() override
    {
        ++clockReadings;
        int64_t jumped = jumpAfterReading >= 0 && clockReadings > jumpAfterReading ? jumpSeconds : 0;
        return secondsAtStart + clockReadings / readingsPerSecond + jumped;
    }

    uint32_t version = 0x00000006; // 6.0, build 0
    uint32_t processor = ProcessorIntelPentium;
    std::string moduleFile;
    int64_t secondsAtStart = 1000;
    int64_t readingsPerSecond = 100;
    // The clock is set forward by jumpSeconds after that many readings.
    int64_t jumpAfterReading = -1;
    int64_t jumpSeconds = 0;
    int64_t clockReadings = 0;
    int guidsCreated = 0;
};

} // namespace platform
