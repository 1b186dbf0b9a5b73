// The game's one top-level window. The object is also the framebuffer: its
// Bitmap part holds the 440 x 330 colour indexes that every frame is drawn
// into, shown 1 : 1 under the palette the current screen asks for, or
// enlarged in the emulated 640 x 480 full-screen mode.
#pragma once

#include "gfx/bitmap.h"
#include "gfx/button_bar.h"
#include "gfx/frame_changes.h"
#include "gfx/palette.h"
#include "platform/window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gfx {

// The Bitmap part of the window; it adds nothing, so the window reads as
// "a framebuffer with a window around it".
class Framebuffer : public Bitmap {};

class MainWindow : public Framebuffer, private platform::WindowListener {
public:
    explicit MainWindow(const std::string& title);
    ~MainWindow() override;

    void setMenu(uint16_t menuResourceId);
    void setFramebufferSize(int32_t framebufferWidth, int32_t framebufferHeight);
    void setWantedPalette(Palette* palette) { wantedPalette_ = palette; }

    void create();
    void pumpMessages();
    void present();
    // Presents the whole picture, not only what changed: for when something
    // may have covered it.
    void presentWhole()
    {
        changes_.forget();
        present();
    }
    uint16_t takeCommand();
    // The main loop and the game may record a command themselves; it replaces
    // whatever was pending.
    void postCommand(uint16_t command) { currentCommand_ = command; }
    void requestQuit();
    bool isQuitting() const { return quitting_; }

    bool enterFullScreen();
    void leaveFullScreen();

    platform::Window* windowHandle() { return window_.get(); }
    ButtonBar& buttonBar() { return buttonBar_; }
    const std::string& title() const { return title_; }
    int32_t clientWidth() const { return clientWidth_; }
    int32_t clientHeight() const { return clientHeight_; }

    // Full-screen state, driven by the window's messages.
    bool fullScreenRequested = false;
    bool fullScreenActive = false;
    bool reselectPalette = false;
    bool restoreFullScreen = false;
    int sectionRebuilds = 0; // how often the section was rebuilt; read by checks

private:
    platform::MessageResult onMessage(const platform::Message& message) override;
    void paint();
    void presentPicture();
    platform::Rect pictureArea() const; // where paint() puts the picture in the client area
    void fullScreenStep();
    void paletteStep();
    void rebuildSection();

    std::string title_;
    std::unique_ptr<platform::Window> window_;
    uint16_t menuResource_ = 0;
    int32_t clientWidth_ = 0, clientHeight_ = 0;
    int32_t pictureX_ = 0, pictureY_ = 0;
    ButtonBar buttonBar_;
    uint16_t currentCommand_ = 0;
    bool quitting_ = false;

    Palette ownPalette_;
    Palette* wantedPalette_ = nullptr;
    Palette* currentPalette_ = nullptr;
    std::vector<uint8_t> section_; // the pixels the window paints from
    const platform::Rgb* sectionColours_ = nullptr;
    FrameChanges changes_; // against what the window shows
    std::vector<platform::Rect> changedAreas_;
    bool presenting_ = false;
    int32_t startScreenWidth_ = 0, startScreenHeight_ = 0;
    std::vector<platform::DisplayMode> displayModes_;
    platform::DisplayMode modeInForce_;
};

} // namespace gfx
