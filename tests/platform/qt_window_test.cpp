// The real window layer under Qt's offscreen platform.
#include "gfx/main_window.h"
#include "platform/cp1252.h"
#include "platform/headless/headless_gamepad.h"
#include "platform/qt/qt_install.h"
#include "platform/qt/qt_window.h"
#include "platform/resources.h"
#include "tests/platform/ramp_frames.h"
#include "text/localizer.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Builds the game's main window through the Qt window system with menu 128, a 440 by 330
// framebuffer and a vertical bar of seven buttons. TearDown destroys the window before it clears
// the placement and the window system.
class QtWindowTest : public ::testing::Test {
protected:
    void SetUp() override { open({}); }
    // (Re)creates the game's window as start-up does, placed as asked.
    void open(const platform::WindowPlacement& placement)
    {
        // The old window goes first, so it is never alive alongside the new one or the newly
        // installed window system.
        window.reset();
        platform::setStartPlacement(placement);
        platform::installQtWindowSystem();
        window = std::make_unique<gfx::MainWindow>("Puckvale");
        window->setMenu(128);
        window->setFramebufferSize(440, 330);
        gfx::ButtonBar& bar = window->buttonBar();
        bar.setupVertical(442, 2, 120);
        // Captions pair by index with commands. The tests rely on button(i) finding them in this
        // order again, so button(4) sends 40010 and button(5) is 40009.
        const std::pair<const char*, int> buttons[7] = {
            {"[bgrp_gamerules]", 50}, {"[bgrp_compoinfo]", 50}, {"[bgrp_comporules]", 50}, {"[bgrp_reg]", 49},
            {"[bgrp_tolvarwww]", 40}, {"[bgrp_clientwww]", 40}, {"[bgrp_send]", 49}};
        const uint32_t commands[7] = {40002, 40030, 40004, 40007, 40010, 40009, 40031};
        for (int i = 0; i < 7; ++i)
            bar.add(new gfx::BarButton(buttons[i].first, commands[i]), buttons[i].second);
        window->create();
        // The cast holds because installQtWindowSystem has just made Qt the window system.
        qt = static_cast<platform::QtWindow*>(window->windowHandle());
        // Lets Qt show and lay out the window before any test measures or grabs it.
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        window.reset();
        platform::setStartPlacement({});
        platform::setWindowSystem(nullptr);
    }

    std::vector<QPushButton*> allButtons()
    {
        std::vector<QPushButton*> all;
        for (int i = 0; i < 7; ++i)
            all.push_back(button(i));
        return all;
    }

    // The picture, the gap and the bar, as the stage holds them.
    QRect group() { return qt->surface()->geometry().united(qt->sideBar()->geometry()); }

    // Maps the bar button at that index, in forEachButton order, to the QPushButton the Qt layer
    // made for it.
    QPushButton* button(int index)
    {
        std::vector<gfx::BarButton*> all;
        window->buttonBar().forEachButton([&](gfx::BarButton& b) { all.push_back(&b); });
        return qt->button(all.at(index)->windowHandle());
    }

    std::unique_ptr<gfx::MainWindow> window;
    platform::QtWindow* qt = nullptr;
};

// The command waits until pumpMessages and is taken once, then takeCommand reads 0. Focus returns
// to the picture, so the game keeps getting keys after a click.
TEST_F(QtWindowTest, ButtonClickRecordsItsCommandAndReturnsTheFocus)
{
    button(4)->setFocus();
    button(4)->click();
    window->pumpMessages();
    EXPECT_EQ(window->takeCommand(), 40010);
    EXPECT_EQ(window->takeCommand(), 0);
    EXPECT_EQ(QApplication::focusWidget(), qt->surface());
}

// Three commands arrive before one take, and only the last (40024) is returned.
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

// Resource 128 has six top entries. Each one with a submenu has id -1, and the ids of all the
// submenu items follow in order. Entry 4 is a blank " " with id 65535, shown disabled in the menu
// bar.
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

// The caption is given in Windows-1252 bytes and appears on the button as the Unicode text. Menu
// text set in Windows-1252 reads back as the same bytes.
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

