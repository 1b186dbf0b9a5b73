#include "platform/qt/qt_window.h"

#include "platform/cp1252.h"
#include "platform/gamepad.h"
#include "platform/resources.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

constexpr int EmulatedWidth = 640;
constexpr int EmulatedHeight = 480;
// Between the picture and the buttons, in framebuffer pixels.
constexpr int BarGap = 2;
// The window icon, drawn at several sizes, as PNG files among the resources.
constexpr int FirstIconResource = 341;
constexpr int IconResourceCount = 7;
// Room the window manager's title bar and border take, for the first size.
constexpr int DecorationAllowance = 40;

QtWindow* liveWindow = nullptr;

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

const int gameKeys[] = {KeyLeft, KeyUp, KeyRight, KeyDown, KeySpace, KeyEnter, KeyF1};

// The program's icon, decoded from its embedded PNG files only when Qt asks
// for a size. Qt's own pixmap icon would keep every size decoded for the
// program's life (360 KB), while they are needed only to give the window
// manager a window's icon.
class EmbeddedIconEngine final : public QIconEngine {
public:
    EmbeddedIconEngine()
    {
        for (int id = FirstIconResource; id < FirstIconResource + IconResourceCount; ++id) {
            ResourceBytes bytes = findResource(ResourceType::RcData, id);
            // Width and height stand in the PNG header, after the signature and the IHDR tag.
            if (!bytes || bytes.size < 24)
                continue;
            auto at = [&](size_t offset) {
                return int(bytes.data[offset]) << 24 | int(bytes.data[offset + 1]) << 16 |
                       int(bytes.data[offset + 2]) << 8 | int(bytes.data[offset + 3]);
            };
            sizes_.append(QSize(at(16), at(20)));
            ids_.push_back(id);
        }
    }

    bool isNull() override { return sizes_.isEmpty(); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return sizes_; }
    QIconEngine* clone() const override { return new EmbeddedIconEngine(*this); }
    QString key() const override { return QStringLiteral("puckvale-embedded"); }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // The smallest drawing at least as large, scaled down to the size;
        // else the largest, as it is: an icon is never drawn larger than made.
        qsizetype chosen = sizes_.size() - 1;
        for (qsizetype i = 0; i < sizes_.size(); ++i)
            if (sizes_[i].width() >= size.width() && sizes_[i].height() >= size.height()) {
                chosen = i;
                break;
            }
        if (chosen < 0)
            return {};
        QPixmap pixmap;
        ResourceBytes bytes = findResource(ResourceType::RcData, ids_[static_cast<size_t>(chosen)]);
        if (!bytes || !pixmap.loadFromData(bytes.data, static_cast<uint>(bytes.size), "PNG"))
            return {};
        if (pixmap.width() > size.width() || pixmap.height() > size.height())
            pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

private:
    QList<QSize> sizes_; // smallest first
    std::vector<int> ids_;
};

QIcon programIcon()
{
    auto* engine = new EmbeddedIconEngine;
    if (engine->isNull()) {
        delete engine;
        return {};
    }
    return QIcon(engine);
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

QtPicture::QtPicture(QtWindow& owner, QWidget* parent) : QWidget(parent), owner_(owner)
{
    // Every paint covers the whole picture: nothing behind it is drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
}

void QtPicture::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    owner_.paintPicture(painter, event->region());
}

QtStage::QtStage(QtWindow& owner) : owner_(owner)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void QtStage::paintEvent(QPaintEvent* event)
{
    // Only what the picture and the bar leave free is ever exposed here.
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
}

void QtStage::resizeEvent(QResizeEvent*)
{
    owner_.layoutStage();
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
        owner_.frameStateChanged();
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
    if (liveWindow == this)
        liveWindow = nullptr;
}

QtWindow* QtWindow::current()
{
    return liveWindow;
}

