/*
 * Rasterises a Figure. Each output pixel is mapped back into the figure's frame by the inverse
 * heading turn, and the topmost part covering that point colours it. A part's depth (0 middle, 1
 * rim) drives dome and fur shading. Fur parts also push their rim outwards by a hashed tuft
 * pattern and add streaks from angular lanes and radial rings. An owner map records which part
 * drew each pixel; specks, then lines between parts, then an optional outer ring all rely on it.
 */
#include "tools/assetgen/figure.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr double Pi = 3.14159265358979323846;

// How far inside the part the point lies: 0 at its middle, 1 at its rim; above 1 outside.
double depth(const Part& part, Vec2 p)
{
    switch (part.kind) {
    case Part::Kind::Ellipse: {
        // The point is turned back by the ellipse's angle so the radii apply along its own axes.
        // Example: radii (4,2) and a relative point (2,1) give depth 0.71.
        const Vec2 q = rotated(p - part.a, -part.angle);
        return std::sqrt((q.x / part.b.x) * (q.x / part.b.x) + (q.y / part.b.y) * (q.y / part.b.y));
    }
    case Part::Kind::Capsule:
        return segmentDistance(p, part.a, part.b) / part.radius;
    case Part::Kind::Polygon:
        // Polygons have no gradient: every inside point gets a fixed depth of 0.5, every outside
        // point 2.0.
        return insidePolygon(p, part.polygon) ? 0.5 : 2.0;
    }
    return 2.0;
}

Vec2 centreOf(const Part& part)
{
    // Figure::polygon leaves a at the zero vector, so fur on a polygon radiates from the figure's
    // origin.
    if (part.kind == Part::Kind::Capsule)
        return (part.a + part.b) * 0.5;
    return part.a;
}

// Tufts: a repeatable wavy rim, 0..1, by the angle around the part's centre.
double tuft(const Part& part, double angle)
{
    const int teeth = 22;
    // atan2 yields -pi..pi, so pos runs 0..22. The % teeth makes tooth 22 reuse tooth 0's height,
    // closing the rim.
    const double pos = (angle / (2 * Pi) + 0.5) * teeth;
    const int i = static_cast<int>(std::floor(pos));
    const double f = pos - i;
    const double h0 = 0.4 + 0.6 * hashUnit(i % teeth, 0, part.seed);
    const double h1 = 0.4 + 0.6 * hashUnit((i + 1) % teeth, 0, part.seed);
    // A pointed tooth between neighbouring heights.
    const double tooth = 1.0 - std::fabs(f - 0.5) * 2.0;
    // The peak at f 0.5 is 0.3 * min + 0.7 * max. At the tooth edges only 0.3 * min remains, which
    // is at least 0.12.
    return std::min(h0, h1) * 0.3 + tooth * std::max(h0, h1) * 0.7;
}

struct Hit {
    bool inside = false;
    double d = 0;      // 0 middle, 1 rim
    double strand = 0; // fur only: -1..1 streak
};

Hit test(const Part& part, Vec2 p)
{
    Hit hit;
    double d = depth(part, p);
    if (part.finish == Finish::Fur && part.fuzz > 0) {
        const Vec2 rel = p - centreOf(part);
        const double ang = std::atan2(rel.y, rel.x);
        // Measure the rim in pixels: scale by the part's size along this direction.
        const double r = std::max(1.0, length(rel));
        // Example: r 6 at depth 1.5 puts the rim about 4 pixels out.
        const double rim = r / std::max(d, 1e-6); // distance to the rim along rel
        const double reach = part.fuzz * tuft(part, ang);
        // Converts the tuft reach from pixels into depth units: a reach of 2 on a rim of 4 gives a
        // limit of 1.5.
        const double limit = 1.0 + reach / std::max(rim, 1.0);
        if (d > limit)
            return hit;
        hit.inside = true;
        // Rescales depth so the stretched rim still shades as depth 1.
        hit.d = std::min(1.0, d / limit);
        // 48 angular lanes by 4-pixel rings; each cell draws a streak of -1..1 from seed + 7.
        const int lane = static_cast<int>(std::floor((ang / (2 * Pi) + 0.5) * 48));
        const int ring = static_cast<int>(std::floor(r / 4.0));
        hit.strand = hashUnit(lane, ring, part.seed + 7) * 2.0 - 1.0;
        return hit;
    }
    if (d > 1.0)
        return hit;
    hit.inside = true;
    hit.d = d;
    return hit;
}

uint8_t colourOf(const Part& part, const Hit& hit, int x, int y)
{
    switch (part.finish) {
    case Finish::Flat:
        return part.ramp.at(part.light);
    case Finish::Dome: {
        // Example: light 0.6 and falloff 0.5 give 0.475 at d 0.5 and 0.1 at the rim.
        const double t = part.light - part.falloff * hit.d * hit.d;
        return part.dither ? part.ramp.shade(t, x, y) : part.ramp.at(t);
    }
    case Finish::Fur: {
        const double t = part.light - part.falloff * hit.d * hit.d + part.strands * hit.strand;
        return part.dither ? part.ramp.shade(t, x, y) : part.ramp.at(t);
    }
    }
    return part.ramp[0];
}

} // namespace