// The window icon comes from the PNG resources, each size drawn from the
// nearest drawing at least as large, and never larger than the largest.
TEST_F(QtWindowTest, TheWindowIconIsDrawnFromTheIconResources)
{
    // Makes a square PNG of one colour in memory, the form the icon resources take.
    auto png = [](int side, QColor colour) {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    // The resources are registered before open(), which rebuilds the window whose icon is then
    // read.
    platform::registerResource(platform::ResourceType::RcData, 341, png(16, Qt::red));
    platform::registerResource(platform::ResourceType::RcData, 342, png(32, Qt::green));
    open({});
    const QIcon icon = qt->frame()->windowIcon();
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    struct Case {
        int asked, drawn;
        QColor colour;
    };
    // Asked 24, the icon is drawn from 32 scaled down, so green. Asked 64, it stays 32 and is not
    // enlarged. Asked 8, it comes from 16, so red.
    for (const Case& c : {Case{16, 16, Qt::red}, Case{32, 32, Qt::green}, Case{24, 24, Qt::green},
                          Case{64, 32, Qt::green}, Case{8, 8, Qt::red}}) {
        const QImage drawn = icon.pixmap(QSize(c.asked, c.asked)).toImage();
        EXPECT_EQ(drawn.size(), QSize(c.drawn, c.drawn)) << c.asked;
        EXPECT_EQ(QColor(drawn.pixel(c.drawn / 2, c.drawn / 2)), c.colour) << c.asked;
    }
    // The icon resources are removed so later windows do not pick them up.
    platform::unregisterResource(platform::ResourceType::RcData, 341);
    platform::unregisterResource(platform::ResourceType::RcData, 342);
}

TEST_F(QtWindowTest, PresentPaintsTheFramebufferUnderItsPalette)
{
    gfx::Palette palette;
    palette.entries[7] = {10, 200, 30, gfx::Palette::NoCollapse};
    palette.entries[9] = {250, 5, 5, gfx::Palette::NoCollapse};
    palette.rebuildHandle();
    window->setWantedPalette(&palette);
    window->present();
    // pixelCount is checked only after a first present with the palette set, before the buffer is
    // filled.
    ASSERT_EQ(window->pixelCount(), 440u * 330u);
    std::fill(window->pixelData(), window->pixelData() + window->pixelCount(), 7);
    window->setPixel(100, 50, 9);
    window->present();

    // On screen the lookup writes into the window's own buffer, at the
    // picture's place below the menu bar.
    const QPoint at = qt->surface()->mapTo(qt->frame(), QPoint(0, 0));
    // A positive y shows the picture sits below the menu bar. The check at the end of this block
    // relies on that.
    ASSERT_GT(at.y(), 0);
    // grabWindow reads the composed window. The grab() further down renders the surface widget
    // alone, and both must show the same pixels.
    const QImage screen = qt->frame()->screen()->grabWindow(qt->frame()->winId()).toImage();
    EXPECT_EQ(QColor(screen.pixel(at)), QColor(10, 200, 30));
    EXPECT_EQ(QColor(screen.pixel(at + QPoint(100, 50))), QColor(250, 5, 5));
    EXPECT_EQ(QColor(screen.pixel(at + QPoint(99, 50))), QColor(10, 200, 30));
    EXPECT_EQ(QColor(screen.pixel(at + QPoint(439, 329))), QColor(10, 200, 30));
    EXPECT_NE(QColor(screen.pixel(at + QPoint(0, -1))), QColor(10, 200, 30)); // the menu bar's

    QImage shot = qt->surface()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(10, 200, 30));
    EXPECT_EQ(QColor(shot.pixel(100, 50)), QColor(250, 5, 5));
    EXPECT_EQ(QColor(shot.pixel(439, 329)), QColor(10, 200, 30));
}

// A press and release between queries read nonzero once, then 0. Auto-repeat release/press pairs
// are ignored, so the held Space gains no new press bit and reads exactly 0x8000.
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
    // Clears the press bit from the first Space press, so the last check sees only what the
    // repeats did.
    qt->asyncKeyState(platform::KeySpace);
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QString(), true);
    QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(qt->surface(), &repeatUp);
    QCoreApplication::sendEvent(qt->surface(), &repeatDown);
    EXPECT_EQ(qt->asyncKeyState(platform::KeySpace), static_cast<int16_t>(0x8000)) << "held, no new press";
}

