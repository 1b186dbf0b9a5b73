/*
 * Runs the game base's per-frame work. tickScene handles input, the hold, play-time timing, screen
 * switches and removing dead objects. Every object sits in the draw list, ordered by depth, and in
 * one of sixteen group lists. updateObjects runs think and animate, then collisionPass, which
 * tests only the group pairs set in the collision matrix, then afterMove.
 */
#include "game/scene.h"

#include "app/app_state.h"
#include "app/keyboard.h"
#include "game/actor.h"
#include "platform/clock.h"

#include <utility>

namespace game {

Scene::Scene()
{
    // Starts holding with a countdown of 0, so the first tick ends the hold.
    holdFrames(0);
}

Scene::~Scene()
{
    // The lists would each drop their references anyway; clearing first
    // destroys every object once, through the draw list.
    clear();
}

template <typename F> void Scene::forEach(gfx::ObjectList& list, F&& f)
{
    for (gfx::SceneObject* o = list.firstObject(); o; o = list.nextObject())
        f(*o);
}

void Scene::tickScene()
{
    app::keyboard().poll();
    // With holdFrames(3), three ticks count down and return early, and the fourth runs.
    if (holdCountdown == 0)
        holding = false;
    else
        --holdCountdown;
    if (holding)
        return;

    uint32_t now = platform::clock().milliseconds();
    // A timingStart of 0 means no stretch is being timed. Stopping adds the elapsed time, and
    // unsigned subtraction still works when the timer wraps.
    if (timingOn && timingStart == 0) {
        timingStart = now;
    } else if (!timingOn && timingStart != 0) {
        uint32_t stretch = now - timingStart;
        matchPlayTimeMs += stretch;
        app::appState().runPlayTime += stretch;
        timingStart = 0;
    }
    // Stops at the largest value instead of wrapping back to 0.
    if (framesInScreen + 1 != 0)
        ++framesInScreen;
    if (nextScreen != currentScreen) {
        app::keyboard().reset();
        // A stretch that is still open is added on the next tick, after timingOn has been cleared.
        timingOn = false;
        currentScreen = nextScreen;
        framesInScreen = 0;
    }
    purge();
}

void Scene::add(gfx::SceneObject* object)
{
    bool inserted = false;
    for (gfx::SceneObject* o = drawList_.firstObject(); o; o = drawList_.nextObject()) {
        // Goes before the first object whose z is not greater. With depths 5, 3, 1, a new 3 lands
        // before the old 3.
        if (o->z <= object->z) {
            drawList_.insertBefore(object);
            inserted = true;
            break;
        }
    }
    if (!inserted)
        drawList_.pushBack(object);
    // Only the low four bits pick the list, so group 17 goes to list 1.
    groups_[object->group & (GroupCount - 1)].pushBack(object);
}

void Scene::pair(int32_t i, int32_t j)
{
    // Each pair is stored once, as bit j of row i with i <= j, and paired reads it the same way.
    if (i > j)
        std::swap(i, j);
    collisionMatrix_[i] |= 1u << j;
}

bool Scene::paired(int32_t i, int32_t j) const
{
    if (i > j)
        std::swap(i, j);
    return (collisionMatrix_[i] >> j) & 1u;
}

void Scene::clear()
{
    drawList_.markAllDead();
    purge();
}

void Scene::purge()
{
    drawList_.sweep();
    for (gfx::ObjectList& group : groups_)
        group.sweep();
}

void Scene::updateObjects()
{
    forEach(drawList_, [](gfx::SceneObject& o) {
        o.think();
        o.animate();
    });
    collisionPass();
    forEach(drawList_, [](gfx::SceneObject& o) { o.afterMove(); });
}

void Scene::collisionPass()
{
    for (int32_t i = 0; i < GroupCount; ++i) {
        for (int32_t j = i; j < GroupCount; ++j) {
            if (!((collisionMatrix_[i] >> j) & 1u))
                continue;
            // A copy of group j, so that the inner walk never disturbs the
            // outer one (i may equal j).
            pairScratch_.clear();
            // Inside one group, each pair is met twice, once in each order.
            forEach(groups_[j], [this](gfx::SceneObject& o) { pairScratch_.push_back(&o); });
            for (gfx::SceneObject* ao = groups_[i].firstObject(); ao; ao = groups_[i].nextObject()) {
                auto* a = dynamic_cast<Actor*>(ao);
                if (!a)
                    continue;
                for (gfx::SceneObject* bo : pairScratch_) {
                    auto* b = dynamic_cast<Actor*>(bo);
                    if (!b || b == a)
                        continue;
                    // b is asked whether it collides and is touched before a.
                    if (a->collisionEnabled && b->collisionEnabled && b->collides(*a)) {
                        b->collided = true;
                        b->touch(*a);
                        a->collided = true;
                        a->touch(*b);
                    }
                }
            }
        }
    }
}

void Scene::drawObjects()
{
    forEach(drawList_, [](gfx::SceneObject& o) { o.draw(); });
}

} // namespace game
