#include "platform/qt/qt_window.h"

#include "platform/cp1252.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace platform {
namespace {

constexpr int EmulatedWidth = 640;
constexpr int EmulatedHeight = 480;

QString toQt(const std::string& text)
{
    return QString::fromStdString(utf8FromCp1252(text));
}

std::string fromQt(const QString& text)
{
    return cp1252FromUtf8(text.toStdString());
}

// '&' marks a mnemonic in Qt's menu texts; the program's texts mean it literally.
QString menuText(const std::string& text)
{
    return toQt(text).replace("&", "&&");
}

std::string plainMenuText(const QString& text)
{
    QString plain = text;
    plain.replace("&&", "\x01");
    plain.remove('&');
    plain.replace("\x01", "&");
    return fromQt(plain);
}

int keyCodeFor(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left:
        return KeyLeft;
    case Qt::Key_Up:
        return KeyUp;
    case Qt::Key_Right:
        return KeyRight;
    case Qt::Key_Down:
        return KeyDown;
    case Qt::Key_Space:
        return KeySpace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyEnter;
    case Qt::Key_F1:
        return KeyF1;
    default:
        return 0;
    }
}

// A menu bar or a drop-down, by position.
class QtMenu final : public Menu {
public:
    explicit QtMenu(QWidget* widget) : widget_(widget) {}

    int itemCount() const override { return static_cast<int>(widget_->actions().size()); }

    std::string itemText(int position) const override
    {
        QAction* a = action(position);
        return a ? plainMenuText(a->text()) : std::string();
    }

    int itemId(int position) const override
    {
        QAction* a = action(position);
        if (!a || a->menu())
            return -1;
        return a->data().toInt();
    }

    Menu* subMenu(int position) override
    {
        QAction* a = action(position);
        if (!a || !a->menu())
            return nullptr;
        auto& sub = subs_[a->menu()];
        if (!sub)
            sub = std::make_unique<QtMenu>(a->menu());
        return sub.get();
    }

    void setItemText(int position, int id, const std::string& text) override
    {
        QAction* a = action(position);
        if (!a)
            return;
        a->setText(menuText(text));
        if (!a->menu())
            a->setData(id);
    }

private:
    QAction* action(int position) const
    {
        auto list = widget_->actions();
        if (position < 0 || position >= list.size())
            return nullptr;
        return list[position];
    }

    QWidget* widget_;
    std::map<QMenu*, std::unique_ptr<QtMenu>> subs_;
};

} // namespace

QtSurface::QtSurface(QtWindow& owner) : owner_(owner)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
}

void QtSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    owner_.paintSurface(painter);
}

void QtSurface::resizeEvent(QResizeEvent*)
{
    // The enlargement follows the size the window system finally gives.
    owner_.layoutButtons();
}

void QtFrame::closeEvent(QCloseEvent* event)
{
    // The window's owner decides; a default answer destroys the window.
    event->ignore();
    owner_.frameClosing();
}

void QtFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange)
        owner_.frameStateChanged(static_cast<QWindowStateChangeEvent*>(event)->oldState());
    else if (event->type() == QEvent::ActivationChange)
        owner_.frameActivationChanged();
    QMainWindow::changeEvent(event);
}

void QtFrame::moveEvent(QMoveEvent* event)
{
    Message moving;
    moving.kind = MessageKind::Moving;
    owner_.queue(moving);
    QMainWindow::moveEvent(event);
}

QtWindow::QtWindow()
{
    qApp->installEventFilter(this);
}

QtWindow::~QtWindow()
{
    if (qApp)
        qApp->removeEventFilter(this);
    delete image_;
}