bool QtWindow::create(const std::string& title, int clientWidth, int clientHeight, const MenuTemplate* menuTemplate,
                      WindowListener* listener)
{
    if (frame_)
        return true;
    listener_ = listener;
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    pictureWidth_ = clientWidth;
    pictureHeight_ = clientHeight;
    frame_ = std::make_unique<QtFrame>(*this);
    frame_->setWindowTitle(toQt(title));
    frame_->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    stage_ = new QtStage(*this);
    picture_ = new QtPicture(*this, stage_);
    bar_ = new QWidget(stage_);
    frame_->setCentralWidget(stage_);
    QIcon icon = programIcon();
    if (!icon.isNull()) {
        frame_->setWindowIcon(icon);
        QApplication::setWindowIcon(icon);
    }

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
    liveWindow = this;
    applyStartSize();
    frame_->show();
    frame_->activateWindow();
    picture_->setFocus(Qt::OtherFocusReason);
    return true;
}

void QtWindow::applyStartSize()
{
    QSize client = startClientSize();
    int menuHeight = frame_->menuWidget() ? frame_->menuWidget()->sizeHint().height() : 0;
    stage_->setMinimumSize(stageSize(smallestDeviceScale()));
    frame_->resize(client.width(), client.height() + menuHeight);
    layoutStage();
}

void QtWindow::pumpMessages()
{
    if (delivering_)
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    settled_ = true;
    // A controller, like the keyboard, speaks only to the active window.
    if (isForeground())
        gamepads().poll();
    else
        quietGamepads();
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

void QtWindow::quietGamepads()
{
    gamepads().poll();
    for (int key : gameKeys)
        gamepads().asyncKeyState(key);
}

void QtWindow::drawMenuBar()
{
    if (frame_)
        frame_->menuBar()->update();
}

ButtonHandle QtWindow::createButton(const std::string& caption, int x, int y, int width, int height, bool)
{
    if (!bar_)
        return 0;
    ButtonHandle handle = nextButton_++;
    auto* button = new QPushButton(toQt(caption), bar_);
    // Captions are left-aligned, and may break at their line feeds.
    button->setStyleSheet("text-align: left; padding-left: 3px; padding-right: 3px;");
    button->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(button, &QPushButton::clicked, this, [this, handle] {
        Message m;
        m.kind = MessageKind::Command;
        m.control = handle;
        queue(m);
    });
    buttons_[handle] = button;
    buttonRects_[handle] = QRect(x, y, width, height);
    button->setFont(barFont(static_cast<double>(deviceScale_) / pixelRatio()));
    button->show();
    fitPicture();
    if (settled_)
        layoutStage();
    else
        applyStartSize();
    return handle;
}

QPushButton* QtWindow::button(ButtonHandle handle) const
{
    auto it = buttons_.find(handle);
    return it == buttons_.end() ? nullptr : it->second;
}

void QtWindow::setButtonText(ButtonHandle handle, const std::string& caption)
{
    QPushButton* b = button(handle);
    if (!b || b->text() == toQt(caption))
        return;
    b->setText(toQt(caption));
    // A longer caption may need a wider bar.
    if (settled_) {
        stage_->setMinimumSize(stageSize(smallestDeviceScale()));
        layoutStage();
    } else {
        applyStartSize();
    }
}

void QtWindow::moveButton(ButtonHandle handle, int x, int y, int width, int height)
{
    if (!button(handle))
        return;
    QRect place(x, y, width, height);
    if (buttonRects_[handle] == place)
        return;
    buttonRects_[handle] = place;
    fitPicture();
    layoutStage();
}

void QtWindow::fitPicture()
{
    // The bar stands BarGap pixels right of the picture.
    int left = clientWidth_ + BarGap;
    for (const auto& [handle, place] : buttonRects_)
        left = std::min(left, place.x());
    pictureWidth_ = std::max(1, left - BarGap);
    pictureHeight_ = std::max(1, clientHeight_);
}

int QtWindow::deviceScaleInUse() const
{
    return std::max(1, deviceScale_);
}

double QtWindow::gamePixelSize() const
{
    return static_cast<double>(deviceScaleInUse()) / pixelRatio();
}

double QtWindow::pixelRatio() const
{
    return stage_ ? stage_->devicePixelRatioF() : qApp->devicePixelRatio();
}

int QtWindow::smallestDeviceScale() const
{
    // One framebuffer pixel per logical pixel where the screen allows it.
    return std::max(1, static_cast<int>(std::floor(pixelRatio() + 1e-6)));
}

QFont QtWindow::barFont(double scale) const
{
    // The desktop's font, grown with the picture.
    QFont font = QApplication::font();
    double grow = std::max(1.0, scale);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * grow);
    else
        font.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * grow)));
    return font;
}

