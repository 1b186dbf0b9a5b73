// The clubs' logos: large (253, 61 x 49, with the no-team picture last) and
// small (252, 35 x 27). Each is a crest in the club's colours with its emblem.
#include "resources/teams.h"
#include "tools/assetgen/artwork.h"
#include "tools/assetgen/lettering.h"
#include "tools/assetgen/palette_plan.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr double Pi = 3.14159265358979323846;

using resources::Crest;
using resources::Emblem;

// Tests whether a point, in pixel units inside a w by h box, lies within the crest outline.
// Callers pass pixel centres, and the 0.3 insets keep border pixels out of the shape.
bool insideCrest(Crest crest, double x, double y, double w, double h)
{
    const double cx = w / 2, cy = h / 2;
    switch (crest) {
    case Crest::Roundel:
        return std::hypot(x - cx, y - cy) <= h / 2 - 0.3;
    case Crest::Oval: {
        const double u = (x - cx) / (w / 2 - 0.3), v = (y - cy) / (h / 2 - 0.3);
        return u * u + v * v <= 1.0;
    }
    case Crest::Shield: {
        // t is the fraction of the height downwards. A sine-shaped notch is cut from the top band
        // (t < 0.12), and nothing is drawn above 2% or below 99% of the height.
        const double half = h * 0.47, t = y / h;
        if (t < 0.02 || t > 0.99)
            return false;
        const double notch = t < 0.12 ? 0.08 * half * std::sin((x - cx) / half * Pi * 1.5) : 0;
        if (t < 0.12 && std::fabs(x - cx) < half && y < h * 0.06 + notch)
            return false;
        // The sides stay straight down to mid-height, then narrow by cos^0.75 to a point at the
        // bottom. At t = 0.75, cos(pi/4)^0.75 is about 0.77, so the half-width there is about 0.77
        // * half.
        const double width = t < 0.5 ? half : half * std::pow(std::cos((t - 0.5) / 0.5 * Pi / 2), 0.75);
        return std::fabs(x - cx) <= width;
    }
    case Crest::Hexagon: {
        const double half = h * 0.58, dy = std::fabs(y - cy), dx = std::fabs(x - cx);
        // The half-width narrows with the distance from the middle: it is 0.58h at the centre row
        // and 0.55 of that at the top and bottom rows.
        return dy <= h / 2 - 0.3 && dx <= half - dy * 0.5 * (half / (h / 2)) * 0.9;
    }
    case Crest::Badge: {
        const double half = h * 0.46, r = half * 0.5;
        if (std::fabs(x - cx) > half || y > h - 0.5)
            return false;
        // A rounded bottom and an arched top.
        const double arch = h * 0.14 * (1.0 - std::pow((x - cx) / half, 2));
        // The arch lowers the top edge towards the sides, from 0.02h at the centre to 0.16h at the
        // edges.
        if (y < h * 0.16 - arch)
            return false;
        const double bottom = h - 0.5 - r;
        // The bottom corners are rounded by a circle of radius r, set in from the sides and from
        // the bottom.
        if (y > bottom && std::fabs(x - cx) > half - r)
            return std::hypot(std::fabs(x - cx) - (half - r), y - bottom) <= r;
        return true;
    }
    }
    return false;
}

double segment(double u, double v, double au, double av, double bu, double bv)
{
    return segmentDistance({u, v}, {au, av}, {bu, bv});
}

