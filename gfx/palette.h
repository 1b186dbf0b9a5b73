// A 256-entry palette: the colours that the framebuffer's indexes stand for.
#pragma once

#include "platform/window.h"

#include <cstdint>
#include <string>

namespace gfx {

struct PaletteEntry {
    uint8_t red = 0, green = 0, blue = 0, flags = 0;
};

class Palette {
public:
    static constexpr uint8_t NoCollapse = 4;

    Palette();
    virtual ~Palette() = default;
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    // A colour ramp from one colour towards another; the end colour itself is
    // one step beyond the last entry.
    void ramp(int start, int count, int fromRed, int fromGreen, int fromBlue, int toRed, int toGreen, int toBlue);
    // The colour table of a 1 x 1 eight-bit BITMAP resource, or of a bitmap
    // file when name is not a resource.
    bool loadFromBitmap(int id);
    bool loadFromBitmap(const std::string& name);
    // Makes the colour table that the window paints with agree with the entries.
    const platform::Rgb* rebuildHandle();
    const platform::Rgb* handle() const { return colours_; }

    uint16_t version = 0x300;
    uint16_t entryCount = 256;
    PaletteEntry entries[256];

private:
    bool loadColourTable(const uint8_t* data, size_t size);
    platform::Rgb colours_[256];
};

} // namespace gfx