QtWindow::BarLayout QtWindow::barLayout(int deviceScale) const
{
    BarLayout layout;
    double scale = static_cast<double>(deviceScale) / pixelRatio();
    QFontMetrics metrics(barFont(scale));
    std::vector<QSize> needs;
    for (const auto& [handle, b] : buttons_) {
        QRect place = buttonRects_.at(handle);
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        option.fontMetrics = metrics;
        QSize text = metrics.size(Qt::TextShowMnemonic, b->text());
        QSize need = b->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, b);
        // A little air, so no style's frame touches the letters.
        need += QSize(4, 2);
        needs.push_back(need);
        layout.width = std::max({layout.width, static_cast<int>(std::lround(place.width() * scale)), need.width()});
    }
    int bottom = 0;
    size_t index = 0;
    for (const auto& [handle, place] : buttonRects_) {
        int top = std::max(static_cast<int>(std::lround(place.y() * scale)), bottom);
        int height = std::max(static_cast<int>(std::lround(place.height() * scale)), needs[index++].height());
        layout.buttons.emplace_back(0, top, layout.width, height);
        bottom = top + height;
    }
    layout.height = bottom;
    return layout;
}

QSize QtWindow::stageSize(int deviceScale) const
{
    double scale = static_cast<double>(deviceScale) / pixelRatio();
    BarLayout bar = barLayout(deviceScale);
    int pictureWidth = static_cast<int>(std::ceil(pictureWidth_ * scale));
    int pictureHeight = static_cast<int>(std::ceil(pictureHeight_ * scale));
    int gap = bar.buttons.empty() ? 0 : static_cast<int>(std::ceil(BarGap * scale));
    return {pictureWidth + gap + bar.width, std::max(pictureHeight, bar.height)};
}

int QtWindow::fittingDeviceScale(QSize room) const
{
    int best = smallestDeviceScale();
    for (int k = best + 1; k <= 64; ++k) {
        QSize need = stageSize(k);
        if (need.width() > room.width() || need.height() > room.height())
            break;
        best = k;
    }
    return best;
}

QSize QtWindow::startClientSize() const
{
    const WindowPlacement& wanted = startPlacement();
    double ratio = pixelRatio();
    QScreen* screen = frame_ && frame_->screen() ? frame_->screen() : QGuiApplication::primaryScreen();
    QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    int menuHeight = frame_ && frame_->menuWidget() ? frame_->menuWidget()->sizeHint().height() : 0;
    QSize smallest = stageSize(smallestDeviceScale());
    if (wanted.scale > 0)
        return stageSize(std::max(1, static_cast<int>(std::lround(wanted.scale * ratio))));
    if (wanted.clientWidth > 0 && wanted.clientHeight > 0) {
        QSize remembered(wanted.clientWidth, wanted.clientHeight);
        QSize most(room.width(), room.height() - menuHeight - DecorationAllowance);
        return remembered.boundedTo(most).expandedTo(smallest);
    }
    // The largest whole scale whose window takes about three quarters of the
    // screen's height.
    QSize best = smallest;
    for (int scale = 1; scale <= 16; ++scale) {
        QSize stage = stageSize(std::max(1, static_cast<int>(std::lround(scale * ratio))));
        if (stage.height() + menuHeight + DecorationAllowance > room.height() * 3 / 4 || stage.width() > room.width())
            break;
        best = stage;
    }
    return best;
}

