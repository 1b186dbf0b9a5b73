// The main window over the headless window layer.
#include "gfx/main_window.h"
#include "platform/headless/headless_window.h"

#include <gtest/gtest.h>

namespace {

// Hands out headless windows that list the display modes a test sets up.
struct ModeListingSystem final : platform::WindowSystem {
    // Each window gets the fixture's mode list only when one was set, so an empty list leaves the
    // headless window's own modes. The accept flag is copied onto every window; the fallback test
    // sets it to false and then expects each mode attempt to be logged and full screen never to
    // become active.
    std::unique_ptr<platform::Window> createWindow() override
    {
        auto window = std::make_unique<platform::HeadlessWindow>();
        if (!modes.empty())
            window->displayModes = modes;
        window->acceptModeChanges = accept;
        return window;
    }
    // Message boxes do nothing here.
    void messageBox(const std::string&, const std::string&) override {}
    std::vector<platform::DisplayMode> modes;
    bool accept = true;
};

// Registers the mode-listing system as the window system and builds a 440 x 330 picture with a
// vertical bar of two buttons. TearDown clears the registration so that no later test finds this
// fixture's system.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { build(); }
    void TearDown() override { platform::setWindowSystem(nullptr); }

    // The window system is set before the window is built, and the menu, picture size and buttons
    // are set before create(). Tests that change system.modes or accept call build() again, and
    // the new settings reach the fresh window.
    void build()
    {
        platform::setWindowSystem(&system);
        window = std::make_unique<gfx::MainWindow>("Puckvale");
        gfx::MainWindow& w = *window;
        w.setMenu(128);
        w.setFramebufferSize(440, 330);
        // The bar begins at x 442, two columns right of the 440-wide picture. Its width is 2 + 120
        // = 122, as the BarButton test checks, which makes the client 440 + 122 = 562 wide.
        w.buttonBar().setupVertical(442, 2, 120);
        w.buttonBar().add(new gfx::BarButton("[bgrp_gamerules]", 40002), 50);
        w.buttonBar().add(new gfx::BarButton("[bgrp_tolvarwww]", 40010), 40);
        w.create();
    }
    // A plain downcast is enough because createWindow only ever makes HeadlessWindow objects.
    platform::HeadlessWindow& layer() { return static_cast<platform::HeadlessWindow&>(*window->windowHandle()); }
    platform::Message sys(platform::SysCommand command)
    {
        platform::Message m;
        m.kind = platform::MessageKind::SysCommand;
        m.sysCommand = command;
        return m;
    }

    ModeListingSystem system;
    std::unique_ptr<gfx::MainWindow> window;
};

// Outside full screen the picture sits at the client's top-left corner, and the first button keeps
// the x of 442 set in build().
TEST_F(MainWindowTest, PicturePaintedAtTheOriginOfA562By330Client)
{
    EXPECT_EQ(window->clientWidth(), 562);
    EXPECT_EQ(window->clientHeight(), 330);
    window->present();
    EXPECT_EQ(layer().paints, 1);
    EXPECT_EQ(layer().paintedX, 0);
    EXPECT_EQ(layer().paintedY, 0);
    EXPECT_EQ(layer().paintedWidth, 440);
    EXPECT_EQ(layer().buttons.begin()->second.x, 442);
}

