// The window system over Qt Widgets: a resizable main window with a native
// menu bar over a black stage that holds two siblings, the picture (the
// framebuffer, enlarged by a whole number of device pixels per game pixel,
// nearest-neighbour) and the side bar with its buttons. Presenting repaints
// the picture alone; the buttons repaint only when their captions change.
// The emulated 640 x 480 full-screen mode shows the same stage over the whole
// monitor. F11 and Alt+Enter ask for full screen as the maximize box does.
#pragma once

#include "platform/window.h"

#include <QFont>
#include <QImage>
#include <QMainWindow>
#include <QObject>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <deque>
#include <map>
#include <memory>
#include <vector>

class QPainter;
class QPushButton;

namespace platform {

class QtWindow;

class QtPicture final : public QWidget {
public:
    QtPicture(QtWindow& owner, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QtWindow& owner_;
};

class QtStage final : public QWidget {
public:
    explicit QtStage(QtWindow& owner);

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
    void updatePictureAreas(const std::vector<Rect>& areas) override;
    int screenWidth() const override;
    int screenHeight() const override;
    std::vector<DisplayMode> enumDisplayModes() override;
    DisplayMode systemMode(int index) override;
    int changeDisplaySettings(const DisplayMode* mode, bool fullScreen) override;
    int16_t asyncKeyState(int virtualKey) override;
    WindowPlacement windowedPlacement() const override;

    // For the layer's own widgets and for tests that drive the real UI.
    QWidget* surface() const { return picture_; }
    QWidget* stage() const { return stage_; }
    QWidget* sideBar() const { return bar_; }
    QMainWindow* frame() const { return frame_.get(); }
    QPushButton* button(ButtonHandle handle) const;
    // Device pixels per game pixel.
    int deviceScale() const { return deviceScale_; }
    void queue(const Message& message) { messages_.push_back(message); }
    void paintPicture(QPainter& painter, const QRegion& region);
    void frameStateChanged();
    void frameActivationChanged();
    void frameClosing();
    void layoutStage();

    // The window in the process, for message boxes that belong over it.
    static QtWindow* current();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct KeyState {
        bool down = false;
        bool pressedSince = false;
    };
    struct BarLayout {
        int width = 0;
        std::vector<QRect> buttons; // in the bar, in creation order
        int height = 0;
    };
    bool belongsToFrame(QObject* object) const;
    bool filterKey(QObject* watched, QKeyEvent* event);
    void askForFullScreen();
    void giveBackActivation();
    void quietGamepads();
    double pixelRatio() const;
    int deviceScaleInUse() const; // device pixels per game pixel, at least 1
    double gamePixelSize() const; // a game pixel in the picture widget's logical pixels
    // The painter's own image when the picture can be written into it
    // directly, and where; null otherwise.
    QImage* directTarget(QPainter& painter, int outWidth, int outHeight, QPoint& origin) const;
    int smallestDeviceScale() const;
    BarLayout barLayout(int deviceScale) const;
    QSize stageSize(int deviceScale) const;
    int fittingDeviceScale(QSize room) const;
    QSize startClientSize() const;
    void fitPicture();
    void applyStartSize();
    QFont barFont(double scale) const;

    std::unique_ptr<QtFrame> frame_;
    QtStage* stage_ = nullptr;
    QtPicture* picture_ = nullptr;
    QWidget* bar_ = nullptr;
    std::unique_ptr<Menu> menu_;
    WindowListener* listener_ = nullptr;
    std::deque<Message> messages_;
    std::map<ButtonHandle, QPushButton*> buttons_;
    std::map<ButtonHandle, QRect> buttonRects_; // layout places, in framebuffer pixels
    ButtonHandle nextButton_ = 1;
    std::map<int, KeyState> keys_;
    QPainter* painter_ = nullptr;
    QRegion paintRegion_; // of the paint under way, in the picture's logical pixels
    QImage image_;
    int pictureWidth_ = 0, pictureHeight_ = 0; // framebuffer pixels
    int clientWidth_ = 0, clientHeight_ = 0;
    int deviceScale_ = 1;
    bool fullScreen_ = false;
    QSize windowedStage_;  // the stage's size before full screen
    bool settled_ = false; // the first pump has run: the size is the player's now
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
