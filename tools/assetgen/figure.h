// Top-down figures built from shaded parts and drawn at any heading: the
// skater, the monsters and the goalie. Parts are given in the figure's own
// frame (x forwards, y to its right), so the frames facing 0 and 45 degrees
// come from one description, and the shading is lit from straight above so
// that quarter turns of the frames stay true.
#pragma once

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/palette_plan.h"

#include <vector>

namespace assetgen {

enum class Finish {
    Dome, // light on top, darker towards the rim
    Flat, // one shade (the ramp at `light`)
    Fur,  // dome with hair strands radiating outwards and a tufted rim
};

struct Part {
    enum class Kind { Ellipse, Capsule, Polygon } kind = Kind::Ellipse;
    Vec2 a;            // ellipse centre, capsule start
    Vec2 b;            // ellipse radii, capsule end
    double radius = 0; // capsule radius
    double angle = 0;  // ellipse turn, degrees
    std::vector<Vec2> polygon;
    int layer = 0;  // higher parts cover lower ones
    int group = -1; // parts of one group (>= 0) draw no outline between each other
    Ramp ramp{0, 1};
    Finish finish = Finish::Dome;
    double light = 0.6;    // lightness at the top of the dome
    double falloff = 0.5;  // how much darker the rim is
    double fuzz = 0;       // fur: how far tufts reach beyond the rim, in pixels
    double strands = 0.22; // fur: how strongly single strands stand out
    uint32_t seed = 1;
    bool outlined = true; // draws a dark line where it covers a lower part
    bool dither = false;  // ordered dithering between shades instead of bands
};

struct Speck {
    Vec2 at;
    uint8_t colour;
    int onPart = -1; // drawn only over this part (index), -1 anywhere opaque
};

class Figure {
public:
    std::vector<Part> parts;
    std::vector<Speck> specks;
    uint8_t outline = ink::Grey[0];
    bool outerOutline = true;

    Part& ellipse(Vec2 centre, Vec2 radii, int layer, Ramp ramp, double angle = 0);
    Part& capsule(Vec2 from, Vec2 to, double radius, int layer, Ramp ramp);
    Part& polygon(std::vector<Vec2> points, int layer, Ramp ramp);
    // A skate: a dark boot from heel to toe over a steel blade that shows at both ends.
    void skate(Vec2 heel, Vec2 toe, double bootRadius, double bladeOverhang);

private:
    Part& add(Part::Kind kind, Vec2 a, Vec2 b, int layer, Ramp ramp);
};

// The figure drawn into a size x size frame, its origin at the frame's centre,
// turned to heading (degrees clockwise from +x).
Canvas renderFigure(const Figure& figure, int size, double heading);

// Where a point of the figure's frame lands in the drawn frame.
Vec2 figureToFrame(Vec2 local, int size, double heading);
Vec2 frameToFigure(Vec2 frame, int size, double heading);

} // namespace assetgen