// Maximising, F11 and Alt+Enter each flip fullScreenRequested, and the next present carries the
// change out. The client stays at 562 wide, bar x 442 plus width 120, and 330 tall; it does not
// take the whole screen.
TEST_F(QtWindowTest, MaximizeF11AndAltEnterEachAskForFullScreen)
{
    qt->frame()->setWindowState(Qt::WindowMaximized);
    window->pumpMessages();
    EXPECT_TRUE(window->fullScreenRequested);
    window->present();
    EXPECT_TRUE(window->fullScreenActive);
    EXPECT_TRUE(qt->frame()->isFullScreen());
    // The game's client stays the framebuffer and its bar: the layer centres them.
    EXPECT_EQ(qt->clientRect().right, 562);
    EXPECT_EQ(qt->clientRect().bottom, 330);

    QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
    QCoreApplication::sendEvent(qt->surface(), &f11);
    window->pumpMessages();
    EXPECT_FALSE(window->fullScreenRequested);
    window->present();
    EXPECT_FALSE(window->fullScreenActive);
    EXPECT_FALSE(qt->frame()->isFullScreen());

    // Clears any Enter state first, so the last check sees only what Alt+Enter left.
    qt->asyncKeyState(platform::KeyEnter);
    QKeyEvent altEnter(QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier);
    QCoreApplication::sendEvent(qt->surface(), &altEnter);
    window->pumpMessages();
    EXPECT_TRUE(window->fullScreenRequested);
    EXPECT_EQ(qt->asyncKeyState(platform::KeyEnter), 0) << "Alt+Enter is not the game's Enter";
}

// For each scale, the surface is 440 by 330 times the scale. The stage is exactly picture plus
// bar, starting at (0,0). The bar lies at least 2*scale past the picture and is at least 120*scale
// by 328*scale. The placement remembers the scale.
TEST_F(QtWindowTest, PictureAndBarTakeTheScaleAskedFor)
{
    for (int scale = 1; scale <= 4; ++scale) {
        SCOPED_TRACE(scale);
        open({scale, 0, 0});
        EXPECT_EQ(qt->deviceScale(), scale);
        EXPECT_EQ(qt->surface()->size(), QSize(440 * scale, 330 * scale));
        // The window is just the size of picture and bar, which start at its corner.
        EXPECT_EQ(qt->stage()->size(), group().size());
        EXPECT_EQ(group().topLeft(), QPoint(0, 0));
        EXPECT_GE(qt->sideBar()->x(), qt->surface()->width() + 2 * scale);
        EXPECT_GE(qt->sideBar()->width(), 120 * scale);
        EXPECT_GE(qt->sideBar()->height(), 328 * scale);
        EXPECT_EQ(qt->windowedPlacement().scale, scale);
    }
}

// At 2.5 times the scale-1 size, scale 2 fits and scale 3 does not. The picture becomes 880 by
// 660, centred within one pixel each way, and the placement records the client size. A 100 by 100
// request falls back to scale 1 at its smallest size.
TEST_F(QtWindowTest, AResizedWindowShowsTheLargestWholeScaleThatFitsCentred)
{
    open({1, 0, 0});
    QSize one = qt->stage()->size();
    // Room for scale 2 and a bit, but not for 3.
    QSize room(one.width() * 5 / 2, one.height() * 5 / 2);
    // The menu bar's height is added so the stage beneath it gets the whole room.
    qt->frame()->resize(room.width(), room.height() + qt->frame()->menuWidget()->height());
    QCoreApplication::processEvents();
    QSize stage = qt->stage()->size();
    ASSERT_GE(stage.width(), one.width() * 2);
    int scale = qt->deviceScale();
    EXPECT_EQ(scale, 2);
    EXPECT_EQ(qt->surface()->size(), QSize(880, 660));
    QRect shown = group();
    EXPECT_LE(shown.width(), stage.width());
    EXPECT_LE(shown.height(), stage.height());
    EXPECT_LE(std::abs(shown.left() - (stage.width() - shown.right() - 1)), 1) << "centred across";
    EXPECT_LE(std::abs(shown.top() - (stage.height() - shown.bottom() - 1)), 1) << "centred down";
    EXPECT_EQ(qt->windowedPlacement().clientWidth, stage.width());
    EXPECT_EQ(qt->windowedPlacement().clientHeight, stage.height());

    // Too small for even scale 1: the window keeps its smallest size.
    qt->frame()->resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(qt->deviceScale(), 1);
    EXPECT_GE(qt->stage()->width(), one.width());
}

