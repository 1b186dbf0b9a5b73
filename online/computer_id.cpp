/*
 * Gathers what identifies and describes this machine: a 16-byte id held in a function-local
 * static, a count of clock reads, a processor and version line, a CRC of the program's file, and a
 * hex encoding for form fields. ensureComputerId has to fill the id first, or formatComputerId
 * prints all zeros. executableFileLength only reports the length counted by the latest
 * checksumExecutable run, which is kept in a file-level variable shared by the two.
 */
#include "online/computer_id.h"

#include "platform/registry.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <vector>

namespace online {
namespace {

// encodeField repeats this key every 8 bytes of input.
constexpr uint8_t FieldKey[8] = {0x3C, 0xA5, 0x0E, 0x71, 0xD2, 0x4B, 0x98, 0x16};

uint32_t fileLength = 0;

// Reads count bytes as one little-endian number: bytes 01 02 03 04 give 0x04030201. This is how
// the GUID's first three groups are printed.
uint32_t littleEndian(const ComputerId& id, size_t at, size_t count)
{
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value |= static_cast<uint32_t>(id[at + i]) << (8 * i);
    return value;
}

std::array<uint32_t, 256> makeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

std::string printed(const char* format, auto... values)
{
    char text[96];
    // Output is cut at 95 characters plus the terminator.
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

} // namespace

ComputerId& computerId()
{
    static ComputerId id{};
    return id;
}

void ensureComputerId()
{
    std::unique_ptr<platform::RegistryKey> key = platform::registry().createKey(ComputerIdKey);
    if (!key)
        return;
    ComputerId& id = computerId();
    std::vector<uint8_t> stored;
    // A stored value that reads back and fits is kept. A failed read or a value over 16 bytes gets
    // a fresh GUID, which replaces the registry value.
    if (key->readValue(ComputerIdValue, stored) && stored.size() <= id.size()) {
        // Whatever its type; a shorter value replaces only its leading bytes.
        std::copy(stored.begin(), stored.end(), id.begin());
        return;
    }
    id = platform::machine().createGuid();
    key->writeValue(ComputerIdValue, platform::ValueType::Binary, std::vector<uint8_t>(id.begin(), id.end()));
}

std::string formatComputerId()
{
    const ComputerId& id = computerId();
    return printed("%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", littleEndian(id, 0, 4), littleEndian(id, 4, 2),
                   littleEndian(id, 6, 2), id[8], id[9], id[10], id[11], id[12], id[13], id[14], id[15]);
}

int measureCpuSpeed(const std::atomic<bool>* abort)
{
    platform::Machine& machine = platform::machine();
    auto aborted = [abort] { return abort && abort->load(std::memory_order_relaxed); };
    // Wait for the second tick after now, so that the count starts just after one.
    int64_t t0 = machine.calendarSeconds();
    // Spinning until the clock passes t0 + 1 makes the count start on a fresh tick, not part-way
    // through a second.
    while (machine.calendarSeconds() <= t0 + 1) {
        if (aborted())
            return 0;
    }
    int64_t t2 = machine.calendarSeconds();
    // If more than a second passed between these two reads, the clock jumped and the count would
    // mean nothing.
    if (machine.calendarSeconds() > t2 + 1)
        return 0;
    int count = 0;
    do {
        ++count;
    } while (machine.calendarSeconds() <= t2 + 1 && !aborted());
    // An abort during counting also gives 0, never a partial count.
    return aborted() ? 0 : count;
}

std::string describeSystem()
{
    platform::Machine& machine = platform::machine();
    uint32_t version = machine.versionWord();
    unsigned major = version & 0xFF;
    unsigned minor = (version >> 8) & 0xFF;
    unsigned build = version >> 16;
    // With the top bit set, the build keeps 15 bits below major version 4 and is 0 from 4 on.
    // Example: 0x0ECE0004 without the top bit is version 4.0, build 3790.
    if (version & 0x80000000u)
        build = major < 4 ? (version >> 16) & 0x7FFF : 0;
    const char* format = "CPU UNKNOWN Ver %u.%u Build %u";
    switch (machine.processorType()) {
    case platform::ProcessorIntel386:
        format = "CPU INTEL 386 Ver %u.%u Build %u";
        break;
    case platform::ProcessorIntel486:
        format = "CPU INTEL 486 Ver %u.%u Build %u";
        break;
    case platform::ProcessorIntelPentium:
        format = "CPU INTEL PENTIUM Ver %u.%u Build %u";
        break;
    case platform::ProcessorMipsR4000:
        format = "CPU MIPS R4000 Ver %u.%u Build %u";
        break;
    case platform::ProcessorAlpha21064:
        format = "CPU ALPHA 21064 Ver %u.%u Build %u";
        break;
    default:
        break;
    }
    return printed(format, major, minor, build);
}

uint32_t checksumExecutable()
{
    static const std::array<uint32_t, 256> table = makeCrcTable();
    // Reset first, so a file that fails to open reports length 0.
    fileLength = 0;
    std::ifstream file(platform::machine().moduleFileName(), std::ios::binary);
    if (!file)
        return 0;
    uint32_t crc = 0;
    char block[65536];
    // Runs while a full block was read or a final short read still delivered bytes; gcount gives
    // their number.
    while (file.read(block, sizeof block) || file.gcount() > 0) {
        for (std::streamsize i = 0; i < file.gcount(); ++i)
            crc = (crc >> 8) ^ table[(crc ^ static_cast<uint8_t>(block[i])) & 0xFF];
        fileLength += static_cast<uint32_t>(file.gcount());
    }
    return crc;
}

uint32_t executableFileLength()
{
    return fileLength;
}

std::string encodeField(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        // Output is always twice the input length, and byte 9 uses the same key byte as byte 1.
        uint8_t b = static_cast<uint8_t>(text[i]) ^ FieldKey[i % 8];
        encoded += digits[b >> 4];
        encoded += digits[b & 0xF];
    }
    return encoded;
}

} // namespace online
