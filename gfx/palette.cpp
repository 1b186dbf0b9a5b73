/*
 * Fills the 256 colour entries, either as a ramp or from the colour table of an eight-bit bitmap,
 * and then copies them into colours_, the array that handle() returns. Every method here that
 * writes entries calls rebuildHandle last, so the array matches them; code that edits entries
 * directly must call it too. A new palette holds a 236-entry ramp from white towards black, and
 * entries 236 to 255 keep their zero defaults.
 */
#include "gfx/palette.h"

#include "platform/resources.h"

#include <cstdlib>
#include <vector>

namespace gfx {
namespace {

uint32_t readU32(const uint8_t* p)
{
    // Little-endian, as bitmap headers store their fields.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

Palette::Palette()
{
    // Example: each channel steps by -255/236 ≈ -1.08, so entry 235 gets 255 + int(-253.9) = 2
    // rather than 0.
    ramp(0, 236, 255, 255, 255, 0, 0, 0);
}

void Palette::ramp(int start, int count, int fromRed, int fromGreen, int fromBlue, int toRed, int toGreen, int toBlue)
{
    // A negative count uses its magnitude. A start of 256 or more makes n zero or negative, so
    // nothing is written.
    int n = std::abs(count);
    if (n > 256)
        n = 256;
    if (start < 0)
        start = 0;
    if (start + n > 256)
        n = 256 - start;
    const uint8_t from[3] = {static_cast<uint8_t>(fromRed), static_cast<uint8_t>(fromGreen),
                             static_cast<uint8_t>(fromBlue)};
    const uint8_t to[3] = {static_cast<uint8_t>(toRed), static_cast<uint8_t>(toGreen), static_cast<uint8_t>(toBlue)};
    float step[3];
    for (int c = 0; c < 3; ++c)
        step[c] = n ? (static_cast<float>(to[c]) - static_cast<float>(from[c])) / static_cast<float>(n) : 0.0f;
    for (int i = 0; i < n; ++i) {
        PaletteEntry& e = entries[start + i];
        e.red = static_cast<uint8_t>(from[0] + static_cast<int>(static_cast<float>(i) * step[0]));
        e.green = static_cast<uint8_t>(from[1] + static_cast<int>(static_cast<float>(i) * step[1]));
        e.blue = static_cast<uint8_t>(from[2] + static_cast<int>(static_cast<float>(i) * step[2]));
        e.flags = NoCollapse;
    }
    rebuildHandle();
}

bool Palette::loadColourTable(const uint8_t* data, size_t size)
{
    // A bitmap file carries a 14-byte file header before the resource's bytes.
    if (size >= 14 && data[0] == 'B' && data[1] == 'M') {
        data += 14;
        size -= 14;
    }
    // A 40-byte info header is the smallest accepted. Its size sits at offset 0, the bits per
    // pixel at offset 14 and the number of colours used at offset 32.
    if (size < 40)
        return false;
    uint32_t headerSize = readU32(data);
    uint16_t bitCount = static_cast<uint16_t>(data[14] | (data[15] << 8));
    uint32_t coloursUsed = readU32(data + 32);
    // A header size larger than the data is rejected, which keeps the table start inside the
    // bytes.
    if (headerSize < 40 || headerSize > size || bitCount != 8)
        return false;
    // Only whole four-byte entries after the header count. Each entry is stored as blue, green,
    // red and a spare byte.
    uint32_t available = static_cast<uint32_t>((size - headerSize) / 4);
    // A colours-used field of 0 means a full table. Example: 16 colours with room for 256 copies
    // 16 entries and blacks out the rest.
    uint32_t wanted = coloursUsed == 0 || coloursUsed > 256 ? 256 : coloursUsed;
    uint32_t n = wanted < available ? wanted : available;
    // On failure the entries and colours_ are left as they were.
    if (n == 0)
        return false;
    const uint8_t* table = data + headerSize;
    for (uint32_t i = 0; i < 256; ++i) {
        if (i < n) {
            entries[i].blue = table[4 * i];
            entries[i].green = table[4 * i + 1];
            entries[i].red = table[4 * i + 2];
        } else {
            entries[i].red = entries[i].green = entries[i].blue = 0;
        }
        entries[i].flags = NoCollapse;
    }
    rebuildHandle();
    return true;
}

bool Palette::loadFromBitmap(int id)
{
    // A missing resource is reported as false, and the palette is not changed.
    platform::ResourceBytes bytes = platform::findResource(platform::ResourceType::Bitmap, id);
    if (!bytes)
        return false;
    return loadColourTable(bytes.data, bytes.size);
}

bool Palette::loadFromBitmap(const std::string& name)
{
    std::vector<uint8_t> file;
    if (!platform::readWholeFile(name, file))
        return false;
    return loadColourTable(file.data(), file.size());
}

const platform::Rgb* Palette::rebuildHandle()
{
    for (int i = 0; i < 256; ++i)
        colours_[i] = {entries[i].red, entries[i].green, entries[i].blue};
    return colours_;
}

} // namespace gfx