// The emblem at (u, v) in its own square -1..1: 0 nothing, 1 figure, 2 detail.
int emblemAt(Emblem emblem, double u, double v)
{
    // u and v are pixel offsets scaled by the emblem's half-size, with v growing downwards. r and
    // a are the polar forms. Inside each case the first test that matches returns, so earlier
    // shapes take priority.
    const double r = std::hypot(u, v), a = std::atan2(v, u);
    switch (emblem) {
    case Emblem::Snowflake: {
        // Six arms, 60 degrees apart and starting straight up. Each arm has two branches at plus
        // and minus 45 degrees from its midpoint.
        for (int k = 0; k < 6; ++k) {
            const double ang = k * Pi / 3 - Pi / 2;
            const double cu = std::cos(ang), cv = std::sin(ang);
            if (segment(u, v, 0, 0, cu * 0.9, cv * 0.9) < 0.1)
                return 1;
            for (double side : {-1.0, 1.0}) {
                const double b = ang + side * Pi / 4;
                if (segment(u, v, cu * 0.5, cv * 0.5, cu * 0.5 + std::cos(b) * 0.3, cv * 0.5 + std::sin(b) * 0.3) <
                    0.08)
                    return 1;
            }
        }
        return r < 0.22 ? 2 : 0;
    }
    case Emblem::Anchor: {
        // Ring at the top, shaft, crossbar, a curved arm drawn only below v = 0.15, and two
        // flukes.
        if (std::fabs(std::hypot(u, v + 0.72) - 0.16) < 0.07)
            return 1;
        if (segment(u, v, 0, -0.56, 0, 0.78) < 0.1 || segment(u, v, -0.38, -0.36, 0.38, -0.36) < 0.09)
            return 1;
        if (v > 0.15 && std::fabs(std::hypot(u, v - 0.1) - 0.68) < 0.1)
            return 1;
        for (double s : {-1.0, 1.0})
            if (segment(u, v, s * 0.68, 0.1, s * 0.5, -0.05) < 0.1)
                return 1;
        return 0;
    }
    case Emblem::Pine: {
        if (std::fabs(u) < 0.11 && v > 0.55 && v < 0.92)
            return 2;
        // Three triangles stacked downwards. Tier k starts at -0.9 + 0.42k, is 0.62 tall and
        // widens from 0.35 by 0.17 per tier.
        for (int tier = 0; tier < 3; ++tier) {
            const double top = -0.9 + tier * 0.42, bottom = top + 0.62, half = 0.35 + tier * 0.17;
            if (v >= top && v <= bottom && std::fabs(u) <= half * (v - top) / (bottom - top))
                return 1;
        }
        return 0;
    }
    case Emblem::Antlers: {
        if (std::hypot(u / 0.3, (v - 0.45) / 0.42) <= 1.0)
            return 2; // the head
        for (double s : {-1.0, 1.0}) {
            const double su = s * u;
            if (segment(su, v, 0.15, 0.2, 0.45, -0.35) < 0.08 || segment(su, v, 0.45, -0.35, 0.55, -0.85) < 0.08 ||
                segment(su, v, 0.33, -0.13, 0.8, -0.3) < 0.07 || segment(su, v, 0.5, -0.55, 0.85, -0.7) < 0.07 ||
                segment(su, v, 0.48, -0.5, 0.25, -0.78) < 0.06)
                return 1;
        }
        return 0;
    }
    case Emblem::Sun: {
        if (r < 0.42)
            return r < 0.3 ? 2 : 1;
        // Folds the angle into 30-degree sectors centred on zero, which gives twelve rays.
        // fabs(ray) * r approximates the distance from the ray's axis, and the allowed width
        // tapers to nothing at r = 0.92.
        const double ray = std::fmod(a + Pi * 2 + Pi / 12, Pi / 6) - Pi / 12;
        return r < 0.92 && std::fabs(ray) * r < 0.11 * (0.92 - r) / 0.5 ? 1 : 0;
    }
    case Emblem::Wave:
        for (int k = 0; k < 3; ++k) {
            const double mid = -0.45 + k * 0.45;
            // Three sine waves; the middle one gets the detail ink.
            if (std::fabs(v - mid - 0.18 * std::sin(u * Pi * 1.3 + k * 0.8)) < 0.11 && std::fabs(u) < 0.9)
                return k == 1 ? 2 : 1;
        }
        return 0;
    case Emblem::Crown: {
        if (v > 0.2 && v < 0.62 && std::fabs(u) < 0.75)
            return std::fabs(u) < 0.14 && std::fabs(v - 0.41) < 0.12 ? 2 : 1;
        for (double peak : {-0.6, 0.0, 0.6}) {
            // The middle peak rises higher (-0.65) than the outer two (-0.45), and each peak
            // carries a round detail knob just above its tip.
            const double top = peak == 0.0 ? -0.65 : -0.45;
            if (v <= 0.2 && v >= top && std::fabs(u - peak) <= 0.28 * (v - top) / (0.2 - top) + 0.02)
                return 1;
            if (std::hypot(u - peak, v - top + 0.1) < 0.13)
                return 2;
        }
        return 0;
    }
    case Emblem::Star: {
        // A five-pointed star with three streaks of light behind it.
        std::vector<Vec2> star;
        for (int k = 0; k < 10; ++k) {
            // Ten points alternate between outer radius 0.62 and inner radius 0.26, starting
            // straight up, around the centre (0.18, -0.12).
            const double ang = -Pi / 2 + k * Pi / 5, radius = k % 2 == 0 ? 0.62 : 0.26;
            star.push_back({0.18 + std::cos(ang) * radius, -0.12 + std::sin(ang) * radius});
        }
        if (insidePolygon({u, v}, star))
            return 1;
        for (int s = 0; s < 3; ++s) {
            const double off = (s - 1) * 0.2;
            if (segment(u, v, -0.85 + off, 0.72 + off * 0.4, -0.25 + off * 0.3, 0.28 + off * 0.8) < 0.065)
                return 2;
        }
        return 0;
    }
    case Emblem::Hammer:
        for (double s : {-1.0, 1.0}) {
            const double su = s * u;
            if (segment(su, v, -0.62, 0.8, 0.42, -0.35) < 0.09)
                return 1;
            // The head across the handle's top.
            const double hu = su - 0.38, hv = v + 0.42;
            // Rotates the offset by 45 degrees so the head is tested as a rectangle across the
            // slanted handle. The mirrored loop gives two crossed hammers.
            const double along = (hu + hv) / std::sqrt(2.0), across = (hu - hv) / std::sqrt(2.0);
            if (std::fabs(along) < 0.2 && std::fabs(across) < 0.42)
                return 2;
        }
        return 0;
    case Emblem::Pike: {
        const double bu = u + 0.05, bv = v;
        if (std::hypot(bu / 0.68, bv / 0.3) <= 1.0)
            return std::hypot(u - 0.45, v + 0.08) < 0.07 ? 0 : (bv > 0.12 ? 2 : 1);
        if (u < -0.62 && u > -0.98 && std::fabs(v) < (-0.62 - u) * 1.2)
            return 1; // tail
        if (u > 0.2 && u < 0.75 && v > 0.0 && v < 0.12 + (u - 0.2) * 0.1)
            return 1; // jaw
        if (std::fabs(u + 0.1) < 0.2 && v < -0.25 && v > -0.5 + std::fabs(u + 0.1))
            return 2; // fin
        return 0;
    }
    case Emblem::Flame: {
        const double base = std::hypot(u / 0.6, (v - 0.35) / 0.55);
        const double tongue = v < 0.35 && std::fabs(u - 0.15 * std::sin(v * 5)) < 0.6 * (v + 0.95) / 1.3;
        if (base <= 1.0 || (tongue && v > -0.95)) {
            const double inner = std::hypot(u / 0.3, (v - 0.45) / 0.35);
            return inner <= 1.0 || (v > -0.2 && v < 0.45 && std::fabs(u) < 0.25 * (v + 0.2) / 0.65) ? 2 : 1;
        }
        return 0;
    }
    case Emblem::Peaks: {
        const double peaks[3][3] = {{-0.4, -0.55, 0.62}, {0.38, -0.8, 0.7}, {0.0, -0.15, 0.5}};
        int hit = 0;
        for (const auto& p : peaks) {
            const double height = 0.75 - p[1];
            // Later peaks in the array overwrite earlier hits. The top third of each peak returns
            // 2, its snow cap.
            if (v <= 0.75 && v >= p[1] && std::fabs(u - p[0]) <= p[2] * (v - p[1]) / height * 1.2)
                hit = (v - p[1]) < height * 0.33 ? 2 : 1;
        }
        return hit;
    }
    }
    return 0;
}

