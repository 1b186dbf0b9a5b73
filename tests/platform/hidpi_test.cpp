// On a screen of device pixel ratio 2 every game pixel is a whole block of
// device pixels, nearest-neighbour, with nothing smoothed between blocks.
#include "gfx/main_window.h"
#include "platform/qt/qt_install.h"
#include "platform/qt/qt_window.h"

#include <QCoreApplication>
#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Before main, so before Qt reads it.
const bool doubleDensity = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

TEST(HiDpiTest, EachGamePixelIsAnExactBlockOfDevicePixels)
{
    ASSERT_TRUE(doubleDensity);
    platform::setStartPlacement({1, 0, 0});
    platform::installQtWindowSystem();
    auto window = std::make_unique<gfx::MainWindow>("Puckvale");
    window->setFramebufferSize(440, 330);
    window->buttonBar().setupVertical(442, 2, 120);
    window->buttonBar().add(new gfx::BarButton("[bgrp_send]", 40031), 49);
    window->create();
    auto* qt = static_cast<platform::QtWindow*>(window->windowHandle());
    QCoreApplication::processEvents();
    ASSERT_DOUBLE_EQ(qt->surface()->devicePixelRatioF(), 2.0);
    EXPECT_EQ(qt->deviceScale(), 2);
    EXPECT_EQ(qt->surface()->size(), QSize(440, 330)) << "logical pixels";

    gfx::Palette palette;
    for (int i = 0; i < 256; ++i)
        palette.entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7),
                              gfx::Palette::NoCollapse};
    palette.rebuildHandle();
    window->setWantedPalette(&palette);
    window->present();
    uint8_t* pixels = window->pixelData();
    for (int y = 0; y < 330; ++y)
        for (int x = 0; x < 440; ++x)
            pixels[y * 440 + x] = static_cast<uint8_t>((x * 13 + y * 29) & 0xFF);
    window->present();

    QImage shot = qt->surface()->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(880, 660));
    for (int y = 0; y < 660; ++y) {
        for (int x = 0; x < 880; ++x) {
            int index = ((x / 2) * 13 + (y / 2) * 29) & 0xFF;
            QColor want(index, 255 - index, (index * 7) & 0xFF);
            ASSERT_EQ(QColor(shot.pixel(x, y)), want) << x << "," << y;
        }
    }
    window.reset();
    platform::setWindowSystem(nullptr);
}

} // namespace