// After the first, a present paints only what changed; anything that may have
// shown another frame in between makes the next one whole again.
TEST_F(MainWindowTest, APresentPaintsWhatChangedSinceTheFramePaintedLast)
{
    // The first present is whole. updatedAreas only gets an entry for a partial present, so it is
    // still empty here.
    window->present();
    const int whole = layer().paints;
    ASSERT_TRUE(layer().updatedAreas.empty());

    // A single pixel at (10, 20) gives the half-open rect {10, 20, 11, 21}. Its colour lands at
    // row-major offset 20 * 440 + 10 of the 440-wide painted pixels.
    window->setPixel(10, 20, 3);
    window->present();
    ASSERT_EQ(layer().updatedAreas.size(), 1u);
    EXPECT_EQ(layer().updatedAreas[0], (std::vector<platform::Rect>{{10, 20, 11, 21}}));
    EXPECT_EQ(layer().paintedPixels[20 * 440 + 10], 3);
    // With nothing changed, the present still paints once and records an empty area list.
    window->present();
    EXPECT_TRUE(layer().updatedAreas[1].empty()) << "nothing changed";
    EXPECT_EQ(layer().paints, whole + 1);

    // A paint the window system asked for by itself.
    platform::Message paint;
    // The paint comes from the layer, not from present(). After it is pumped, the next present is
    // whole and adds no area list, so the count stays at 2.
    paint.kind = platform::MessageKind::Paint;
    layer().post(paint);
    window->pumpMessages();
    window->setPixel(10, 21, 3);
    window->present();
    EXPECT_EQ(layer().updatedAreas.size(), 2u) << "whole";

    // presentWhole logs no area list. The next present, with one changed pixel, is partial again
    // and brings the count to 3.
    window->presentWhole();
    EXPECT_EQ(layer().updatedAreas.size(), 2u) << "whole";
    window->setPixel(10, 22, 3);
    window->present();
    EXPECT_EQ(layer().updatedAreas.size(), 3u);
}

TEST_F(MainWindowTest, NothingIsPaintedBeforeTheFirstPresent)
{
    // Before any present the window reports a 16 x 16 bitmap rather than 440 x 330, and a paint
    // forced by the layer draws nothing.
    EXPECT_EQ(window->pixelCount(), 16u * 16u) << "a fresh bitmap until the first present";
    layer().invalidateAndUpdate();
    EXPECT_EQ(layer().paints, 0);
}

TEST_F(MainWindowTest, AskingForTheCurrentPaletteDoesNotRebuild)
{
    // Handing over the same palette object again is not a change, so no rebuild happens. Only
    // reselectPalette forces one rebuild at the next present.
    gfx::Palette palette;
    window->setWantedPalette(&palette);
    window->present();
    int rebuilds = window->sectionRebuilds;
    for (int i = 0; i < 5; ++i) {
        window->setWantedPalette(&palette);
        window->present();
    }
    EXPECT_EQ(window->sectionRebuilds, rebuilds);
    window->reselectPalette = true;
    window->present();
    EXPECT_EQ(window->sectionRebuilds, rebuilds + 1);
}

TEST_F(MainWindowTest, FullScreenRoundTripReselectsThePalette)
{
    window->present();
    int rebuilds = window->sectionRebuilds;
    // The first Maximize only sets the request; the next present carries it out and rebuilds once.
    // A second Maximize leaves full screen with one more rebuild and returns the button to 442.
    layer().post(sys(platform::SysCommand::Maximize));
    window->pumpMessages();
    EXPECT_TRUE(window->fullScreenRequested);
    window->present();
    EXPECT_TRUE(window->fullScreenActive);
    EXPECT_EQ(window->sectionRebuilds, rebuilds + 1);
    // Centred in 640 x 480: the buttons follow the picture.
    EXPECT_EQ(layer().paintedX, (layer().clientRect().right - 562) / 2);
    EXPECT_EQ(layer().buttons.begin()->second.x, 442 + layer().paintedX);

    layer().post(sys(platform::SysCommand::Maximize));
    window->pumpMessages();
    window->present();
    EXPECT_FALSE(window->fullScreenActive);
    EXPECT_EQ(window->sectionRebuilds, rebuilds + 2);
    EXPECT_EQ(layer().buttons.begin()->second.x, 442);
}

TEST_F(MainWindowTest, WithoutAMatchingModeTheRequestStandsAndIsRetried)
{
    // None of these records matches, not even the 8-bit 640 x 480 one at 75. No change is
    // attempted, and the request stays set across presents.
    system.modes = {{8, 800, 600, 60, 0}, {16, 640, 480, 60, 0}, {8, 640, 480, 75, 0}};
    build();
    layer().post(sys(platform::SysCommand::Maximize));
    window->pumpMessages();
    window->present();
    window->present();
    EXPECT_TRUE(window->fullScreenRequested);
    EXPECT_FALSE(window->fullScreenActive);
    EXPECT_TRUE(layer().changeLog.empty()) << "no record matched, so no mode was asked for";
}