void QtWindow::layoutStage()
{
    if (!stage_)
        return;
    QSize room = stage_->size();
    int scale = fittingDeviceScale(room);
    bool rescaled = scale != deviceScale_;
    deviceScale_ = scale;
    double logical = static_cast<double>(scale) / pixelRatio();
    BarLayout bar = barLayout(scale);
    QSize stage = stageSize(scale);
    QSize picture(static_cast<int>(std::ceil(pictureWidth_ * logical)),
                  static_cast<int>(std::ceil(pictureHeight_ * logical)));
    int left = std::max(0, (room.width() - stage.width()) / 2);
    int top = std::max(0, (room.height() - stage.height()) / 2);
    picture_->setGeometry(left, top, picture.width(), picture.height());
    int gap = static_cast<int>(std::ceil(BarGap * logical));
    bar_->setGeometry(left + picture.width() + gap, top, bar.width, bar.height);
    size_t index = 0;
    QFont font = barFont(logical);
    for (const auto& [handle, b] : buttons_) {
        if (rescaled || b->font() != font)
            b->setFont(font);
        if (b->geometry() != bar.buttons[index])
            b->setGeometry(bar.buttons[index]);
        ++index;
    }
}

void QtWindow::focusMain()
{
    if (picture_)
        picture_->setFocus(Qt::OtherFocusReason);
}

bool QtWindow::isForeground() const
{
    return frame_ && !destroyed_ && frame_->isActiveWindow();
}

Rect QtWindow::clientRect() const
{
    // The game's client in framebuffer pixels; the layer itself centres
    // picture and bar at the scale the real window allows, in a window or
    // over the whole monitor.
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
    // The window manager places the window; full screen is asked of it below.
}

void QtWindow::paintPicture(QPainter& painter, const QRegion& region)
{
    painter_ = &painter;
    paintRegion_ = region;
    Message paint;
    paint.kind = MessageKind::Paint;
    MessageResult result = listener_ ? listener_->onMessage(paint) : MessageResult::Default;
    painter_ = nullptr;
    if (result == MessageResult::Default)
        painter.fillRect(picture_->rect(), Qt::black);
}

namespace {

// A game pixel is `logical` of the picture widget's pixels across. Areas go
// from one to the other rounded outwards, so each covers all of the other.
QRect widgetArea(const Rect& game, double logical)
{
    const int left = static_cast<int>(std::floor(game.left * logical));
    const int top = static_cast<int>(std::floor(game.top * logical));
    const int right = static_cast<int>(std::ceil(game.right * logical));
    const int bottom = static_cast<int>(std::ceil(game.bottom * logical));
    return QRect(left, top, right - left, bottom - top);
}

QRect gameArea(const QRect& widget, double logical)
{
    const int left = static_cast<int>(std::floor(widget.left() / logical));
    const int top = static_cast<int>(std::floor(widget.top() / logical));
    const int right = static_cast<int>(std::ceil((widget.right() + 1) / logical));
    const int bottom = static_cast<int>(std::ceil((widget.bottom() + 1) / logical));
    return QRect(left, top, right - left, bottom - top);
}

using ColourTable = std::array<QRgb, 256>;

ColourTable colourTable(const Rgb* colours)
{
    ColourTable table;
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(colours[i].red, colours[i].green, colours[i].blue);
    return table;
}

// The picture's `area` (in its own pixels) through the colour table, each
// game pixel a square of `scale` device pixels, into the picture whose first
// row starts at `firstRow`, rows `stride` bytes apart.
void lookUp(const uint8_t* pixels, int width, const QRect& area, const ColourTable& table, int scale, uchar* firstRow,
            qsizetype stride)
{
    const int first = area.left(), end = area.right() + 1;
    const size_t rowBytes = static_cast<size_t>(end - first) * static_cast<size_t>(scale) * sizeof(QRgb);
    for (int row = area.top(); row <= area.bottom(); ++row) {
        uchar* line = firstRow + static_cast<qsizetype>(row) * scale * stride;
        auto* out = reinterpret_cast<QRgb*>(line);
        const uint8_t* in = pixels + static_cast<size_t>(row) * width;
        if (scale == 1) {
            // Eight indexes to a load: the lookup is the window thread's largest cost.
            int col = first;
            if constexpr (std::endian::native == std::endian::little) {
                for (; col + 8 <= end; col += 8) {
                    uint64_t eight;
                    std::memcpy(&eight, in + col, sizeof eight);
                    for (int k = 0; k < 8; ++k)
                        out[col + k] = table[(eight >> (8 * k)) & 0xFF];
                }
            }
            for (; col < end; ++col)
                out[col] = table[in[col]];
            continue;
        }
        for (int col = first; col < end; ++col)
            std::fill_n(out + col * scale, scale, table[in[col]]);
        for (int copy = 1; copy < scale; ++copy)
            std::memcpy(line + copy * stride + first * scale * qsizetype(sizeof(QRgb)), out + first * scale, rowBytes);
    }
}

} // namespace