Canvas crestLogo(int team, int w, int h, bool large)
{
    const resources::Team& club = resources::team(team);
    Canvas mask(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (insideCrest(club.crest, x + 0.5, y + 0.5, w, h))
                mask.set(x, y, 1);
    // Distance to the outside, in whole pixels, for the rim rings.
    auto depth = [&](int x, int y) {
        // Searches outwards in Manhattan rings up to distance 4 and returns the first distance
        // where a clear pixel is found; deeper pixels get 5.
        for (int d = 1; d <= 4; ++d)
            for (int dy = -d; dy <= d; ++dy)
                for (int dx = -d; dx <= d; ++dx)
                    if (std::abs(dx) + std::abs(dy) <= d && mask.at(x + dx, y + dy) == Clear)
                        return d;
        return 5;
    };
    // Ring order by depth: depth 1 is the dark outline and depths 2 to rim take the rim colour.
    // Large logos add a detail ring at rim + 1, so for them 1 is dark, 2 to 3 rim, 4 detail, and 5
    // the field or emblem.
    const int rim = large ? 3 : 2;
    // The emblem's half-extent in pixels: 49 * 0.3 = 14.7 for large logos and 27 * 0.31 = 8.37 for
    // small ones.
    const double size = h * (large ? 0.3 : 0.31);
    // Shield emblems sit 4% of the height higher, away from the tapering point.
    const double cy = h / 2.0 + (club.crest == Crest::Shield ? -h * 0.04 : 0);
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (mask.at(x, y) == Clear)
                continue;
            const int d = depth(x, y);
            uint8_t colour = ink::crestField(team);
            if (d <= 1)
                colour = ink::Grey[0];
            else if (d <= rim)
                colour = ink::crestRim(team);
            else if (large && d == rim + 1)
                colour = ink::crestDetail(team);
            else {
                const int e = emblemAt(club.emblem, (x + 0.5 - w / 2.0) / size, (y + 0.5 - cy) / size);
                if (e == 1)
                    colour = ink::crestFigure(team);
                else if (e == 2)
                    colour = ink::crestDetail(team);
            }
            out.set(x, y, colour);
        }
    if (large) {
        // A dark edge around the emblem where it meets the field.
        Canvas lined = out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Only field pixels deeper than the detail ring can be lined. If the figure and
                // field use the same ink index, no line is drawn.
                if (out.at(x, y) != ink::crestField(team) || depth(x, y) <= rim + 1)
                    continue;
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const uint8_t n = out.at(x + dx, y + dy);
                    if (n == ink::crestFigure(team) && n != ink::crestField(team)) {
                        lined.set(x, y, ink::Grey[0]);
                        break;
                    }
                }
            }
        out = lined;
    }
    return out;
}

