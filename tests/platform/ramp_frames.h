// A palette and a frame in which every colour and every pixel differ from
// their neighbours, so a pixel painted from the wrong place shows.
#pragma once

#include "gfx/main_window.h"
#include "gfx/palette.h"

#include <QColor>
#include <cstdint>

namespace platformtest {

inline QColor rampColour(int index)
{
    return QColor(index, 255 - index, (index * 7) & 0xFF);
}

inline void useRampPalette(gfx::Palette& palette)
{
    for (int i = 0; i < 256; ++i)
        palette.entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7),
                              gfx::Palette::NoCollapse};
    palette.rebuildHandle();
}

inline uint8_t rampIndex(int x, int y)
{
    return static_cast<uint8_t>((x * 13 + y * 29) & 0xFF);
}

inline void fillRamp(uint8_t* pixels, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * width + x] = rampIndex(x, y);
}

// Puts the ramp on `window` under `palette`, presented; its pixels.
inline uint8_t* showRamp(gfx::MainWindow& window, gfx::Palette& palette)
{
    useRampPalette(palette);
    window.setWantedPalette(&palette);
    window.present();
    fillRamp(window.pixelData(), 440, 330);
    window.present();
    return window.pixelData();
}

} // namespace platformtest
