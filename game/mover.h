// Actors that move by heading and speed, in sub-steps of at most one pixel,
// rebounding off the boards that three probes read from the rink's collision
// map; and skaters, which add the skating animation.
#pragma once

#include "game/actor.h"

#include <cstdint>

namespace game {

// Collision map values.
constexpr int32_t BoardMax = 179; // 0..179: board facing 2 x value degrees
constexpr int32_t CleanIce = 181;
constexpr int32_t GoalLineStrip = 182;
constexpr int32_t InsideNet = 183;

struct Point {
    int32_t x = 0, y = 0;
};

// Points given for the first `given` frames in frame pixels; each further one is
// the point `step` places before turned a quarter clockwise in a frame of the
// set's width; then every point is made relative to the hot spot of its frame.
void deriveRotatedPoints(Point* points, int32_t total, int32_t given, int32_t step, gfx::ImageSet& frames);

enum Probe { FrontProbe = 0, Side90Probe = 1, Side270Probe = 2 };

class Mover : public Actor {
public:
    explicit Mover(gfx::ImageSet* frameSet);

    void think() override { motionStep(); }

    // Direction 0 and 1 points of the three probes, in frame pixels.
    void setProbes(Point front0, Point front1, Point side90_0, Point side90_1, Point side270_0, Point side270_1);
    void motionStep();

    int32_t heading = 45;
    int32_t pendingHeading = -1;
    float speed = 5.0f;
    float pendingSpeed = -1.0f;
    float maxSpeed = 5.0f;
    float dx = 0, dy = 0;

    bool hitWall = false;
    bool onGoalLine = false;
    bool inNet = false;
    bool offCleanIce = false;

    Point probes[3][8];
    int32_t lastWallDirection[3] = {0, 0, 0}; // the doubled map values of the last sub-step

private:
    int32_t readMap(const Point& probe);
};

class Skater : public Mover {
public:
    explicit Skater(gfx::ImageSet* frameSet);

    void think() override { skaterStep(); }
    void skaterStep();

    bool braking = false;
};

} // namespace game