// The reference points into parts and can be invalidated by the next add, so a part must be
// finished before another is added.
Part& Figure::add(Part::Kind kind, Vec2 a, Vec2 b, int layer, Ramp ramp)
{
    Part p;
    p.kind = kind;
    p.a = a;
    p.b = b;
    p.layer = layer;
    p.ramp = ramp;
    parts.push_back(p);
    return parts.back();
}

Part& Figure::ellipse(Vec2 centre, Vec2 radii, int layer, Ramp ramp, double angle)
{
    Part& p = add(Part::Kind::Ellipse, centre, radii, layer, ramp);
    p.angle = angle;
    return p;
}

Part& Figure::capsule(Vec2 from, Vec2 to, double radius, int layer, Ramp ramp)
{
    Part& p = add(Part::Kind::Capsule, from, to, layer, ramp);
    p.radius = radius;
    return p;
}

Part& Figure::polygon(std::vector<Vec2> points, int layer, Ramp ramp)
{
    Part& p = add(Part::Kind::Polygon, {}, {}, layer, ramp);
    p.polygon = std::move(points);
    // Polygon depth is constant, so Flat replaces the default Dome finish.
    p.finish = Finish::Flat;
    return p;
}

void Figure::skate(Vec2 heel, Vec2 toe, double bootRadius, double bladeOverhang)
{
    // The blade runs bootRadius + bladeOverhang past each end. Example: heel (-3,0), toe (3,0),
    // radius 2, overhang 1 give a blade from -6 to 6 under a boot ending at ±5.
    const Vec2 dir = (toe - heel) * (1.0 / length(toe - heel));
    const double reach = bootRadius + bladeOverhang;
    Part& blade = capsule(heel - dir * reach, toe + dir * reach, 0.95, 0, ink::Steel);
    blade.finish = Finish::Flat;
    blade.light = 0.8;
    Part& boot = capsule(heel, toe, bootRadius, 1, ink::Grey);
    boot.light = 0.35;
    boot.falloff = 0.25;
}

Vec2 figureToFrame(Vec2 local, int size, double heading)
{
    // Example: size 32 gives c 15.5, so the origin falls between the four middle pixels.
    const double c = (size - 1) / 2.0;
    return rotated(local, heading) + Vec2{c, c};
}

Vec2 frameToFigure(Vec2 frame, int size, double heading)
{
    const double c = (size - 1) / 2.0;
    return rotated(frame - Vec2{c, c}, -heading);
}

Canvas renderFigure(const Figure& figure, int size, double heading)
{
    Canvas canvas(size, size);
    // Index of the part that drew each pixel, or -1 where transparent.
    std::vector<int> owner(static_cast<size_t>(size) * size, -1);
    // Parts by layer, top first; among equals, the later part is on top.
    std::vector<int> order(figure.parts.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Higher layers come first, and among equal layers the later index comes first, so the first
    // hit in the loop is the visible part.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (figure.parts[a].layer != figure.parts[b].layer)
            return figure.parts[a].layer > figure.parts[b].layer;
        return a > b;
    });
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampling each frame pixel in the figure's frame leaves no holes at any heading.
            const Vec2 p = frameToFigure({double(x), double(y)}, size, heading);
            for (int i : order) {
                const Part& part = figure.parts[i];
                const Hit hit = test(part, p);
                if (!hit.inside)
                    continue;
                owner[y * size + x] = i;
                canvas.set(x, y, colourOf(part, hit, x, y));
                break;
            }
        }
    // Specks (flakes, eyes, teeth) before the lines, so lines stay clean.
    for (const Speck& s : figure.specks) {
        const Vec2 f = figureToFrame(s.at, size, heading);
        const int x = static_cast<int>(std::lround(f.x)), y = static_cast<int>(std::lround(f.y));
        // A speck lands on its rounded position and only over an opaque pixel, and only over its
        // own part if onPart is set.
        if (!canvas.inside(x, y) || owner[y * size + x] < 0)
            continue;
        if (s.onPart >= 0 && owner[y * size + x] != s.onPart)
            continue;
        canvas.set(x, y, s.colour);
    }
    // A dark line on a lower part where a higher one covers it.
    Canvas lined = canvas;
    const int nx[4] = {1, -1, 0, 0}, ny[4] = {0, 0, 1, -1};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int me = owner[y * size + x];
            if (me < 0)
                continue;
            const Part& mine = figure.parts[me];
            for (int k = 0; k < 4; ++k) {
                const int ox = x + nx[k], oy = y + ny[k];
                if (ox < 0 || oy < 0 || ox >= size || oy >= size)
                    continue;
                const int other = owner[oy * size + ox];
                if (other < 0 || other == me)
                    continue;
                const Part& theirs = figure.parts[other];
                // The line goes on the lower part's side, one pixel wide. Equal layers and parts
                // of the same group get none.
                if (!theirs.outlined || theirs.layer <= mine.layer)
                    continue;
                if (theirs.group >= 0 && theirs.group == mine.group)
                    continue;
                lined.set(x, y, figure.outline);
                break;
            }
        }
    if (figure.outerOutline)
        lined.outline(figure.outline, false);
    return lined;
}

} // namespace assetgen
