// The real window layer under Qt's offscreen platform.
#include "gfx/main_window.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_install.h"
#include "platform/qt/qt_window.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class QtWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::installQtWindowSystem();
        window = std::make_unique<gfx::MainWindow>("Puckvale");
        window->setMenu(128);
        window->setFramebufferSize(440, 330);
        gfx::ButtonBar& bar = window->buttonBar();
        bar.setupVertical(442, 2, 120);
        const std::pair<const char*, int> buttons[7] = {
            {"[bgrp_gamerules]", 50}, {"[bgrp_compoinfo]", 50}, {"[bgrp_comporules]", 50}, {"[bgrp_reg]", 49},
            {"[bgrp_tolvarwww]", 40}, {"[bgrp_clientwww]", 40}, {"[bgrp_send]", 49}};
        const uint32_t commands[7] = {40002, 40030, 40004, 40007, 40010, 40009, 40031};
        for (int i = 0; i < 7; ++i)
            bar.add(new gfx::BarButton(buttons[i].first, commands[i]), buttons[i].second);
        window->create();
        qt = static_cast<platform::QtWindow*>(window->windowHandle());
    }
    void TearDown() override
    {
        window.reset();
        platform::setWindowSystem(nullptr);
    }

    QPushButton* button(int index)
    {
        std::vector<gfx::BarButton*> all;
        window->buttonBar().forEachButton([&](gfx::BarButton& b) { all.push_back(&b); });
        return qt->button(all.at(index)->windowHandle());
    }

    std::unique_ptr<gfx::MainWindow> window;
    platform::QtWindow* qt = nullptr;
};

TEST_F(QtWindowTest, ButtonClickRecordsItsCommandAndReturnsTheFocus)
{
    button(4)->setFocus();
    button(4)->click();
    window->pumpMessages();
    EXPECT_EQ(window->takeCommand(), 40010);
    EXPECT_EQ(window->takeCommand(), 0);
    EXPECT_EQ(QApplication::focusWidget(), qt->surface());
}

TEST_F(QtWindowTest, OnlyTheLastCommandBeforeATakeSurvives)
{
    QMenuBar* bar = qt->frame()->menuBar();
    QAction* gameMenu = bar->actions().at(0);
    gameMenu->menu()->actions().at(0)->trigger(); // new game
    button(0)->click();
    gameMenu->menu()->actions().at(2)->trigger(); // quit
    window->pumpMessages();
    EXPECT_EQ(window->takeCommand(), 40024);
}

TEST_F(QtWindowTest, MenuBarHoldsResource128)
{
    platform::Menu* menu = qt->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->itemCount(), 6);
    std::vector<int> ids;
    for (int i = 0; i < menu->itemCount(); ++i) {
        if (platform::Menu* sub = menu->subMenu(i)) {
            EXPECT_EQ(menu->itemId(i), -1);
            for (int j = 0; j < sub->itemCount(); ++j)
                ids.push_back(sub->itemId(j));
        }
    }
    const std::vector<int> expected = {40001, 40028, 40024, 40002, 40030, 40004, 40006, 40007, 40031,
                                       40010, 40009, 40032, 40033, 40034, 40035, 40029, 40025, 40026};
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(menu->itemText(4), " ");
    EXPECT_EQ(menu->itemId(4), 65535);
    EXPECT_FALSE(qt->frame()->menuBar()->actions().at(4)->isEnabled());
}

TEST_F(QtWindowTest, TextsCrossTheLayerAsWindows1252)
{
    window->buttonBar().forEachButton([](gfx::BarButton& b) {
        if (b.command() == 40030)
            b.setCaption("T\xE4vlings-\ninformation \x96 \xC5\xC4\xD6\xA0\xE9");
    });
    EXPECT_EQ(button(1)->text(), QString::fromUtf8("Tävlings-\ninformation – ÅÄÖ\u00A0é"));
    qt->menu()->setItemText(0, -1, "Peli & \xE5\xE4\xF6");
    EXPECT_EQ(qt->menu()->itemText(0), "Peli & \xE5\xE4\xF6");
}

TEST_F(QtWindowTest, PresentPaintsTheFramebufferUnderItsPalette)
{
    gfx::Palette palette;
    palette.entries[7] = {10, 200, 30, gfx::Palette::NoCollapse};
    palette.entries[9] = {250, 5, 5, gfx::Palette::NoCollapse};
    palette.rebuildHandle();
    window->setWantedPalette(&palette);
    window->present();
    ASSERT_EQ(window->pixelCount(), 440u * 330u);
    std::fill(window->pixelData(), window->pixelData() + window->pixelCount(), 7);
    window->setPixel(100, 50, 9);
    window->present();
    QImage shot = qt->surface()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(10, 200, 30));
    EXPECT_EQ(QColor(shot.pixel(100, 50)), QColor(250, 5, 5));
    EXPECT_EQ(QColor(shot.pixel(439, 329)), QColor(10, 200, 30));
}

TEST_F(QtWindowTest, KeysReportDownAndPressedSinceAndIgnoreAutoRepeat)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(qt->surface(), &press);
    QCoreApplication::sendEvent(qt->surface(), &release);
    EXPECT_NE(qt->asyncKeyState(platform::KeyLeft), 0) << "pressed since the last query";
    EXPECT_EQ(qt->asyncKeyState(platform::KeyLeft), 0);

    QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(qt->surface(), &down);
    qt->asyncKeyState(platform::KeySpace);
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QString(), true);
    QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(qt->surface(), &repeatUp);
    QCoreApplication::sendEvent(qt->surface(), &repeatDown);
    EXPECT_EQ(qt->asyncKeyState(platform::KeySpace), static_cast<int16_t>(0x8000)) << "held, no new press";
}

TEST_F(QtWindowTest, MaximizeTogglesTheFullScreenRequest)
{
    qt->frame()->setWindowState(Qt::WindowMaximized);
    window->pumpMessages();
    EXPECT_TRUE(window->fullScreenRequested);
    window->present();
    EXPECT_TRUE(window->fullScreenActive);
    platform::Rect client = qt->clientRect();
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    // Picture and bar are centred together in the 640 x 480 mode.
    QRect first = button(0)->geometry();
    int k = std::max(1, std::min(qt->surface()->width() / 640, qt->surface()->height() / 480));
    EXPECT_EQ(first.width(), 120 * k);
    EXPECT_EQ(first.x(), (qt->surface()->width() - 640 * k) / 2 + (39 + 442) * k);
    // (The offscreen platform deactivates a full-screen window, which by itself
    // leaves full screen; so the request is withdrawn directly here.)
    window->fullScreenRequested = false;
    window->present();
    EXPECT_FALSE(window->fullScreenActive);
    EXPECT_EQ(qt->clientRect().right, 562);
}

} // namespace
