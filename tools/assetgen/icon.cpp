#include "tools/assetgen/icon.h"

#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

struct Colour {
    double red, green, blue, alpha;
};

constexpr Colour rgb(int r, int g, int b)
{
    return {r / 255.0, g / 255.0, b / 255.0, 1.0};
}

// The picture at one point of the unit square (y grows downwards).
Colour iconAt(Vec2 p)
{
    Colour c{0, 0, 0, 0};
    const Vec2 centre{0.5, 0.5};
    double r = length(p - centre);
    if (r <= 0.48) {
        // Ice, lighter towards the top, with a blue line across it.
        double t = std::clamp((p.y - 0.05) / 0.9, 0.0, 1.0);
        Colour ice{(236 - 50 * t) / 255.0, (246 - 30 * t) / 255.0, 1.0, 1.0};
        c = ice;
        if (p.y > 0.27 && p.y < 0.35)
            c = rgb(58, 104, 196);
        if (r > 0.425)
            c = rgb(22, 48, 96); // the rim
    }
    // The stick: a wooden shaft down to a black blade that points right.
    const Vec2 grip{0.20, 0.12}, heel{0.50, 0.76}, toe{0.70, 0.78};
    if (segmentDistance(p, grip, heel) < 0.055)
        c = segmentDistance(p, grip, heel) < 0.035 ? rgb(214, 150, 72) : rgb(120, 70, 24);
    if (segmentDistance(p, heel, toe) < 0.055)
        c = segmentDistance(p, heel, toe) < 0.035 ? rgb(40, 40, 44) : rgb(8, 8, 10);
    if (segmentDistance(p, grip, grip + Vec2{0.05, 0.107}) < 0.06)
        c = rgb(235, 235, 235); // taped knob
    // The puck: a dark disc seen slightly from above, beside the blade.
    const Vec2 puck{0.76, 0.58};
    const double rx = 0.15, ry = 0.065, side = 0.07;
    auto inEllipse = [&](Vec2 m, double ax, double ay) {
        double dx = (p.x - m.x) / ax, dy = (p.y - m.y) / ay;
        return dx * dx + dy * dy <= 1.0;
    };
    bool body = (std::abs(p.x - puck.x) <= rx && p.y >= puck.y && p.y <= puck.y + side) ||
                inEllipse(puck + Vec2{0, side}, rx, ry);
    if (body)
        c = rgb(10, 10, 12);
    if (inEllipse(puck, rx, ry))
        c = inEllipse(puck, rx * 0.8, ry * 0.7) ? rgb(44, 44, 50) : rgb(74, 74, 82); // top face and its edge
    // Two speed lines behind the puck.
    for (double y : {0.52, 0.62}) {
        if (std::abs(p.y - y) < 0.014 && p.x > 0.5 && p.x < 0.58 && r < 0.42)
            c = rgb(255, 255, 255);
    }
    return c;
}

} // namespace

std::vector<uint8_t> programIcon(int size)
{
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
    // 4 x 4 samples per pixel smooth the edges at every size.
    constexpr int Samples = 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Colour sum{0, 0, 0, 0};
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    Vec2 p{(x + (sx + 0.5) / Samples) / size, (y + (sy + 0.5) / Samples) / size};
                    Colour c = iconAt(p);
                    // Premultiplied, so transparent samples add no colour.
                    sum.red += c.red * c.alpha;
                    sum.green += c.green * c.alpha;
                    sum.blue += c.blue * c.alpha;
                    sum.alpha += c.alpha;
                }
            }
            uint8_t* pixel = &out[(static_cast<size_t>(y) * size + x) * 4];
            double alpha = sum.alpha / (Samples * Samples);
            auto channel = [&](double premultiplied) {
                return static_cast<uint8_t>(
                    std::lround(std::clamp(sum.alpha > 0 ? premultiplied / sum.alpha : 0.0, 0.0, 1.0) * 255));
            };
            pixel[0] = channel(sum.red);
            pixel[1] = channel(sum.green);
            pixel[2] = channel(sum.blue);
            pixel[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    }
    return out;
}

} // namespace assetgen