// A grey shield at the large size, with graded rings and a shaded question mark in the middle.
Canvas noTeamLogo()
{
    Canvas out(61, 49);
    for (int y = 0; y < 49; ++y)
        for (int x = 0; x < 61; ++x)
            if (insideCrest(Crest::Shield, x + 0.5, y + 0.5, 61, 49))
                out.set(x, y, ink::Grey[4]);
    Canvas inner = out;
    inner.outline(Clear, false);
    // Rim rings by peeling the shape.
    Canvas ring = out;
    for (int y = 0; y < 49; ++y)
        for (int x = 0; x < 61; ++x) {
            if (out.at(x, y) == Clear)
                continue;
            bool edge = false, near = false;
            // Scans a 7 x 7 window for clear pixels. Manhattan distance 1 gives the dark edge and
            // up to 3 a second ring; the inner part changes shade at row 22.
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    if (out.at(x + dx, y + dy) != Clear)
                        continue;
                    const int d = std::abs(dx) + std::abs(dy);
                    edge |= d <= 1;
                    near |= d <= 3;
                }
            ring.set(x, y, edge ? ink::Grey[0] : near ? ink::Grey[6] : (y < 22 ? ink::Grey[3] : ink::Grey[2]));
        }
    // The style fields are, in order, unitX 4.2, unitY 4.0, thickness 4.4, gap 0 and slant 0. The
    // fill index moves from 1.0 at the top of the ink to 0.7 at the bottom.
    const Canvas mark = lettering("?", LetterStyle{4.2, 4.0, 4.4, 0, 0}, 1, ink::Grey[0],
                                  [](int, int, double down) { return ink::Grey.at(1.0 - 0.3 * down); });
    // Centred across, and vertically within the top 46 of the 49 rows, so the mark sits slightly
    // above the true middle.
    ring.blit(mark, (61 - mark.width()) / 2, (46 - mark.height()) / 2);
    return ring;
}

} // namespace

// One logo per team in index order, then the no-team picture, giving TeamCount + 1 images with the
// no-team one last.
std::vector<Canvas> largeLogos()
{
    std::vector<Canvas> out;
    for (int t = 0; t < resources::TeamCount; ++t)
        out.push_back(crestLogo(t, 61, 49, true));
    out.push_back(noTeamLogo());
    return out;
}

// No no-team picture here, so there are exactly TeamCount images.
std::vector<Canvas> smallLogos()
{
    std::vector<Canvas> out;
    for (int t = 0; t < resources::TeamCount; ++t)
        out.push_back(crestLogo(t, 35, 27, false));
    return out;
}

} // namespace assetgen
