/*
 * Implements the Canvas primitives plus the geometry, noise and dither helpers they rely on.
 * Pixels live in one row-major byte vector indexed y * width + x. The rectangle, ellipse and
 * capsule fills clip their own loops, while at() and set() bounds-check, so writes off the canvas
 * are dropped and reads there return Clear. Shapes are tested at pixel centres (x + 0.5, y + 0.5).
 * hashUnit, bayer and rampShade are pure functions of position and seed, so generated art repeats
 * exactly from run to run.
 */
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cstdlib>

namespace assetgen {

// Projects p onto a-b and clamps t to 0..1, so points past either end measure to the nearest
// endpoint. A zero-length segment measures to a. Example: a (0,0), b (4,0), p (6,3) gives t 1.5,
// clamped to 1, so the distance to (4,0) is 3.61.
double segmentDistance(Vec2 p, Vec2 a, Vec2 b)
{
    const Vec2 ab = b - a;
    const double len2 = dot(ab, ab);
    const double t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return length(p - (a + ab * t));
}

Vec2 rotated(Vec2 p, double deg)
{
    // With y pointing down, a positive angle turns clockwise on screen: (1,0) turned by 90 comes
    // out at about (0,1), straight down.
    const double r = deg * 3.14159265358979323846 / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

bool insidePolygon(Vec2 p, const std::vector<Vec2>& polygon)
{
    bool in = false;
    // Even-odd crossing test along a ray towards +x. j starts at the last vertex so the closing
    // edge is counted. The division runs only when the edge straddles p.y, so b.y - a.y is never
    // zero there.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2 a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

Canvas::Canvas(int width, int height, uint8_t fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill)
{
}

void Canvas::fill(uint8_t colour)
{
    std::fill(pixels_.begin(), pixels_.end(), colour);
}

void Canvas::fillRect(int x, int y, int w, int h, uint8_t colour)
{
    // Both loops clamp to the canvas, so a rectangle partly or wholly outside is clipped, and a w
    // or h of 0 or less draws nothing.
    for (int j = std::max(0, y); j < std::min(height_, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(width_, x + w); ++i)
            pixels_[j * width_ + i] = colour;
}

void Canvas::frameRect(int x, int y, int w, int h, uint8_t colour)
{
    fillRect(x, y, w, 1, colour);
    fillRect(x, y + h - 1, w, 1, colour);
    fillRect(x, y, 1, h, colour);
    fillRect(x + w - 1, y, 1, h, colour);
}

void Canvas::line(int x0, int y0, int x1, int y1, uint8_t colour)
{
    // Integer Bresenham, endpoints inclusive. Example: (0,0) to (3,1) starts with err 2 and sets
    // (0,0), (1,0), (2,1), (3,1). Steps off the canvas are skipped by set() but the walk
    // continues.
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set(x0, y0, colour);
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::fillEllipse(double cx, double cy, double rx, double ry, uint8_t colour)
{
    // The bounding box is padded by one pixel before clipping, so truncating cy - ry cannot cut
    // off an edge row.
    for (int y = std::max(0, int(cy - ry - 1)); y <= std::min(height_ - 1, int(cy + ry + 1)); ++y)
        for (int x = std::max(0, int(cx - rx - 1)); x <= std::min(width_ - 1, int(cx + rx + 1)); ++x) {
            const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            if (u * u + v * v <= 1.0)
                pixels_[y * width_ + x] = colour;
        }
}

void Canvas::fillCapsule(Vec2 a, Vec2 b, double radius, uint8_t colour)
{
    // Same padded box as the ellipse. Keeping pixels within radius of the segment gives round
    // ends.
    for (int y = std::max(0, int(std::min(a.y, b.y) - radius - 1));
         y <= std::min(height_ - 1, int(std::max(a.y, b.y) + radius + 1)); ++y)
        for (int x = std::max(0, int(std::min(a.x, b.x) - radius - 1));
             x <= std::min(width_ - 1, int(std::max(a.x, b.x) + radius + 1)); ++x)
            if (segmentDistance({x + 0.5, y + 0.5}, a, b) <= radius)
                pixels_[y * width_ + x] = colour;
}

void Canvas::fillPolygon(const std::vector<Vec2>& polygon, uint8_t colour)
{
    // Tests every pixel of the canvas against every edge, so the cost grows with width * height *
    // vertex count.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (insidePolygon({x + 0.5, y + 0.5}, polygon))
                pixels_[y * width_ + x] = colour;
}

void Canvas::blit(const Canvas& src, int x, int y)
{
    for (int j = 0; j < src.height(); ++j)
        for (int i = 0; i < src.width(); ++i) {
            const uint8_t c = src.at(i, j);
            if (c != Clear)
                set(x + i, y + j, c);
        }
}

// Marks go into a separate buffer so that pixels coloured in this pass do not spread the outline
// further; the ring is exactly one pixel. Neighbours off the canvas read as Clear and mark
// nothing.
void Canvas::outline(uint8_t colour, bool corners)
{
    std::vector<uint8_t> marks(pixels_.size(), 0);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (at(x, y) != Clear)
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx == 0 && dy == 0) || (!corners && dx != 0 && dy != 0))
                        continue;
                    if (at(x + dx, y + dy) != Clear)
                        marks[y * width_ + x] = 1;
                }
        }
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i])
            pixels_[i] = colour;
}

void Canvas::dropShadow(const Canvas& shape, int dx, int dy, uint8_t colour)
{
    // Only Clear pixels take the colour, so existing art stays on top. Example: dx 1, dy 1 copies
    // the shape one pixel down and right.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (at(x, y) == Clear && shape.at(x - dx, y - dy) != Clear)
                set(x, y, colour);
}

Canvas Canvas::crop(int x, int y, int w, int h) const
{
    // The output starts Clear, and reads past the source edges return Clear, so a crop may reach
    // beyond the canvas.
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            out.set(i, j, at(x + i, y + j));
    return out;
}

bool Canvas::anyOpaque() const
{
    return std::any_of(pixels_.begin(), pixels_.end(), [](uint8_t c) { return c != Clear; });
}

double hashUnit(int x, int y, uint32_t seed)
{
    // Multiply and xor-shift mixing in wrapping 32-bit arithmetic. The low 24 bits are scaled to
    // 0..1, both ends included.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

double bayer(int x, int y)
{
    // The & 3 tiles the matrix across the plane. The + 0.5 keeps thresholds strictly inside 0..1,
    // from 1/32 to 31/32.
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (m[y & 3][x & 3] + 0.5) / 16.0;
}

uint8_t rampShade(uint8_t first, int count, double t, int x, int y)
{
    // A pixel moves up one shade when its fraction exceeds the threshold. Example: count 4, t 0.5
    // gives scaled 1.5, so first + 2 on the 8 of 16 cells with thresholds below 0.5 and first + 1
    // elsewhere. The final clamp keeps count 1 on first.
    const double scaled = std::clamp(t, 0.0, 1.0) * (count - 1);
    int k = static_cast<int>(scaled);
    if (scaled - k > bayer(x, y))
        ++k;
    return static_cast<uint8_t>(first + std::clamp(k, 0, count - 1));
}

} // namespace assetgen