bool QtWindow::create(const std::string& title, int clientWidth, int clientHeight, const MenuTemplate* menuTemplate,
                      WindowListener* listener)
{
    if (frame_)
        return true;
    listener_ = listener;
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    frame_ = std::make_unique<QtFrame>(*this);
    frame_->setWindowTitle(toQt(title));
    frame_->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    surface_ = new QtSurface(*this);
    surface_->setFixedSize(clientWidth, clientHeight);
    frame_->setCentralWidget(surface_);
    frame_->layout()->setSizeConstraint(QLayout::SetFixedSize);

    if (menuTemplate) {
        QMenuBar* bar = frame_->menuBar();
        for (const auto& item : *menuTemplate) {
            if (item.items.empty()) {
                QAction* a = bar->addAction(menuText(item.text));
                a->setData(item.id);
                a->setEnabled(!item.disabled);
                int id = item.id;
                QObject::connect(a, &QAction::triggered, this, [this, id] {
                    Message m;
                    m.kind = MessageKind::Command;
                    m.command = id;
                    queue(m);
                });
                continue;
            }
            QMenu* drop = bar->addMenu(menuText(item.text));
            for (const auto& sub : item.items) {
                QAction* a = drop->addAction(menuText(sub.text));
                a->setData(sub.id);
                a->setEnabled(!sub.disabled);
                // The id is read at the click, so a re-texted item keeps working.
                QObject::connect(a, &QAction::triggered, this, [this, a] {
                    Message m;
                    m.kind = MessageKind::Command;
                    m.command = a->data().toInt();
                    queue(m);
                });
            }
        }
        menu_ = std::make_unique<QtMenu>(bar);
    }
    frame_->show();
    frame_->activateWindow();
    surface_->setFocus(Qt::OtherFocusReason);
    return true;
}

void QtWindow::pumpMessages()
{
    if (delivering_)
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    delivering_ = true;
    while (!messages_.empty()) {
        Message message = messages_.front();
        messages_.pop_front();
        if (message.kind == MessageKind::SysCommand && message.sysCommand == SysCommand::Maximize)
            maximizeQueued_ = false;
        MessageResult result = listener_ ? listener_->onMessage(message) : MessageResult::Default;
        if (message.kind == MessageKind::Close && result == MessageResult::Default && !destroyed_) {
            destroyed_ = true;
            frame_->hide();
            Message destroy;
            destroy.kind = MessageKind::Destroy;
            messages_.push_front(destroy);
        }
    }
    delivering_ = false;
}

void QtWindow::drawMenuBar()
{
    if (frame_)
        frame_->menuBar()->update();
}

ButtonHandle QtWindow::createButton(const std::string& caption, int x, int y, int width, int height, bool)
{
    if (!surface_)
        return 0;
    ButtonHandle handle = nextButton_++;
    auto* button = new QPushButton(toQt(caption), surface_);
    // Captions are left-aligned, and may break at their line feeds.
    button->setStyleSheet("text-align: left; padding-left: 2px; padding-right: 0px;");
    button->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(button, &QPushButton::clicked, this, [this, handle] {
        Message m;
        m.kind = MessageKind::Command;
        m.control = handle;
        queue(m);
    });
    buttons_[handle] = button;
    buttonRects_[handle] = QRect(x, y, width, height);
    layoutButton(handle);
    button->show();
    return handle;
}

QPushButton* QtWindow::button(ButtonHandle handle) const
{
    auto it = buttons_.find(handle);
    return it == buttons_.end() ? nullptr : it->second;
}

void QtWindow::setButtonText(ButtonHandle handle, const std::string& caption)
{
    if (QPushButton* b = button(handle))
        b->setText(toQt(caption));
}

void QtWindow::moveButton(ButtonHandle handle, int x, int y, int width, int height)
{
    if (!button(handle))
        return;
    buttonRects_[handle] = QRect(x, y, width, height);
    layoutButton(handle);
}

void QtWindow::layoutButton(ButtonHandle handle)
{
    QPushButton* b = button(handle);
    QRect r = buttonRects_[handle];
    int k = scale();
    QPoint o = origin();
    b->setGeometry(o.x() + r.x() * k, o.y() + r.y() * k, r.width() * k, r.height() * k);
    // The small dialog font of the original's buttons, so that the web
    // addresses fit on one line of a 120-pixel button.
    QFont font = QApplication::font();
    font.setPixelSize(11 * k);
    b->setFont(font);
}

void QtWindow::layoutButtons()
{
    for (auto& entry : buttons_)
        layoutButton(entry.first);
}

