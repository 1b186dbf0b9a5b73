/*
 * Steps an actor's frame animation and blinking and keeps its attachment chain together. Each
 * element's parent_ is the element just in front of it, so only the head, which has no parent,
 * advances the frame every frameDelay+1 ticks, passes it to elements that follow frames and places
 * every element at its offset from the head. attach inserts a child right behind its caller;
 * detach cuts the chain in front of an element.
 */
#include "game/actor.h"

#include "gfx/image_set.h"

namespace game {

Actor::Actor(gfx::ImageSet* frameSet) : gfx::Sprite(frameSet)
{
    int32_t count = frameSet ? frameSet->count() : 0;
    lastFrame = count > 0 ? count - 1 : 0;
}

void Actor::think()
{
    const float velocity[3] = {vx, vy, vz};
    moveByVec3(velocity);
}

void Actor::animate()
{
    touchedGroups = 0;
    if (animating && !parent_) {
        ++tick;
        if (tick > frameDelay) {
            tick = 0;
            int32_t n = currentFrame_ + 1;
            if (n > lastFrame)
                n = firstFrame;
            showFrameOnChain(n);
        }
    }
    if (blinking) {
        ++blinkCounter;
        if (blinkCounter >= onTicks + offTicks)
            blinkCounter = 0;
        // With onTicks and offTicks both 3 the counter runs 1..5 then 0, so the actor shows on 3
        // of every 6 ticks.
        visible = blinkCounter < onTicks;
    }
    if (!parent_ && next_) {
        for (Actor* e = next_; e; e = e->next_)
            e->setPosition3(x + e->ox, y + e->oy, z);
    }
}

void Actor::attach(Actor* child, float offsetX, float offsetY)
{
    child->next_ = next_;
    if (next_)
        next_->parent_ = child;
    next_ = child;
    child->parent_ = this;
    child->ox = offsetX;
    child->oy = offsetY;
}

void Actor::detach()
{
    if (!parent_)
        return;
    parent_->next_ = nullptr;
    parent_ = nullptr;
}

Actor* Actor::root() const
{
    Actor* top = parent_;
    while (top && top->parent_)
        top = top->parent_;
    return top;
}

void Actor::showFrame(int32_t n)
{
    currentFrame_ = n;
    setFrame(n);
}

void Actor::showFrameOnChain(int32_t n)
{
    showFrame(n);
    for (Actor* e = next_; e; e = e->next_) {
        if (e->followsFrames)
            e->showFrame(n);
    }
}

void Actor::setFrameRange(int32_t first, int32_t last)
{
    if (first == firstFrame && last == lastFrame)
        return;
    // Keeps the place in the range: frame 2 of 0..3 becomes frame 10 of 8..11.
    int32_t n = first + (currentFrame_ - firstFrame);
    if (n > last)
        n = first;
    firstFrame = first;
    lastFrame = last;
    if (parent_)
        showFrame(n);
    else
        showFrameOnChain(n);
}

void Actor::setBlink(int32_t ticks)
{
    onTicks = ticks;
    offTicks = ticks;
    blinkCounter = 0;
}

void Actor::enableBlinking(bool on)
{
    blinking = on;
    if (!on)
        visible = true;
}

} // namespace game
