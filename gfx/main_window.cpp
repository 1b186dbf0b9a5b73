/*
 * Runs the one top-level window: it owns the platform window, a button bar beside the picture, and
 * a framebuffer whose pixels are borrowed from its own section buffer. onMessage only records
 * commands and fullscreen or palette requests as flags. present applies them in order: display
 * mode, then palette, then a repaint of the picture, so mode changes happen only between frames.
 * The menu and framebuffer size can change only before create.
 */
#include "gfx/main_window.h"

#include "resources/menus.h"

namespace gfx {
namespace {

constexpr int FullScreenWidth = 640;
constexpr int FullScreenHeight = 480;
constexpr int FullScreenBits = 8;
// Frame and caption around the client area of the windowed mode.
constexpr int FrameWidth = 6;
constexpr int FrameHeight = 44;

} // namespace

MainWindow::MainWindow(const std::string& title) : title_(title)
{
    logicalWidth = 320;
    logicalHeight = 256;
    wantedPalette_ = &ownPalette_;
    window_ = platform::windowSystem().createWindow();
    // The desktop size at start is kept so the window can cover that desktop again around mode
    // switches.
    startScreenWidth_ = window_->screenWidth();
    startScreenHeight_ = window_->screenHeight();
    displayModes_ = window_->enumDisplayModes();
}

MainWindow::~MainWindow()
{
    // The section goes before the pixels that point into it.
    pixels.release();
    window_.reset();
}

void MainWindow::setMenu(uint16_t menuResourceId)
{
    // Once the window exists, a new menu id is ignored.
    if (!window_->exists())
        menuResource_ = menuResourceId;
}

void MainWindow::setFramebufferSize(int32_t framebufferWidth, int32_t framebufferHeight)
{
    if (window_->exists())
        return;
    logicalWidth = framebufferWidth;
    logicalHeight = framebufferHeight;
}

void MainWindow::create()
{
    if (window_->exists())
        return;
    // Client width is the bar width (button width plus 2) plus the picture. Buttons 80 wide and
    // the default 320 give 402.
    clientWidth_ = buttonBar_.width() + logicalWidth;
    clientHeight_ = logicalHeight;
    // Only the main menu id maps to a template; any other id gives a window without a menu.
    const platform::MenuTemplate* menu = menuResource_ == resources::MainMenuId ? &resources::mainMenu() : nullptr;
    window_->create(title_, clientWidth_, clientHeight_, menu, this);
    // Buttons need the window as their parent, so they are made after it; buttons added later are
    // not created here.
    buttonBar_.createAll(window_.get());
}

void MainWindow::pumpMessages()
{
    if (window_->exists())
        window_->pumpMessages();
}

uint16_t MainWindow::takeCommand()
{
    // Taking a command clears it, so each click is delivered once; a second click before
    // takeCommand replaces the first.
    uint16_t command = currentCommand_;
    currentCommand_ = 0;
    return command;
}

void MainWindow::requestQuit()
{
    leaveFullScreen();
    quitting_ = true;
}

platform::MessageResult MainWindow::onMessage(const platform::Message& message)
{
    using platform::MessageKind;
    using platform::MessageResult;
    switch (message.kind) {
    case MessageKind::Command: {
        uint32_t command = buttonBar_.commandFor(message.control);
        // A bar button maps through its handle. Anything else uses the low 16 bits of the
        // message's command.
        currentCommand_ = static_cast<uint16_t>(command ? command : static_cast<uint32_t>(message.command) & 0xFFFF);
        // The arrow keys must keep steering after a click on the bar.
        window_->focusMain();
        return MessageResult::Handled;
    }
    case MessageKind::Destroy:
        requestQuit();
        return MessageResult::Default;
    case MessageKind::Activate:
        // Fullscreen is dropped only when another window takes the foreground.
        if (message.inactive && !window_->isForeground())
            leaveFullScreen();
        return MessageResult::Default;
    case MessageKind::Paint:
        paint();
        return MessageResult::Handled;
    case MessageKind::Close:
        leaveFullScreen();
        return MessageResult::Default;
    case MessageKind::QueryOpen:
        fullScreenActive = false;
        // On reopening from minimised, fullscreen is asked for again if it was active at Minimize.
        fullScreenRequested = restoreFullScreen;
        return MessageResult::Default;
    case MessageKind::NcButtonDown:
        return message.hit == platform::HitArea::SysMenu ? MessageResult::Handled : MessageResult::Default;
    case MessageKind::NcDoubleClick:
        return message.hit == platform::HitArea::Other ? MessageResult::Default : MessageResult::Handled;
    case MessageKind::SysCommand:
        switch (message.sysCommand) {
        case platform::SysCommand::Maximize:
            // This only toggles the request; the next present carries it out.
            fullScreenRequested = !fullScreenRequested;
            return MessageResult::Handled;
        case platform::SysCommand::Size:
            return MessageResult::Handled;
        case platform::SysCommand::Minimize:
            restoreFullScreen = fullScreenActive;
            leaveFullScreen();
            return MessageResult::Default;
        case platform::SysCommand::Other:
            return MessageResult::Default;
        }
        return MessageResult::Default;
    case MessageKind::Mouse:
        return MessageResult::Handled;
    case MessageKind::Moving:
        // In fullscreen the proposed rectangle is reset to the current one, so the window stays
        // where it is.
        if (fullScreenActive && message.proposed)
            *message.proposed = window_->windowRect();
        return MessageResult::Default;
    case MessageKind::QueryNewPalette:
        reselectPalette = true;
        return MessageResult::Handled;
    }
    return MessageResult::Default;
}

platform::Rect MainWindow::pictureArea() const
{
    platform::Rect client = window_->clientRect();
    // Centres the picture in the width left over by the bar. A 402-wide client with a 320 picture
    // and an 82 bar gives x = 0.
    int32_t x = (client.right - logicalWidth - buttonBar_.width()) / 2;
    int32_t y = (client.bottom - logicalHeight) / 2;
    return {x, y, x + logicalWidth, y + logicalHeight};
}

void MainWindow::paint()
{
    // A paint the system asked for by itself may show a frame the changes
    // were not taken against.
    if (!presenting_)
        changes_.forget();
    // Nothing is shown until rebuildSection has supplied pixels and colours.
    if (pixelCount() == 0 || !sectionColours_)
        return;
    const platform::Rect area = pictureArea();
    const int32_t x = area.left, y = area.top;
    window_->paintPixels(pixelData(), width, height, sectionColours_, x, y);
    // The buttons follow the picture's offset, and are moved only when it changes.
    if (x != pictureX_ || y != pictureY_) {
        buttonBar_.moveAll(x, y);
        pictureX_ = x;
        pictureY_ = y;
    }
}

void MainWindow::present()
{
    if (!window_->exists())
        return;
    // Fullscreen goes first, so paletteStep sees the reselectPalette set by a mode switch in the
    // same present.
    fullScreenStep();
    paletteStep();
    if (!quitting_)
        presentPicture();
}

void MainWindow::presentPicture()
{
    presenting_ = true;
    const platform::Rect area = pictureArea();
    // compare runs even when the picture moved, so its stored frame stays current; the move itself
    // forces a full repaint.
    const bool moved = area.left != pictureX_ || area.top != pictureY_;
    const bool comparable = pixelCount() != 0 && sectionColours_ &&
                            changes_.compare(pixelData(), width, height, sectionColours_, changedAreas_);
    if (comparable && !moved)
        window_->updatePictureAreas(changedAreas_);
    else
        window_->invalidateAndUpdate();
    presenting_ = false;
}

void MainWindow::fullScreenStep()
{
    if (fullScreenRequested && !fullScreenActive) {
        window_->moveWindow(-3, -3, startScreenWidth_ + 6, startScreenHeight_ + 6, true);
        if (enterFullScreen()) {
            window_->moveWindow(-3, -3, window_->screenWidth() + 6, window_->screenHeight() + 6, true);
            fullScreenActive = true;
            reselectPalette = true;
        }
    } else if (!fullScreenRequested && fullScreenActive) {
        leaveFullScreen();
        reselectPalette = true;
        buttonBar_.moveAll(0, 0);
    }
}

bool MainWindow::enterFullScreen()
{
    // Modes are tried frequency by frequency in this order, each over all listed 640x480 modes at
    // 8 bits.
    const int frequencies[3] = {60, 0, 1};
    for (int frequency : frequencies) {
        for (auto& record : displayModes_) {
            if (record.bitsPerPel != FullScreenBits || record.width != FullScreenWidth ||
                record.height != FullScreenHeight || record.frequency != frequency)
                continue;
            // record is a reference, so the fallbacks overwrite the listed entry. The steps are:
            // the listed mode, then system mode 0 forced to the wanted size and depth, then the
            // size alone with the depth set afterwards.
            bool done = window_->changeDisplaySettings(&record, true) == platform::DisplayChangeSuccessful;
            if (!done) {
                record = window_->systemMode(0);
                record.bitsPerPel = FullScreenBits;
                record.width = FullScreenWidth;
                record.height = FullScreenHeight;
                record.fields = platform::ModeBitsPerPel | platform::ModePelsWidth | platform::ModePelsHeight;
                done = window_->changeDisplaySettings(&record, true) == platform::DisplayChangeSuccessful;
            }
            if (!done) {
                record.fields = platform::ModePelsWidth | platform::ModePelsHeight;
                if (window_->changeDisplaySettings(&record, false) == platform::DisplayChangeSuccessful) {
                    record.fields = platform::ModeBitsPerPel;
                    window_->changeDisplaySettings(&record, true); // its outcome is not examined
                    done = true;
                }
            }
            if (done) {
                modeInForce_ = record;
                window_->moveWindow(-3, -2, FullScreenWidth + FrameWidth, FullScreenHeight + FrameWidth, false);
                return true;
            }
        }
    }
    return false;
}

void MainWindow::leaveFullScreen()
{
    // Does nothing while windowed, so Close, Destroy, Minimize and Activate can all call it.
    if (!fullScreenActive)
        return;
    window_->moveWindow(-3, -3, startScreenWidth_ + 6, startScreenHeight_ + 6, false);
    fullScreenActive = false;
    fullScreenRequested = false;
    window_->changeDisplaySettings(nullptr, false);
    // The windowed size adds frame and caption to the client size.
    window_->moveWindow(10, 10, clientWidth_ + FrameWidth, clientHeight_ + FrameHeight, false);
}

void MainWindow::paletteStep()
{
    if (reselectPalette) {
        // Clearing the current palette forces a rebuild even when the wanted palette is unchanged.
        currentPalette_ = nullptr;
        reselectPalette = false;
    }
    if (wantedPalette_ != currentPalette_) {
        currentPalette_ = wantedPalette_;
        rebuildSection();
    }
}

void MainWindow::rebuildSection()
{
    // The colour table changes with the palette; the pixels stay where they
    // are, so the frame drawn before this present is shown under it intact.
    sectionColours_ = currentPalette_ ? currentPalette_->handle() : ownPalette_.handle();
    size_t count = static_cast<size_t>(logicalWidth) * static_cast<size_t>(logicalHeight);
    // The buffer is refilled with zeros only when the size changed or the pixels point elsewhere.
    if (section_.size() != count || pixelData() != section_.data()) {
        section_.assign(count, 0);
        borrowPixels(section_.data(), logicalWidth, logicalHeight);
    }
    ++sectionRebuilds;
}

} // namespace gfx