QImage* QtWindow::directTarget(QPainter& painter, int outWidth, int outHeight, QPoint& origin) const
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    // Device pixels one for one, at whole-pixel places, within the picture's own widget.
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() != pixelRatio() || transform.m22() != pixelRatio())
        return nullptr;
    const QPointF at = transform.map(QPointF(0, 0));
    origin = at.toPoint();
    if (QPointF(origin) != at || origin.x() < 0 || origin.y() < 0 || origin.x() + outWidth > image->width() ||
        origin.y() + outHeight > image->height())
        return nullptr;
    if (outWidth > std::lround(picture_->width() * pixelRatio()) ||
        outHeight > std::lround(picture_->height() * pixelRatio()))
        return nullptr;
    return image;
}

void QtWindow::paintPixels(const uint8_t* pixels, int width, int height, const Rgb* colours, int, int)
{
    if (!painter_ || width <= 0 || height <= 0)
        return;
    if (width != pictureWidth_ || height != pictureHeight_) {
        pictureWidth_ = width;
        pictureHeight_ = height;
        QTimer::singleShot(0, this, [this] { layoutStage(); });
    }
    // Whole device pixels per game pixel, square and sharp. The lookup
    // writes them at that size: Qt's own scaling pass cost more than it.
    const int scale = deviceScaleInUse();
    const int outWidth = width * scale, outHeight = height * scale;
    // On screen the painter draws into the window's backing store: the
    // lookup writes there itself, which spares the picture an image of its
    // own and Qt the copy of it.
    const ColourTable table = colourTable(colours);
    const QRect whole(0, 0, width, height);
    QPoint origin;
    if (QImage* target = directTarget(*painter_, outWidth, outHeight, origin)) {
        if (!image_.isNull())
            image_ = QImage();
        // Only what this paint covers: the backing store keeps the rest.
        uchar* firstRow = target->bits() + origin.y() * target->bytesPerLine() + origin.x() * qsizetype(sizeof(QRgb));
        for (const QRect& rect : paintRegion_) {
            const QRect area = gameArea(rect, gamePixelSize()).intersected(whole);
            if (!area.isEmpty())
                lookUp(pixels, width, area, table, scale, firstRow, target->bytesPerLine());
        }
        return;
    }
    if (image_.width() != outWidth || image_.height() != outHeight)
        image_ = QImage(outWidth, outHeight, QImage::Format_RGB32);
    image_.setDevicePixelRatio(pixelRatio());
    lookUp(pixels, width, whole, table, scale, image_.bits(), image_.bytesPerLine());
    painter_->drawImage(QPointF(0, 0), image_);
}

void QtWindow::invalidateAndUpdate()
{
    if (picture_ && !destroyed_ && picture_->isVisible())
        picture_->repaint();
}

void QtWindow::updatePictureAreas(const std::vector<Rect>& areas)
{
    if (areas.empty() || !picture_ || destroyed_ || !picture_->isVisible())
        return;
    QRegion region;
    for (const Rect& area : areas)
        region += widgetArea(area, gamePixelSize());
    picture_->repaint(region);
}

int QtWindow::screenWidth() const
{
    if (fullScreen_)
        return EmulatedWidth;
    QScreen* screen = frame_ && frame_->screen() ? frame_->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->size().width() : EmulatedWidth;
}

int QtWindow::screenHeight() const
{
    if (fullScreen_)
        return EmulatedHeight;
    QScreen* screen = frame_ && frame_->screen() ? frame_->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->size().height() : EmulatedHeight;
}

std::vector<DisplayMode> QtWindow::enumDisplayModes()
{
    // The one mode the layer can realise: 640 x 480 x 8 at 60 Hz, emulated by
    // the whole monitor showing the stage.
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
            // The window manager gives back the size and place the window had.
            frame_->showNormal();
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
        windowedStage_ = stage_->size();
        fullScreen_ = true;
        frame_->showFullScreen();
    }
    return DisplayChangeSuccessful;
}

