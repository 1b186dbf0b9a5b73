// The base of the game: the draw list ordered by depth, the sixteen collision
// group lists with the matrix of tested pairs, the hold, the screen switch and
// the play-time accounting of the tick.
#pragma once

#include "app/game.h"
#include "gfx/object_list.h"

#include <cstdint>
#include <vector>

namespace gfx {
class SceneObject;
}

namespace game {

using app::Screen;
using enum app::Screen;

class Scene {
public:
    static constexpr int32_t GroupCount = 16;

    Scene();
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Input, hold countdown, play-time timing, screen switch, purge.
    void tickScene();
    void holdFrames(uint32_t frames)
    {
        holding = true;
        holdCountdown = frames;
    }

    // Into the draw list by depth (deeper first; among equal depths the newest
    // first) and into its group's list.
    void add(gfx::SceneObject* object);
    void pair(int32_t i, int32_t j);
    bool paired(int32_t i, int32_t j) const;
    // Every object of the scene is destroyed.
    void clear();

    // think and animate of every object in draw-list order, the collision
    // pass, then afterMove of every object.
    void updateObjects();
    void collisionPass();
    void drawObjects();

    gfx::ObjectList& drawList() { return drawList_; }
    gfx::ObjectList& groupList(int32_t g) { return groups_[g]; }

    bool gameOverWaiting = false;
    bool holding = false;
    int32_t currentScreen = NoScreen;
    int32_t nextScreen = ChoiceScreen;
    bool timingOn = false;
    uint32_t framesInScreen = 0;
    uint32_t holdCountdown = 0;
    uint32_t timingStart = 0;
    uint32_t matchPlayTimeMs = 0; // time on the match screen, this game only

private:
    void purge();
    template <typename F> static void forEach(gfx::ObjectList& list, F&& f);

    gfx::ObjectList drawList_;
    gfx::ObjectList groups_[GroupCount];
    uint32_t collisionMatrix_[GroupCount] = {};
    std::vector<gfx::SceneObject*> pairScratch_;
};

} // namespace game
