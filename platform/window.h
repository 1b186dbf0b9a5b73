// The top-level window, its menu bar, its child push buttons, the keyboard
// state and the display modes: the window-system side that the main window,
// the localizer and the keyboard talk to. Texts crossing this interface are
// Windows-1252 bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
};

using ButtonHandle = int; // 0: none

enum class MessageKind {
    Command,         // a menu item or a child button was chosen
    Destroy,         // the window has been destroyed (close box)
    Activate,        // activation changed
    Paint,           // the client area must be painted now
    Close,           // the close box was pressed; the default then destroys
    QueryOpen,       // restore from minimized requested
    SysCommand,      // a window-frame command
    QueryNewPalette, // the window got the focus and may realise its palette
    NcButtonDown,    // mouse press on the frame
    NcDoubleClick,   // double-click on the frame
    Mouse,           // any mouse message in the client area
    Moving,          // the window is being dragged
};

enum class SysCommand { Maximize, Minimize, Size, Other };
enum class HitArea { SysMenu, Caption, Other };

struct Message {
    MessageKind kind = MessageKind::Paint;
    int command = 0;          // Command: menu item id
    ButtonHandle control = 0; // Command: the clicked button, 0 for a menu item
    SysCommand sysCommand = SysCommand::Other;
    bool inactive = false; // Activate: the window lost the activation
    HitArea hit = HitArea::Other;
    Rect* proposed = nullptr; // Moving: the rectangle the drag proposes
};

// What the window procedure answers: Handled stops the message, Default lets
// the window system do its usual thing with it.
enum class MessageResult { Handled, Default };

class WindowListener {
public:
    virtual ~WindowListener() = default;
    virtual MessageResult onMessage(const Message& message) = 0;
};

// A menu template: resource 128 and the tests build menus from it.
struct MenuItemTemplate {
    std::string text;
    int id = 0; // 65535 for the disabled separator item
    bool disabled = false;
    std::vector<MenuItemTemplate> items; // a drop-down when not empty
};
using MenuTemplate = std::vector<MenuItemTemplate>;

// A menu readable and re-textable by position; item ids and drop-downs are kept.
class Menu {
public:
    virtual ~Menu() = default;
    virtual int itemCount() const = 0;
    virtual std::string itemText(int position) const = 0;
    virtual int itemId(int position) const = 0; // -1 for a drop-down item
    virtual Menu* subMenu(int position) = 0;    // null when the item has none
    virtual void setItemText(int position, int id, const std::string& text) = 0;
};

struct DisplayMode {
    int bitsPerPel = 0;
    int width = 0;
    int height = 0;
    int frequency = 0;
    uint32_t fields = 0;
};
enum : uint32_t { ModeBitsPerPel = 0x40000, ModePelsWidth = 0x80000, ModePelsHeight = 0x100000 };
enum : int { DisplayChangeSuccessful = 0, DisplayChangeFailed = -1 };

// Virtual-key codes of the keys the game reads.
enum : int { KeyEnter = 13, KeySpace = 32, KeyLeft = 37, KeyUp = 38, KeyRight = 39, KeyDown = 40, KeyF1 = 112 };

// How the window first appears, in the window system's logical pixels; a
// zero field leaves the choice to the layer (a scale that suits the screen).
// Set before the window is created; the entry point fills it from the command
// line and the remembered size.
struct WindowPlacement {
    int scale = 0;       // whole game pixels per framebuffer pixel
    int clientWidth = 0; // the area below the menu bar
    int clientHeight = 0;
};

class Window {
public:
    virtual ~Window() = default;

    // Creates and shows the window with the given client size and menu.
    virtual bool create(const std::string& title, int clientWidth, int clientHeight, const MenuTemplate* menu,
                        WindowListener* listener) = 0;
    virtual bool exists() const = 0;

    // Delivers every pending message to the listener and returns; never waits.
    virtual void pumpMessages() = 0;

    virtual Menu* menu() = 0; // null without a menu bar
    virtual void drawMenuBar() = 0;

    virtual ButtonHandle createButton(const std::string& caption, int x, int y, int width, int height,
                                      bool multiline) = 0;
    virtual void setButtonText(ButtonHandle button, const std::string& caption) = 0;
    virtual void moveButton(ButtonHandle button, int x, int y, int width, int height) = 0;
    virtual void focusMain() = 0;
    virtual bool isForeground() const = 0;

    virtual Rect clientRect() const = 0;
    virtual Rect windowRect() const = 0;
    virtual void moveWindow(int x, int y, int outerWidth, int outerHeight, bool show) = 0;

    // Paints width x height colour indexes 1:1 at (x, y) of the client area
    // through the colour table.
    virtual void paintPixels(const uint8_t* pixels, int width, int height, const Rgb* colours, int x, int y) = 0;
    // Marks the whole client area for painting and paints at once (a Paint
    // message reaches the listener before this returns).
    virtual void invalidateAndUpdate() = 0;
    // Paints at once the parts of the picture last painted that changed
    // since, in its own pixels. The Paint message may still be asked to cover
    // more (the system's own repaints), and nothing is painted for no parts.
    virtual void updatePictureAreas(const std::vector<Rect>& areas) = 0;

    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual std::vector<DisplayMode> enumDisplayModes() = 0;
    virtual DisplayMode systemMode(int index) = 0;
    // null: back to the registry mode. Returns DisplayChangeSuccessful or a failure.
    virtual int changeDisplaySettings(const DisplayMode* mode, bool fullScreen) = 0;

    // Non-zero when the key is down now or was pressed since the previous
    // query of that key (the query clears the "pressed since" part).
    virtual int16_t asyncKeyState(int virtualKey) = 0;

    // The size of the client area as it is, or as it was before full screen,
    // with the scale the picture has there; for remembering between runs.
    virtual WindowPlacement windowedPlacement() const = 0;
};

// A message box with an OK button, over the game's window when there is one.
void showMessageBox(const std::string& text, const std::string& caption);

void setStartPlacement(const WindowPlacement& placement);
const WindowPlacement& startPlacement();

// The backends install themselves here (Qt for the game, headless for tests).
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    virtual std::unique_ptr<Window> createWindow() = 0;
    virtual void messageBox(const std::string& text, const std::string& caption) = 0;
};
WindowSystem& windowSystem();
void setWindowSystem(WindowSystem* system);

} // namespace platform