WindowPlacement QtWindow::windowedPlacement() const
{
    if (!stage_)
        return {};
    QSize client = fullScreen_ ? windowedStage_ : stage_->size();
    int scale = fullScreen_ ? fittingDeviceScale(windowedStage_) : deviceScale_;
    return {std::max(1, static_cast<int>(std::lround(scale / pixelRatio()))), client.width(), client.height()};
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
    return static_cast<int16_t>(state | gamepads().asyncKeyState(virtualKey));
}

bool QtWindow::belongsToFrame(QObject* object) const
{
    if (!frame_)
        return false;
    if (auto* widget = qobject_cast<QWidget*>(object))
        return widget->window() == frame_.get();
    if (auto* window = qobject_cast<QWindow*>(object))
        return window == frame_->windowHandle();
    return false;
}

void QtWindow::askForFullScreen()
{
    Message m;
    m.kind = MessageKind::SysCommand;
    m.sysCommand = SysCommand::Maximize;
    queue(m);
}

bool QtWindow::filterKey(QObject* watched, QKeyEvent* event)
{
    bool press = event->type() == QEvent::KeyPress;
    int qtKey = event->key();
    // Keys pressed in a dialog, a message box, a drop-down menu or the menu
    // bar walked with the keyboard are theirs alone: the game never hears them. A key let go there (held in the game
    // while a menu opened, say) no longer holds anything in the game either.
    bool inMenuBar = qobject_cast<QMenuBar*>(QApplication::focusWidget()) != nullptr;
    if (!belongsToFrame(watched) || inMenuBar) {
        if (int code = keyCodeFor(qtKey); code && !press && !event->isAutoRepeat())
            keys_[code].down = false;
        return false;
    }
    bool enter = qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter;
    if (qtKey == Qt::Key_F11 || (enter && (event->modifiers() & Qt::AltModifier))) {
        if (press && !event->isAutoRepeat())
            askForFullScreen();
        return true;
    }
    int code = keyCodeFor(qtKey);
    if (!code)
        return false;
    // Auto-repeat is the keyboard's, not the player's: it never counts as a press.
    if (!event->isAutoRepeat()) {
        KeyState& key = keys_[code];
        if (press) {
            if (!key.down)
                key.pressedSince = true;
            key.down = true;
        } else {
            key.down = false;
        }
    }
    // The game's keys must not move the focus between the buttons.
    return code != KeyF1 && watched != frame_.get();
}

bool QtWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (filterKey(watched, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::Hide:
        // When a dialog or message box of ours closes, the window manager
        // need not give the game back the keyboard; ask for it at once.
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow() && exists())
            QTimer::singleShot(0, this, [this] { giveBackActivation(); });
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void QtWindow::giveBackActivation()
{
    if (!exists() || !frame_->isVisible() || QApplication::activeModalWidget())
        return;
    frame_->raise();
    frame_->activateWindow();
    picture_->setFocus(Qt::ActiveWindowFocusReason);
}

void QtWindow::frameStateChanged()
{
    // Qt may report one change more than once; compare with what we saw last.
    Qt::WindowStates oldState = lastState_;
    Qt::WindowStates state = frame_->windowState();
    lastState_ = state;
    // One press of the maximize box can arrive as several state changes
    // before the next pump; it is one request.
    if ((state & Qt::WindowMaximized) && !(oldState & Qt::WindowMaximized) && !maximizeQueued_) {
        maximizeQueued_ = true;
        // The maximize box toggles full screen instead of maximizing; the
        // window manager hears that at once, before full screen is asked of it.
        frame_->setWindowState(state & ~Qt::WindowMaximized);
        askForFullScreen();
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
        // What a controller did while another window was active is not the game's.
        quietGamepads();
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
    QtWindow* window = QtWindow::current();
    QWidget* owner = window && window->exists() && window->frame()->isVisible() ? window->frame() : nullptr;
    QMessageBox::information(owner, toQt(caption), toQt(text), QMessageBox::Ok);
}

} // namespace platform