TEST_F(QtWindowTest, ARememberedSizeComesBackWithinTheScreen)
{
    // A scale of 0 with a size restores that exact client size at scale 1. An oversized 9000 by
    // 9000 is held within the screen's available area.
    open({0, 700, 450});
    EXPECT_EQ(qt->stage()->size(), QSize(700, 450));
    EXPECT_EQ(qt->deviceScale(), 1);
    open({0, 9000, 9000});
    QSize screen = qt->frame()->screen()->availableGeometry().size();
    EXPECT_LE(qt->stage()->width(), screen.width());
    EXPECT_LE(qt->stage()->height(), screen.height());
}

TEST_F(QtWindowTest, EachGamePixelIsAWholeBlockOfScreenPixels)
{
    // At scale 3, a checkerboard of colours 1 and 2 must show as 3 by 3 blocks. The top-left 60 by
    // 60 device pixels, 20 by 20 game pixels, are checked.
    open({3, 0, 0});
    gfx::Palette palette;
    palette.entries[1] = {255, 0, 0, gfx::Palette::NoCollapse};
    palette.entries[2] = {0, 0, 255, gfx::Palette::NoCollapse};
    palette.rebuildHandle();
    window->setWantedPalette(&palette);
    window->present();
    uint8_t* pixels = window->pixelData();
    for (int y = 0; y < 330; ++y)
        for (int x = 0; x < 440; ++x)
            pixels[y * 440 + x] = static_cast<uint8_t>(1 + ((x + y) & 1));
    window->present();
    QImage shot = qt->surface()->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(1320, 990));
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            QColor want = ((x / 3 + y / 3) & 1) ? QColor(0, 0, 255) : QColor(255, 0, 0);
            ASSERT_EQ(QColor(shot.pixel(x, y)), want) << x << "," << y;
        }
    }
}

// Counts the paints of the widgets it watches, and keeps the area of each one's last.
class PaintCounter : public QObject {
public:
    // Always returns false, so the watched widget still gets and handles every paint.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints[watched];
            lastRegion[watched] = static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
    std::map<QObject*, int> paints;
    std::map<QObject*, QRegion> lastRegion;
};

// The rink stays while a few things move on it: a present paints the rows
// where they moved, and the screen shows the whole new frame all the same.
TEST_F(QtWindowTest, APresentPaintsWhatChangedAndTheScreenKeepsTheRest)
{
    gfx::Palette palette;
    uint8_t* pixels = platformtest::showRamp(*window, palette);
    // Lets the first full paint finish before the counter is installed, so only the present below
    // is counted.
    QCoreApplication::processEvents();

    PaintCounter counter;
    qt->surface()->installEventFilter(&counter);
    for (int y = 40; y < 45; ++y)
        for (int x = 100; x < 110; ++x)
            pixels[y * 440 + x] = 200;
    pixels[250 * 440 + 300] = 5;
    window->present();
    ASSERT_EQ(counter.paints[qt->surface()], 1);
    // Exactly one paint, covering only the changed parts: the 10 by 5 block at (100,40) and the
    // single pixel at (300,250).
    EXPECT_EQ(counter.lastRegion[qt->surface()], QRegion(100, 40, 10, 5) + QRegion(300, 250, 1, 1));

    const QPoint at = qt->surface()->mapTo(qt->frame(), QPoint(0, 0));
    const QImage screen = qt->frame()->screen()->grabWindow(qt->frame()->winId()).toImage();
    for (int y = 0; y < 330; ++y) {
        for (int x = 0; x < 440; ++x) {
            ASSERT_EQ(QColor(screen.pixel(at + QPoint(x, y))), platformtest::rampColour(pixels[y * 440 + x]))
                << x << "," << y;
        }
    }
}

// Ten different frames give ten surface paints. Repeating the last frame gives none, and the stage
// and buttons stay unpainted. Only a new caption, on button 5, repaints a button.
TEST_F(QtWindowTest, PresentRepaintsThePictureAloneAndTheBarOnlyForANewCaption)
{
    window->present();
    QCoreApplication::processEvents();
    PaintCounter counter;
    qt->surface()->installEventFilter(&counter);
    qt->stage()->installEventFilter(&counter);
    for (QPushButton* b : allButtons())
        b->installEventFilter(&counter);
    for (int frame = 1; frame <= 10; ++frame) {
        std::fill(window->pixelData(), window->pixelData() + window->pixelCount(), static_cast<uint8_t>(frame));
        window->present();
        window->pumpMessages();
    }
    window->present(); // the same frame again: nothing to paint
    window->pumpMessages();
    EXPECT_EQ(counter.paints[qt->surface()], 10);
    EXPECT_EQ(counter.paints[qt->stage()], 0);
    for (QPushButton* b : allButtons())
        EXPECT_EQ(counter.paints[b], 0);

    window->buttonBar().forEachButton([](gfx::BarButton& b) {
        if (b.command() == 40009)
            b.setCaption("www.example.example");
    });
    window->present();
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints[button(5)], 0);
}

