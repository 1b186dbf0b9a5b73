/*
 * Moves actors by heading and speed in sub-steps of at most a pixel, reading three probes per
 * sub-step from the rink's collision map. A board in the way mirrors the heading and slows the
 * mover. Goal-line and net readings set flags that the match rules read afterwards. Skaters clamp
 * speed, tie the animation rate to it and show the frame pair of the nearest of eight directions.
 */
#include "game/mover.h"

#include "game/angles.h"
#include "gfx/image_set.h"
#include "gfx/tile_map.h"

#include <cmath>

namespace game {

void deriveRotatedPoints(Point* points, int32_t total, int32_t given, int32_t step, gfx::ImageSet& frames)
{
    gfx::Bitmap* first = frames.image(0);
    int32_t width = first ? first->width : 0;
    // Each derived point is the one step places back, turned a quarter: (x, y) becomes (width - 1
    // - y, x). With step 2, direction 2 comes from 0 and 3 from 1.
    for (int32_t k = given; k < total; ++k)
        points[k] = {width - 1 - points[k - step].y, points[k - step].x};
    for (int32_t k = 0; k < total; ++k) {
        gfx::Bitmap* frame = frames.image(k) ? frames.image(k) : first;
        if (frame) {
            points[k].x -= frame->hotX;
            points[k].y -= frame->hotY;
        }
    }
}

Mover::Mover(gfx::ImageSet* frameSet) : Actor(frameSet) {}

void Mover::setProbes(Point front0, Point front1, Point side90_0, Point side90_1, Point side270_0, Point side270_1)
{
    const Point given[3][2] = {{front0, front1}, {side90_0, side90_1}, {side270_0, side270_1}};
    for (int p = 0; p < 3; ++p) {
        probes[p][0] = given[p][0];
        probes[p][1] = given[p][1];
        if (frames)
            deriveRotatedPoints(probes[p], 8, 2, 2, *frames);
    }
}

int32_t Mover::readMap(const Point& probe)
{
    if (!view)
        return CleanIce;
    // Pixels off the map read as clean ice, so leaving the map never counts as a wall.
    view->setOutsideValue(CleanIce);
    return view->pixelAt(ix + probe.x, iy + probe.y);
}

void Mover::motionStep()
{
    // Values queued by a tackle take effect here; -1 means none.
    if (pendingHeading != -1) {
        heading = pendingHeading;
        pendingHeading = -1;
    }
    if (pendingSpeed != -1.0f) {
        speed = pendingSpeed;
        pendingSpeed = -1.0f;
    }
    dx = static_cast<float>(cosDegrees(heading) * speed);
    dy = static_cast<float>(sinDegrees(heading) * speed);
    // One sub-step per whole pixel of the larger part: dx 3.5, dy 1 gives n = 4 and sub-steps of
    // 0.875 and 0.25.
    const int32_t n = static_cast<int32_t>(std::fmax(std::fabs(dx), std::fabs(dy)) + 1.0);
    float sx = dx / static_cast<float>(n);
    float sy = dy / static_cast<float>(n);
    hitWall = onGoalLine = inNet = offCleanIce = false;

    int32_t done = 0;
    int32_t reboundsInRow = 0;
    // Uncounted rebounds repeat a sub-step, so the loop stops after 100 passes.
    int32_t budget = 100;
    while (done < n) {
        if (--budget < 1)
            break;
        moveBy(sx, sy);
        // Heading 350 gives 8.3, which wraps to direction 0.
        int32_t dir = static_cast<int32_t>((heading + 22.5) * 0.022222223);
        if (dir > 7)
            dir = 0;

        int32_t f = readMap(probes[FrontProbe][dir]);
        int32_t p = readMap(probes[Side90Probe][dir]);
        int32_t q = readMap(probes[Side270Probe][dir]);
        lastWallDirection[FrontProbe] = 2 * f;
        lastWallDirection[Side90Probe] = 2 * p;
        lastWallDirection[Side270Probe] = 2 * q;
        // A board that faces away from the probe's own direction is not in the way.
        if (f <= BoardMax && angleDistance(2 * f, normaliseAngle(heading)) > 90)
            f = CleanIce;
        if (p <= BoardMax && angleDistance(2 * p, normaliseAngle(heading + 90)) > 90)
            p = CleanIce;
        if (q <= BoardMax && angleDistance(2 * q, normaliseAngle(heading + 270)) > 90)
            q = CleanIce;

        // The net counts only while no earlier sub-step of this call touched the goal-line strip.
        if ((f == InsideNet || p == InsideNet || q == InsideNet) && !onGoalLine)
            inNet = true;
        if (f == GoalLineStrip || p == GoalLineStrip || q == GoalLineStrip)
            onGoalLine = true;
        if (f != CleanIce || p != CleanIce || q != CleanIce)
            offCleanIce = true;

        bool counted = true;
        // The wall is the average of the front board and any side board facing within 90 degrees
        // of the heading. The heading is mirrored about it and turned back: wall 90 and heading
        // 300 give 60.
        if (f <= BoardMax || p <= BoardMax || q <= BoardMax) {
            int32_t sum = 0;
            int32_t count = 0;
            if (f <= 180) {
                sum += 2 * f;
                ++count;
            }
            if (angleDistance(2 * q, heading) <= 90 && q <= 180) {
                sum += 2 * q;
                ++count;
            }
            if (angleDistance(2 * p, heading) <= 90 && p <= 180) {
                sum += 2 * p;
                ++count;
            }
            if (count > 0) {
                hitWall = true;
                int32_t w = normaliseAngle(sum / count);
                heading = normaliseAngle(normaliseAngle(w - heading) + w + 180);
                // The first rebound of a run repeats the sub-step from where it started.
                if (reboundsInRow == 0) {
                    moveBy(-sx, -sy);
                    counted = false;
                }
                // Each rebound keeps 70% of the speed and rescales the sub-steps with the same
                // count.
                speed = static_cast<float>(speed * 0.7);
                dx = static_cast<float>(cosDegrees(heading) * speed);
                dy = static_cast<float>(sinDegrees(heading) * speed);
                sx = dx / static_cast<float>(n);
                sy = dy / static_cast<float>(n);
                ++reboundsInRow;
            }
        } else {
            reboundsInRow = 0;
        }
        if (counted)
            ++done;
    }
}

Skater::Skater(gfx::ImageSet* frameSet) : Mover(frameSet)
{
    heading = 0;
    speed = 0.0f;
    maxSpeed = 5.0f;
    animating = true;
    frameDelay = 10;
}

void Skater::skaterStep()
{
    heading = normaliseAngle(heading);
    if (speed >= maxSpeed)
        speed = maxSpeed;
    else if (speed < 0.0f)
        speed = 0.0f;
    if (speed > 0.0f) {
        frameDelay = 10 - static_cast<int32_t>(speed);
        animating = true;
    } else {
        animating = false;
    }
    motionStep();
    // Frames come in pairs per 45-degree direction: heading 100 gives direction 2, frames 4 and 5.
    // Braking holds the first frame of the direction 90 degrees back.
    int32_t d = ((normaliseAngle(heading) + 22) / 45) % 8;
    setFrameRange(2 * d, 2 * d + 1);
    if (speed > 0.0f && braking) {
        int32_t e = d - 2;
        if (e < 0)
            e += 8;
        setFrameRange(2 * e, 2 * e);
    }
}

} // namespace game
