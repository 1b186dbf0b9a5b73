// A window that exists only in memory: tests and the simulator drive it by
// posting messages and setting key states, and read back what was painted,
// the menu texts and the buttons.
#pragma once

#include "platform/window.h"

#include <deque>
#include <map>

namespace platform {

// A menu built once from a template; items are reached by position, and their text and ids can be
// changed later.
class HeadlessMenu final : public Menu {
public:
    explicit HeadlessMenu(const MenuTemplate& items);
    int itemCount() const override { return static_cast<int>(items_.size()); }
    std::string itemText(int position) const override;
    int itemId(int position) const override;
    Menu* subMenu(int position) override;
    void setItemText(int position, int id, const std::string& text) override;

private:
    // One entry; the id is -1 for an item that opens a submenu, and the item owns that submenu.
    struct Item {
        std::string text;
        int id = 0;
        std::unique_ptr<HeadlessMenu> sub;
    };
    std::vector<Item> items_;
};

struct HeadlessButton {
    std::string caption;
    int x = 0, y = 0, width = 0, height = 0;
    bool multiline = false;
};

// Plays the window in memory; its public fields are what tests set up beforehand or read back
// afterwards.
class HeadlessWindow final : public Window {
public:
    bool create(const std::string& title, int clientWidth, int clientHeight, const MenuTemplate* menu,
                WindowListener* listener) override;
    bool exists() const override { return created_; }
    void pumpMessages() override;
    Menu* menu() override { return menu_.get(); }
    void drawMenuBar() override { ++menuBarDraws; }
    ButtonHandle createButton(const std::string& caption, int x, int y, int width, int height, bool multiline) override;
    void setButtonText(ButtonHandle button, const std::string& caption) override;
    void moveButton(ButtonHandle button, int x, int y, int width, int height) override;
    void focusMain() override { focusOnMain = true; }
    bool isForeground() const override { return foreground; }
    Rect clientRect() const override;
    Rect windowRect() const override { return outer; }
    void moveWindow(int x, int y, int outerWidth, int outerHeight, bool show) override;
    void paintPixels(const uint8_t* pixels, int width, int height, const Rgb* colours, int x, int y) override;
    void invalidateAndUpdate() override;
    void updatePictureAreas(const std::vector<Rect>& areas) override;
    int screenWidth() const override { return screenW; }
    int screenHeight() const override { return screenH; }
    std::vector<DisplayMode> enumDisplayModes() override { return displayModes; }
    DisplayMode systemMode(int index) override;
    int changeDisplaySettings(const DisplayMode* mode, bool fullScreen) override;
    int16_t asyncKeyState(int virtualKey) override;
    // Always reports show state 1 with the client size given to create, whatever moves came later.
    WindowPlacement windowedPlacement() const override { return {1, clientWidth, clientHeight}; }

    // Driving it.
    void post(const Message& message) { queue_.push_back(message); }
    // Posts a command whose control is the button handle; it is handled at the next pumpMessages.
    void clickButton(ButtonHandle button);
    // Posts a command carrying the menu item's id; it is handled at the next pumpMessages.
    void chooseMenuItem(int id);
    void setKeyDown(int virtualKey, bool down); // a press also counts until the next query
    void tapKey(int virtualKey);                // pressed and released before the next query

    // Reading it back.
    std::string title;
    // Set by create only; moveWindow leaves them as they are.
    int clientWidth = 0, clientHeight = 0;
    std::map<ButtonHandle, HeadlessButton> buttons;
    std::vector<uint8_t> paintedPixels;
    std::vector<Rgb> paintedColours;
    int paintedX = 0, paintedY = 0, paintedWidth = 0, paintedHeight = 0;
    int paints = 0;
    // A call with an empty list still adds an empty entry.
    std::vector<std::vector<Rect>> updatedAreas; // each partial update's areas, in order
    int menuBarDraws = 0;
    bool focusOnMain = false;
    bool foreground = true;
    // The outer window rectangle in screen coordinates; clientRect derives from it.
    Rect outer;
    // The screen size. A successful full-screen change sets it to the mode's size, and a return to
    // the desktop leaves it there.
    int screenW = 1024, screenH = 768;
    // The modes the machine offers; by default a single 8-bit 640 by 480 mode.
    std::vector<DisplayMode> displayModes{{8, 640, 480, 60, ModeBitsPerPel | ModePelsWidth | ModePelsHeight}};
    std::vector<DisplayMode> changeLog; // every mode asked for, a null request as all zeros
    // When false, every non-null mode change fails, while returns to the desktop still succeed.
    bool acceptModeChanges = true;
    bool inFullScreenMode = false;
    // Only messages handed out by pumpMessages are answered here.
    std::vector<MessageResult> results; // what the listener answered, in order

private:
    // Cleared when a close is left to the default answer.
    bool created_ = false;
    WindowListener* listener_ = nullptr;
    std::unique_ptr<HeadlessMenu> menu_;
    std::deque<Message> queue_;
    // Handles start at 1 and are never reused.
    ButtonHandle nextButton_ = 1;
    // Keyed by virtual key; a key that was never set reads as up.
    std::map<int, bool> keyDown_;
    // Set by a press and cleared by each asyncKeyState query.
    std::map<int, bool> keyPressedSince_;
};

class HeadlessWindowSystem final : public WindowSystem {
public:
    std::unique_ptr<Window> createWindow() override { return std::make_unique<HeadlessWindow>(); }
    void messageBox(const std::string& text, const std::string& caption) override
    {
        shownMessages.push_back(caption + ": " + text);
    }
    std::vector<std::string> shownMessages;
};

} // namespace platform
