// An 8-bit indexed picture being drawn, with the few primitives the artwork
// needs. Index 253 is transparent everywhere.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen {

constexpr uint8_t Clear = 253;

struct Vec2 {
    double x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b)
{
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b)
{
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double k)
{
    return {a.x * k, a.y * k};
}
inline double dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}
inline double length(Vec2 a)
{
    return std::sqrt(dot(a, a));
}

// Distance from p to the segment a-b.
double segmentDistance(Vec2 p, Vec2 a, Vec2 b);
// p turned by deg degrees, clockwise on screen (y grows downwards).
Vec2 rotated(Vec2 p, double deg);
bool insidePolygon(Vec2 p, const std::vector<Vec2>& polygon);

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, uint8_t fill = Clear);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    uint8_t at(int x, int y) const { return inside(x, y) ? pixels_[y * width_ + x] : Clear; }
    void set(int x, int y, uint8_t colour)
    {
        if (inside(x, y))
            pixels_[y * width_ + x] = colour;
    }

    void fill(uint8_t colour);
    void fillRect(int x, int y, int w, int h, uint8_t colour);
    void frameRect(int x, int y, int w, int h, uint8_t colour);
    void line(int x0, int y0, int x1, int y1, uint8_t colour);
    // Pixels whose centre lies within the shape.
    void fillEllipse(double cx, double cy, double rx, double ry, uint8_t colour);
    void fillCapsule(Vec2 a, Vec2 b, double radius, uint8_t colour);
    void fillPolygon(const std::vector<Vec2>& polygon, uint8_t colour);
    // Every pixel: colour = f(x, y, current colour).
    template <class F> void paint(F f)
    {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                pixels_[y * width_ + x] = f(x, y, pixels_[y * width_ + x]);
    }
    // Draws src with its top-left at (x, y), skipping its transparent pixels.
    void blit(const Canvas& src, int x, int y);
    // Transparent pixels next to opaque ones (4-neighbours, or 8 with corners) take colour.
    void outline(uint8_t colour, bool corners);
    // Opaque pixels of src that are transparent here, shifted by (dx, dy), take colour.
    void dropShadow(const Canvas& shape, int dx, int dy, uint8_t colour);
    Canvas crop(int x, int y, int w, int h) const;
    bool anyOpaque() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

// The project's linear congruential generator, for reproducible scatter.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state_(seed) {}
    int next()
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }
    int below(int n) { return n > 0 ? next() % n : 0; }
    double unit() { return next() / 32767.0; }

private:
    uint32_t state_;
};

// A repeatable pseudo-random value 0..1 for an integer position.
double hashUnit(int x, int y, uint32_t seed);

// 4 x 4 ordered dither threshold for pixel (x, y), 0..1.
double bayer(int x, int y);

// Index in a ramp of count shades starting at first for lightness t (0 dark .. 1 light), ordered-dithered.
uint8_t rampShade(uint8_t first, int count, double t, int x, int y);

} // namespace assetgen