TEST_F(MainWindowTest, ModeAttemptsFollowFrequenciesThenFallbacks)
{
    // Both records match, and each change is refused. Each record is tried three ways, so one
    // present logs 2 x 3 = 6 attempts. Sorting puts frequency 0 first although it is listed
    // second. A second present repeats all six, for 12.
    system.modes = {{8, 640, 480, 1, 0}, {8, 640, 480, 0, 0}};
    system.accept = false;
    build();
    window->fullScreenRequested = true;
    window->present();
    // Per matching record: as listed, then mode 0 with 8/640/480, then size only.
    ASSERT_EQ(layer().changeLog.size(), 6u);
    EXPECT_EQ(layer().changeLog[0].frequency, 0) << "frequency 0 is tried before 1";
    EXPECT_EQ(layer().changeLog[1].fields,
              platform::ModeBitsPerPel | platform::ModePelsWidth | platform::ModePelsHeight);
    EXPECT_EQ(layer().changeLog[2].fields, platform::ModePelsWidth | platform::ModePelsHeight);
    EXPECT_FALSE(window->fullScreenActive);
    window->present();
    EXPECT_EQ(layer().changeLog.size(), 12u) << "retried at every present";
}

TEST_F(MainWindowTest, FrameActionsAreSuppressed)
{
    // Double-clicks on the caption or the system-menu icon, a press on the system-menu icon and
    // the Size system command all come back Handled. None of them sets a full-screen request.
    const std::pair<platform::MessageKind, platform::HitArea> handled[] = {
        {platform::MessageKind::NcDoubleClick, platform::HitArea::Caption},
        {platform::MessageKind::NcDoubleClick, platform::HitArea::SysMenu},
        {platform::MessageKind::NcButtonDown, platform::HitArea::SysMenu},
    };
    for (auto [kind, hit] : handled) {
        platform::Message m;
        m.kind = kind;
        m.hit = hit;
        layer().post(m);
    }
    layer().post(sys(platform::SysCommand::Size));
    window->pumpMessages();
    for (auto result : layer().results)
        EXPECT_EQ(result, platform::MessageResult::Handled);
    EXPECT_FALSE(window->fullScreenRequested);
}

TEST_F(MainWindowTest, ButtonClickRecordsItsCommandAndReturnsTheFocus)
{
    // The menu choice 40001 comes first and the click on the second button (40010) comes after it.
    // takeCommand yields only 40010, and taking it again yields 0. The click also gives the focus
    // back to the main window.
    platform::ButtonHandle second = std::next(layer().buttons.begin())->first;
    layer().chooseMenuItem(40001);
    layer().clickButton(second);
    window->pumpMessages();
    EXPECT_TRUE(layer().focusOnMain);
    EXPECT_EQ(window->takeCommand(), 40010);
    EXPECT_EQ(window->takeCommand(), 0);
}

TEST_F(MainWindowTest, QuittingLeavesFullScreenAndStopsPainting)
{
    // Close sets quitting and leaves full screen at once. From then on present paints nothing, so
    // the paint count stays the same.
    window->fullScreenRequested = true;
    window->present();
    ASSERT_TRUE(window->fullScreenActive);
    int paints = layer().paints;
    platform::Message close;
    close.kind = platform::MessageKind::Close;
    layer().post(close);
    window->pumpMessages();
    EXPECT_TRUE(window->isQuitting());
    EXPECT_FALSE(window->fullScreenActive);
    window->present();
    EXPECT_EQ(layer().paints, paints);
}

TEST(BarButton, CaptionLimitAndLayout)
{
    // A 49-character caption is kept, while a 50-character one is replaced by a fixed message.
    gfx::BarButton button(std::string(49, 'x'), 1);
    EXPECT_EQ(button.caption(), std::string(49, 'x'));
    button.setCaption(std::string(50, 'x'));
    EXPECT_EQ(button.caption(), "caption to long");

    gfx::ButtonBar bar;
    auto* early = new gfx::BarButton("a", 1);
    // add fails before setupVertical and the caller keeps the button, which is why the test
    // deletes it itself.
    EXPECT_FALSE(bar.add(early, 40));
    EXPECT_EQ(bar.size(), 0);
    delete early;
    bar.setupVertical(442, 2, 120);
    auto* tall = new gfx::BarButton("b", 2);
    bar.add(tall, 46);
    EXPECT_TRUE(tall->multiline());
    EXPECT_EQ(bar.width(), 122);
}

} // namespace