// Every language is checked at scales 1 and 2. Each caption line must be at least 6 pixels
// narrower than its button, all lines must fit its height, and the button must end inside the bar.
TEST_F(QtWindowTest, EveryCaptionFitsItsButtonInEveryLanguageAndScale)
{
    for (int scale = 1; scale <= 2; ++scale) {
        open({scale, 0, 0});
        text::Localizer& localizer = text::localizer();
        localizer.attachWindow(qt);
        localizer.setButtonBar(&window->buttonBar());
        for (int language = 0; language < 3; ++language) {
            localizer.load(static_cast<text::Language>(language));
            QCoreApplication::processEvents();
            for (QPushButton* b : allButtons()) {
                SCOPED_TRACE(b->text().toStdString());
                QFontMetrics metrics(b->font());
                int lines = 0;
                for (const QString& line : b->text().split('\n')) {
                    EXPECT_LE(metrics.horizontalAdvance(line) + 6, b->width());
                    ++lines;
                }
                EXPECT_LE(lines * metrics.lineSpacing(), b->height());
                EXPECT_LE(b->geometry().bottom(), qt->sideBar()->height());
            }
        }
        // The localizer lets go of the bar and window before the next open() destroys them.
        localizer.setButtonBar(nullptr);
        localizer.attachWindow(nullptr);
    }
}

// Keys sent to a dialog never reach the game. Arrows sent to the menu bar, when it has keyboard
// focus, stay there. A key held in the game and released in the dialog reads as released.
TEST_F(QtWindowTest, KeysOfAnotherWindowNeverReachTheGame)
{
    QDialog dialog(qt->frame());
    dialog.show();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent enterUp(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &enter);
    QCoreApplication::sendEvent(&dialog, &enterUp);
    EXPECT_EQ(qt->asyncKeyState(platform::KeyEnter), 0);
    QCoreApplication::sendEvent(qt->surface(), &enter);
    EXPECT_NE(qt->asyncKeyState(platform::KeyEnter), 0);

    // The menu bar walked with the keyboard takes the arrows itself.
    QMenuBar* menuBar = qt->frame()->menuBar();
    menuBar->setFocus(Qt::MenuBarFocusReason);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(menuBar, &right);
    EXPECT_EQ(qt->asyncKeyState(platform::KeyRight), 0);
    // Gives focus back to the game for the rest of the test.
    qt->focusMain();

    // Held in the game, let go in the other window: no longer held.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QKeyEvent leftUp(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(qt->surface(), &left);
    // Clears Left's press bit, so the last check shows that the release in the dialog took away
    // the hold.
    qt->asyncKeyState(platform::KeyLeft);
    QCoreApplication::sendEvent(&dialog, &leftUp);
    EXPECT_EQ(qt->asyncKeyState(platform::KeyLeft), 0);
}

// Controller keys join the keyboard's key state. While the keyboard's Space is held, the high bit
// stays set after the controller releases A.
TEST_F(QtWindowTest, ControllerKeysJoinTheKeyboardsKeyState)
{
    platform::HeadlessGamepads pads;
    platform::setGamepads(&pads);
    pads.keys.button(7, platform::PadButton::A, true);
    EXPECT_EQ(qt->asyncKeyState(platform::KeySpace), static_cast<int16_t>(0x8001));
    EXPECT_EQ(qt->asyncKeyState(platform::KeySpace), static_cast<int16_t>(0x8000));
    // The keyboard's Space held beside it, then the controller lets go.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(qt->surface(), &space);
    pads.keys.button(7, platform::PadButton::A, false);
    EXPECT_EQ(qt->asyncKeyState(platform::KeySpace) & 0x8000, 0x8000);
    // The gamepads are removed before the local object goes out of scope.
    platform::setGamepads(nullptr);
}

} // namespace
