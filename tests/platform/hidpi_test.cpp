// On a screen of device pixel ratio 2 every game pixel is a whole block of
// device pixels, nearest-neighbour, with nothing smoothed between blocks.
#include "gfx/main_window.h"
#include "platform/qt/qt_install.h"
#include "platform/qt/qt_window.h"
#include "tests/platform/ramp_frames.h"

#include <QBackingStore>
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
    uint8_t* pixels = platformtest::showRamp(*window, palette);

    QImage shot = qt->surface()->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(880, 660));
    for (int y = 0; y < 660; ++y) {
        for (int x = 0; x < 880; ++x) {
            ASSERT_EQ(QColor(shot.pixel(x, y)), platformtest::rampColour(platformtest::rampIndex(x / 2, y / 2)))
                << x << "," << y;
        }
    }

    // A few pixels changed are painted alone, as blocks in place; the
    // screen shows the whole frame.
    for (int y = 100; y < 103; ++y)
        for (int x = 50; x < 60; ++x)
            pixels[y * 440 + x] = 17;
    pixels[329 * 440 + 439] = 18;
    window->present();
    // Read from the window's own buffer, in device pixels.
    QPaintDevice* store = qt->frame()->backingStore()->paintDevice();
    ASSERT_EQ(store->devType(), QInternal::Image);
    const QImage& screen = *static_cast<QImage*>(store);
    const QPoint at = qt->surface()->mapTo(qt->frame(), QPoint(0, 0)) * 2;
    for (int y = 0; y < 660; ++y) {
        for (int x = 0; x < 880; ++x) {
            ASSERT_EQ(QColor(screen.pixel(at + QPoint(x, y))), platformtest::rampColour(pixels[(y / 2) * 440 + x / 2]))
                << x << "," << y;
        }
    }
    window.reset();
    platform::setWindowSystem(nullptr);
}

} // namespace