void QtWindow::focusMain()
{
    if (surface_)
        surface_->setFocus(Qt::OtherFocusReason);
}

bool QtWindow::isForeground() const
{
    return frame_ && !destroyed_ && frame_->isActiveWindow();
}

Rect QtWindow::clientRect() const
{
    if (fullScreen_)
        return {0, 0, EmulatedWidth, EmulatedHeight};
    return {0, 0, clientWidth_, clientHeight_};
}

Rect QtWindow::windowRect() const
{
    if (!frame_)
        return {};
    QRect g = frame_->frameGeometry();
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void QtWindow::moveWindow(int, int, int, int, bool)
{
    // The layer places the window itself: windowed at its fixed size, or
    // covering the screen in the emulated full-screen mode.
}

int QtWindow::scale() const
{
    if (!fullScreen_ || !surface_)
        return 1;
    int k = std::min(surface_->width() / EmulatedWidth, surface_->height() / EmulatedHeight);
    return k < 1 ? 1 : k;
}

QPoint QtWindow::origin() const
{
    if (!fullScreen_ || !surface_)
        return {0, 0};
    int k = scale();
    return {(surface_->width() - EmulatedWidth * k) / 2, (surface_->height() - EmulatedHeight * k) / 2};
}

void QtWindow::paintSurface(QPainter& painter)
{
    if (fullScreen_)
        painter.fillRect(surface_->rect(), Qt::black);
    painter_ = &painter;
    Message paint;
    paint.kind = MessageKind::Paint;
    MessageResult result = listener_ ? listener_->onMessage(paint) : MessageResult::Default;
    painter_ = nullptr;
    if (result == MessageResult::Default && !fullScreen_)
        painter.fillRect(surface_->rect(), Qt::black);
}

void QtWindow::paintPixels(const uint8_t* pixels, int width, int height, const Rgb* colours, int x, int y)
{
    if (!painter_ || width <= 0 || height <= 0)
        return;
    if (!image_ || image_->width() != width || image_->height() != height) {
        delete image_;
        image_ = new QImage(width, height, QImage::Format_RGB32);
    }
    QRgb table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(colours[i].red, colours[i].green, colours[i].blue);
    for (int row = 0; row < height; ++row) {
        auto* out = reinterpret_cast<QRgb*>(image_->scanLine(row));
        const uint8_t* in = pixels + static_cast<size_t>(row) * width;
        for (int col = 0; col < width; ++col)
            out[col] = table[in[col]];
    }
    int k = scale();
    QPoint o = origin();
    if (k == 1) {
        painter_->drawImage(o.x() + x, o.y() + y, *image_);
    } else {
        // Whole-factor enlargement keeps the pixels square and sharp.
        painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter_->drawImage(QRect(o.x() + x * k, o.y() + y * k, width * k, height * k), *image_);
    }
}

void QtWindow::invalidateAndUpdate()
{
    if (surface_ && !destroyed_)
        surface_->repaint();
}

int QtWindow::screenWidth() const
{
    if (fullScreen_)
        return EmulatedWidth;
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size().width() : EmulatedWidth;
}

int QtWindow::screenHeight() const
{
    if (fullScreen_)
        return EmulatedHeight;
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size().height() : EmulatedHeight;
}

std::vector<DisplayMode> QtWindow::enumDisplayModes()
{
    // The one mode the layer can realise: 640 x 480 x 8 at 60 Hz, emulated.
    return {{8, EmulatedWidth, EmulatedHeight, 60, ModeBitsPerPel | ModePelsWidth | ModePelsHeight}};
}

DisplayMode QtWindow::systemMode(int)
{
    return {32, screenWidth(), screenHeight(), 60, ModeBitsPerPel | ModePelsWidth | ModePelsHeight};
}

int QtWindow::changeDisplaySettings(const DisplayMode* mode, bool)
{
    if (!frame_ || destroyed_)
        return DisplayChangeFailed;
    if (!mode) {
        if (fullScreen_) {
            fullScreen_ = false;
            frame_->layout()->setSizeConstraint(QLayout::SetFixedSize);
            frame_->showNormal();
            surface_->setFixedSize(clientWidth_, clientHeight_);
            layoutButtons();
        }
        return DisplayChangeSuccessful;
    }
    bool sizeFits = mode->width == EmulatedWidth && mode->height == EmulatedHeight;
    bool bitsFit = !(mode->fields & ModeBitsPerPel) || mode->bitsPerPel == 8;
    if ((mode->fields & (ModePelsWidth | ModePelsHeight)) && !sizeFits)
        return DisplayChangeFailed;
    if (!bitsFit)
        return DisplayChangeFailed;
    if (!fullScreen_) {
        fullScreen_ = true;
        frame_->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        surface_->setMinimumSize(0, 0);
        surface_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        frame_->setMinimumSize(0, 0);
        frame_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        frame_->showFullScreen();
        QCoreApplication::processEvents();
        layoutButtons();
    }
    return DisplayChangeSuccessful;
}

int16_t QtWindow::asyncKeyState(int virtualKey)
{
    KeyState& key = keys_[virtualKey];
    int16_t state = 0;
    if (key.down)
        state = static_cast<int16_t>(0x8000);
    if (key.pressedSince)
        state = static_cast<int16_t>(state | 1);
    key.pressedSince = false;
    return state;
}

bool QtWindow::belongsToFrame(QObject* object) const
{
    if (auto* widget = qobject_cast<QWidget*>(object))
        return widget->window() == frame_.get();
    if (auto* window = qobject_cast<QWindow*>(object))
        return window == frame_->windowHandle();
    return false;
}

bool QtWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        int code = keyCodeFor(keyEvent->key());
        // Auto-repeat is the keyboard's, not the player's: it never counts as a press.
        if (code && !keyEvent->isAutoRepeat()) {
            KeyState& key = keys_[code];
            if (event->type() == QEvent::KeyPress) {
                if (!key.down)
                    key.pressedSince = true;
                key.down = true;
            } else {
                key.down = false;
            }
        }
        // The game's keys must not move the focus between the buttons; in a
        // dialog they are the dialog's.
        if (code && code != KeyF1 && frame_ && watched != frame_.get() && belongsToFrame(watched))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void QtWindow::frameStateChanged(Qt::WindowStates)
{
    // Qt may report one change more than once; compare with what we saw last.
    Qt::WindowStates oldState = lastState_;
    Qt::WindowStates state = frame_->windowState();
    lastState_ = state;
    // One press of the maximize box can arrive as several state changes
    // before the next pump; it is one request.
    if ((state & Qt::WindowMaximized) && !(oldState & Qt::WindowMaximized) && !maximizeQueued_) {
        maximizeQueued_ = true;
        // The maximize box toggles full screen instead of maximizing.
        QTimer::singleShot(0, frame_.get(), [this] {
            if (frame_)
                frame_->setWindowState(frame_->windowState() & ~Qt::WindowMaximized);
        });
        Message m;
        m.kind = MessageKind::SysCommand;
        m.sysCommand = SysCommand::Maximize;
        queue(m);
    } else if ((state & Qt::WindowMinimized) && !(oldState & Qt::WindowMinimized)) {
        Message m;
        m.kind = MessageKind::SysCommand;
        m.sysCommand = SysCommand::Minimize;
        queue(m);
    } else if (!(state & Qt::WindowMinimized) && (oldState & Qt::WindowMinimized)) {
        Message m;
        m.kind = MessageKind::QueryOpen;
        queue(m);
    }
}

void QtWindow::frameActivationChanged()
{
    Message m;
    if (frame_->isActiveWindow()) {
        m.kind = MessageKind::QueryNewPalette;
    } else {
        // Releases that happen while another window has the keyboard never reach us.
        for (auto& [code, key] : keys_)
            key.down = false;
        m.kind = MessageKind::Activate;
        m.inactive = true;
    }
    queue(m);
}

void QtWindow::frameClosing()
{
    Message m;
    m.kind = MessageKind::Close;
    queue(m);
}

void QtWindowSystem::messageBox(const std::string& text, const std::string& caption)
{
    QMessageBox::information(nullptr, toQt(caption), toQt(text), QMessageBox::Ok);
}

} // namespace platform
