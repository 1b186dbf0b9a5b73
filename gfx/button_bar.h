// The side bar: a column of push buttons that repeat seven menu commands.
#pragma once

#include "gfx/object_list.h"
#include "gfx/scene_object.h"
#include "platform/window.h"

#include <cstdint>
#include <string>

namespace gfx {

class BarButton : public SceneObject {
public:
    static constexpr size_t CaptionLimit = 49;

    BarButton(const std::string& captionText, uint32_t commandId);
    ~BarButton() override = default;

    void setSize(int32_t newWidth, int32_t newHeight);
    // Longer than 49 characters shows as "caption to long".
    void setCaption(const std::string& text);
    const std::string& caption() const { return caption_; }
    uint32_t command() const { return command_; }
    void setCommand(uint32_t commandId) { command_ = commandId; }
    platform::ButtonHandle windowHandle() const { return handle_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    bool multiline() const { return multiline_; }

    void create(platform::Window* parent);
    void offsetWindow(int32_t dx, int32_t dy);

private:
    std::string caption_;
    platform::Window* parent_ = nullptr;
    platform::ButtonHandle handle_ = 0;
    uint32_t command_ = 0;
    int32_t width_ = 100, height_ = 30;
    bool multiline_ = false;
};

class ButtonBar : public ObjectList {
public:
    void setupVertical(int32_t x, int32_t y, int32_t buttonWidth);
    // Takes the button over; ignored (and not taken) before setupVertical.
    bool add(BarButton* button, int32_t height);
    int32_t width() const { return buttonWidth_ + 2; }
    void createAll(platform::Window* parent);
    uint32_t commandFor(platform::ButtonHandle handle);
    void moveAll(int32_t dx, int32_t dy);

    // The buttons in order; a walk of its own that leaves the cursor alone.
    template <typename F> void forEachButton(F&& f)
    {
        saveCursor();
        for (SceneObject* o = firstObject(); o; o = nextObject())
            f(*static_cast<BarButton*>(o));
        restoreCursor();
    }

private:
    bool vertical_ = false;
    int32_t buttonWidth_ = 0;
    int32_t nextX_ = 0, nextY_ = 0;
};

} // namespace gfx
