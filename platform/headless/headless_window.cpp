/*
 * Implements the in-memory window and its menu. A posted message waits in queue_ until
 * pumpMessages hands it to the listener, and a close left to the default answer turns into a
 * destroy and ends exists(). The outer rectangle is the client size plus a fixed frame of 6 by 44,
 * and clientRect derives the client size back from it, so moveWindow changes both. Key state takes
 * the form of an asynchronous key query: a down bit, and a pressed-since-last-query bit that each
 * query clears.
 */
#include "platform/headless/headless_window.h"

#include <cstring>

namespace platform {

HeadlessMenu::HeadlessMenu(const MenuTemplate& items)
{
    for (const auto& t : items) {
        Item item;
        item.text = t.text;
        // An item with children gets id -1 and a submenu built recursively from those children.
        item.id = t.items.empty() ? t.id : -1;
        if (!t.items.empty())
            item.sub = std::make_unique<HeadlessMenu>(t.items);
        items_.push_back(std::move(item));
    }
}

std::string HeadlessMenu::itemText(int position) const
{
    if (position < 0 || position >= itemCount())
        return {};
    return items_[position].text;
}

int HeadlessMenu::itemId(int position) const
{
    if (position < 0 || position >= itemCount())
        return -1;
    return items_[position].id;
}

Menu* HeadlessMenu::subMenu(int position)
{
    if (position < 0 || position >= itemCount())
        return nullptr;
    return items_[position].sub.get();
}

void HeadlessMenu::setItemText(int position, int id, const std::string& text)
{
    if (position < 0 || position >= itemCount())
        return;
    items_[position].text = text;
    // A submenu item keeps its id of -1; only its text changes.
    if (!items_[position].sub)
        items_[position].id = id;
}

bool HeadlessWindow::create(const std::string& windowTitle, int width, int height, const MenuTemplate* menuTemplate,
                            WindowListener* listener)
{
    // A second create is accepted but changes nothing, keeping the first title, size, listener and
    // menu.
    if (created_)
        return true;
    title = windowTitle;
    clientWidth = width;
    clientHeight = height;
    listener_ = listener;
    if (menuTemplate)
        menu_ = std::make_unique<HeadlessMenu>(*menuTemplate);
    // Places the window at 10,10 with a frame 6 wide and 44 tall: a 640 by 480 client gives an
    // outer rectangle from 10,10 to 656,534.
    outer = {10, 10, 10 + width + 6, 10 + height + 44};
    created_ = true;
    return true;
}

void HeadlessWindow::pumpMessages()
{
    while (!queue_.empty()) {
        Message message = queue_.front();
        queue_.pop_front();
        // Without a listener every message gets the default answer, so a posted close always
        // destroys the window.
        MessageResult result = listener_ ? listener_->onMessage(message) : MessageResult::Default;
        results.push_back(result);
        if (message.kind == MessageKind::Close && result == MessageResult::Default) {
            Message destroy;
            destroy.kind = MessageKind::Destroy;
            // The destroy goes to the front, so the listener sees it right after the close and
            // before any messages already queued.
            queue_.push_front(destroy);
            created_ = false;
        }
    }
}

ButtonHandle HeadlessWindow::createButton(const std::string& caption, int x, int y, int width, int height,
                                          bool multiline)
{
    ButtonHandle handle = nextButton_++;
    buttons[handle] = {caption, x, y, width, height, multiline};
    return handle;
}

void HeadlessWindow::setButtonText(ButtonHandle button, const std::string& caption)
{
    auto it = buttons.find(button);
    if (it != buttons.end())
        it->second.caption = caption;
}

void HeadlessWindow::moveButton(ButtonHandle button, int x, int y, int width, int height)
{
    auto it = buttons.find(button);
    if (it == buttons.end())
        return;
    it->second.x = x;
    it->second.y = y;
    it->second.width = width;
    it->second.height = height;
}

Rect HeadlessWindow::clientRect() const
{
    // Reverses the frame added in create: an outer rectangle from 10,10 to 656,534 gives a 640 by
    // 480 client.
    return {0, 0, outer.right - outer.left - 6, outer.bottom - outer.top - 44};
}

void HeadlessWindow::moveWindow(int x, int y, int outerWidth, int outerHeight, bool)
{
    outer = {x, y, x + outerWidth, y + outerHeight};
}

void HeadlessWindow::paintPixels(const uint8_t* pixels, int width, int height, const Rgb* colours, int x, int y)
{
    // Copies width times height palette indices and always 256 colours, so colours must hold a
    // full palette.
    paintedPixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
    paintedColours.assign(colours, colours + 256);
    paintedX = x;
    paintedY = y;
    paintedWidth = width;
    paintedHeight = height;
    ++paints;
}

void HeadlessWindow::updatePictureAreas(const std::vector<Rect>& areas)
{
    updatedAreas.push_back(areas);
    if (!areas.empty())
        invalidateAndUpdate();
}

void HeadlessWindow::invalidateAndUpdate()
{
    if (!listener_)
        return;
    Message paint;
    paint.kind = MessageKind::Paint;
    // The paint reaches the listener at once, bypassing the queue, and its answer is not added to
    // results.
    listener_->onMessage(paint);
}

DisplayMode HeadlessWindow::systemMode(int)
{
    // Reports the current screen size as a 32-bit, 60 Hz mode, whatever index is asked for.
    return {32, screenW, screenH, 60, ModeBitsPerPel | ModePelsWidth | ModePelsHeight};
}

int HeadlessWindow::changeDisplaySettings(const DisplayMode* mode, bool)
{
    changeLog.push_back(mode ? *mode : DisplayMode{});
    // A null mode returns to the desktop and always succeeds, even when acceptModeChanges is
    // false.
    if (!mode) {
        inFullScreenMode = false;
        return DisplayChangeSuccessful;
    }
    if (!acceptModeChanges)
        return DisplayChangeFailed;
    for (const auto& m : displayModes) {
        // Width and height must match a listed mode; the bit depth is compared only when the
        // request sets ModeBitsPerPel.
        if (m.width == mode->width && m.height == mode->height &&
            (!(mode->fields & ModeBitsPerPel) || m.bitsPerPel == mode->bitsPerPel)) {
            inFullScreenMode = true;
            screenW = mode->width;
            screenH = mode->height;
            return DisplayChangeSuccessful;
        }
    }
    return DisplayChangeFailed;
}

int16_t HeadlessWindow::asyncKeyState(int virtualKey)
{
    bool down = keyDown_[virtualKey];
    bool pressed = keyPressedSince_[virtualKey];
    keyPressedSince_[virtualKey] = false;
    int16_t state = 0;
    // A key that is down sets the top bit, which makes the value negative; a press since the last
    // query sets bit 0, which this call has just cleared.
    if (down)
        state = static_cast<int16_t>(0x8000);
    if (pressed)
        state = static_cast<int16_t>(state | 1);
    return state;
}

void HeadlessWindow::clickButton(ButtonHandle button)
{
    Message message;
    message.kind = MessageKind::Command;
    message.control = button;
    // A click takes focus off the main window until focusMain is called.
    focusOnMain = false;
    post(message);
}

void HeadlessWindow::chooseMenuItem(int id)
{
    Message message;
    message.kind = MessageKind::Command;
    message.command = id;
    post(message);
}

void HeadlessWindow::setKeyDown(int virtualKey, bool down)
{
    // Only a change from up to down counts as a press, so a key held across queries reports its
    // press once.
    if (down && !keyDown_[virtualKey])
        keyPressedSince_[virtualKey] = true;
    keyDown_[virtualKey] = down;
}

void HeadlessWindow::tapKey(int virtualKey)
{
    keyPressedSince_[virtualKey] = true;
}

} // namespace platform
