/*
 * Lays out a column of command buttons and links each native button back to its command id.
 * setupVertical fixes the column's origin and width, and add stacks each button under the one
 * before and hands it to the list. createAll makes the native buttons in a parent window, and
 * commandFor maps a clicked handle back to its command. A BarButton has a parent and handle only
 * after create, so setCaption and offsetWindow reach the window only from then on.
 */
#include "gfx/button_bar.h"

namespace gfx {

BarButton::BarButton(const std::string& captionText, uint32_t commandId) : command_(commandId)
{
    setCaption(captionText);
    setPosition(0, 0);
}

void BarButton::setSize(int32_t newWidth, int32_t newHeight)
{
    width_ = newWidth;
    height_ = newHeight;
    // A height above 45 asks for a wrapping button; create also asks for one when the caption
    // holds a newline.
    multiline_ = newHeight > 45;
}

void BarButton::setCaption(const std::string& text)
{
    caption_ = text.size() > CaptionLimit ? std::string("caption to long") : text;
    if (parent_ && handle_)
        parent_->setButtonText(handle_, caption_);
}

void BarButton::create(platform::Window* parent)
{
    parent_ = parent;
    bool lines = multiline_ || caption_.find('\n') != std::string::npos;
    handle_ = parent->createButton(caption_, ix, iy, width_, height_, lines);
}

void BarButton::offsetWindow(int32_t dx, int32_t dy)
{
    if (parent_ && handle_)
        parent_->moveButton(handle_, ix + dx, iy + dy, width_, height_);
}

void ButtonBar::setupVertical(int32_t x, int32_t y, int32_t buttonWidth)
{
    nextX_ = x;
    nextY_ = y;
    buttonWidth_ = buttonWidth;
    vertical_ = true;
}

bool ButtonBar::add(BarButton* button, int32_t height)
{
    // Before setupVertical the button is refused and stays the caller's.
    if (!vertical_)
        return false;
    button->setSize(buttonWidth_, height);
    button->setPosition(static_cast<float>(nextX_), static_cast<float>(nextY_));
    // Buttons of heights 30 and 40 added from y 10 land at 10 and 40, leaving nextY_ at 80.
    nextY_ += height;
    pushBack(button);
    return true;
}

void ButtonBar::createAll(platform::Window* parent)
{
    forEachButton([parent](BarButton& b) { b.create(parent); });
}

uint32_t ButtonBar::commandFor(platform::ButtonHandle handle)
{
    uint32_t found = 0;
    // Handle 0 means no button, so it never matches a bar entry.
    if (handle == 0)
        return 0;
    forEachButton([&](BarButton& b) {
        if (!found && b.windowHandle() == handle)
            found = b.command();
    });
    return found;
}

void ButtonBar::moveAll(int32_t dx, int32_t dy)
{
    forEachButton([dx, dy](BarButton& b) { b.offsetWindow(dx, dy); });
}

} // namespace gfx
