// The window system over Qt Widgets: a main window with a native menu bar, a
// surface that shows the framebuffer and holds the side-bar buttons, and the
// emulated 640 x 480 full-screen mode in which surface and buttons are
// enlarged by the largest whole factor that fits the screen.
#pragma once

#include "platform/window.h"

#include <QMainWindow>
#include <QObject>
#include <QWidget>
#include <deque>
#include <map>
#include <memory>

class QMenuBar;
class QPainter;
class QPushButton;

namespace platform {

class QtWindow;

class QtSurface final : public QWidget {
public:
    explicit QtSurface(QtWindow& owner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QtWindow& owner_;
};

class QtFrame final : public QMainWindow {
public:
    explicit QtFrame(QtWindow& owner) : owner_(owner) {}

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QtWindow& owner_;
};

class QtWindow final : public QObject, public Window {
public:
    QtWindow();
    ~QtWindow() override;

    bool create(const std::string& title, int clientWidth, int clientHeight, const MenuTemplate* menu,
                WindowListener* listener) override;
    bool exists() const override { return frame_ != nullptr && !destroyed_; }
    void pumpMessages() override;
    Menu* menu() override { return menu_.get(); }
    void drawMenuBar() override;
    ButtonHandle createButton(const std::string& caption, int x, int y, int width, int height, bool multiline) override;
    void setButtonText(ButtonHandle button, const std::string& caption) override;
    void moveButton(ButtonHandle button, int x, int y, int width, int height) override;
    void focusMain() override;
    bool isForeground() const override;
    Rect clientRect() const override;
    Rect windowRect() const override;
    void moveWindow(int x, int y, int outerWidth, int outerHeight, bool show) override;
    void paintPixels(const uint8_t* pixels, int width, int height, const Rgb* colours, int x, int y) override;
    void invalidateAndUpdate() override;
    int screenWidth() const override;
    int screenHeight() const override;
    std::vector<DisplayMode> enumDisplayModes() override;
    DisplayMode systemMode(int index) override;
    int changeDisplaySettings(const DisplayMode* mode, bool fullScreen) override;
    int16_t asyncKeyState(int virtualKey) override;

    // For the layer's own widgets and for tests that drive the real UI.
    QWidget* surface() const { return surface_; }
    QMainWindow* frame() const { return frame_.get(); }
    QPushButton* button(ButtonHandle handle) const;
    void queue(const Message& message) { messages_.push_back(message); }
    void paintSurface(QPainter& painter);
    void frameStateChanged(Qt::WindowStates oldState);
    void frameActivationChanged();
    void frameClosing();
    void layoutButtons();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct KeyState {
        bool down = false;
        bool pressedSince = false;
    };
    bool belongsToFrame(QObject* object) const;
    void layoutButton(ButtonHandle handle);
    int scale() const;
    QPoint origin() const;

    std::unique_ptr<QtFrame> frame_;
    QtSurface* surface_ = nullptr;
    std::unique_ptr<Menu> menu_;
    WindowListener* listener_ = nullptr;
    std::deque<Message> messages_;
    std::map<ButtonHandle, QPushButton*> buttons_;
    std::map<ButtonHandle, QRect> buttonRects_; // in client pixels, before enlarging
    ButtonHandle nextButton_ = 1;
    std::map<int, KeyState> keys_;
    QPainter* painter_ = nullptr;
    QImage* image_ = nullptr;
    int clientWidth_ = 0, clientHeight_ = 0;
    bool fullScreen_ = false;
    bool destroyed_ = false;
    bool delivering_ = false;
    Qt::WindowStates lastState_ = Qt::WindowNoState;
    bool maximizeQueued_ = false;
};

class QtWindowSystem final : public WindowSystem {
public:
    std::unique_ptr<Window> createWindow() override { return std::make_unique<QtWindow>(); }
    void messageBox(const std::string& text, const std::string& caption) override;
};

} // namespace platform
