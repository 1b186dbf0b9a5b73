// Image 266: the match panel (its slots where the game draws the logo, goals,
// period, clock, score and energy), the goal picture, the attack-over sign and
// the lit goal lamp.
#include "tools/assetgen/artwork.h"
#include "tools/assetgen/lettering.h"
#include "tools/assetgen/palette_plan.h"

#include <cmath>

namespace assetgen {

namespace {

constexpr double Pi = 3.14159265358979323846;

// A plate with rounded corners, a light upper edge and a dark lower one.
void plate(Canvas& c, int x, int y, int w, int h, int radius, Ramp ramp, double light)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const double cx = std::clamp(double(i), double(radius), double(w - 1 - radius));
            const double cy = std::clamp(double(j), double(radius), double(h - 1 - radius));
            const double d = std::hypot(i - cx, j - cy);
            if (d > radius + 0.3)
                continue;
            uint8_t colour = ramp.at(light - 0.25 * j / h);
            if (d > radius - 0.7 || i == 0 || j == 0 || i == w - 1 || j == h - 1)
                colour = ink::Grey[0];
            else if (j <= 1 || (d > radius - 1.7 && j < h / 2))
                colour = ramp.at(light + 0.35);
            else if (j >= h - 3)
                colour = ramp.at(light - 0.45);
            c.set(x + i, y + j, colour);
        }
}

// A sunken window for numbers: black glass with a bevel.
void window(Canvas& c, int x, int y, int w, int h)
{
    c.fillRect(x, y, w, h, ink::Panel[0]);
    c.fillRect(x, y, w, 1, ink::Grey[0]);
    c.fillRect(x, y, 1, h, ink::Grey[0]);
    c.fillRect(x, y + h - 1, w, 1, ink::Panel[4]);
    c.fillRect(x + w - 1, y, 1, h, ink::Panel[4]);
    // Faint reflection across the glass.
    for (int i = 2; i < w - 2; ++i)
        if ((i / 3) % 5 == 0)
            c.set(x + i, y + 2, ink::Panel[1]);
}

// Small pictures over the windows, so no words need translating.
void iconGoal(Canvas& c, int x, int y)
{
    c.frameRect(x, y, 13, 9, ink::RinkRed[1]);
    for (int j = 1; j < 8; ++j)
        for (int i = 1; i < 12; ++i)
            c.set(x + i, y + j, (i + j) % 2 ? ink::Grey[8] : ink::Grey[6]);
    c.fillEllipse(x + 6.5, y + 8.5, 3, 2, ink::Black);
}

void iconPeriods(Canvas& c, int x, int y)
{
    for (int k = 0; k < 3; ++k) {
        c.fillEllipse(x + 2.5 + k * 5, y + 4.5, 2.5, 2.5, ink::Grey[0]);
        c.fillEllipse(x + 2.5 + k * 5, y + 4.5, 1.6, 1.6, ink::Led[3]);
    }
}

void iconClock(Canvas& c, int x, int y)
{
    c.fillEllipse(x + 5.5, y + 5, 5.5, 5.5, ink::Grey[0]);
    c.fillEllipse(x + 5.5, y + 5, 4.4, 4.4, ink::Grey[9]);
    c.line(x + 5, y + 5, x + 5, y + 2, ink::Grey[0]);
    c.line(x + 5, y + 5, x + 8, y + 5, ink::RinkRed[1]);
}

void iconStar(Canvas& c, int x, int y)
{
    std::vector<Vec2> star;
    for (int k = 0; k < 10; ++k) {
        const double a = -Pi / 2 + k * Pi / 5, r = k % 2 == 0 ? 6.0 : 2.6;
        star.push_back({x + 6.0 + std::cos(a) * r, y + 6.2 + std::sin(a) * r});
    }
    Canvas s(c.width(), c.height());
    s.fillPolygon(star, ink::Gold[3]);
    s.outline(ink::Grey[0], false);
    c.blit(s, 0, 0);
}

void iconHeart(Canvas& c, int x, int y)
{
    Canvas h(c.width(), c.height());
    h.fillEllipse(x + 3.5, y + 3.5, 3, 3, ink::RinkRed[2]);
    h.fillEllipse(x + 8.5, y + 3.5, 3, 3, ink::RinkRed[2]);
    h.fillPolygon({{x + 0.6, y + 4.5}, {x + 11.4, y + 4.5}, {x + 6.0, y + 10.5}}, ink::RinkRed[2]);
    h.set(x + 3, y + 2, ink::RinkRed[4]);
    h.outline(ink::Grey[0], false);
    c.blit(h, 0, 0);
}

void screw(Canvas& c, int x, int y)
{
    c.set(x, y, ink::Panel[5]);
    c.set(x + 1, y + 1, ink::Panel[0]);
    c.set(x + 1, y, ink::Panel[4]);
    c.set(x, y + 1, ink::Panel[2]);
}

Canvas matchPanel()
{
    // Slot positions are the panel-relative places where the game draws (the
    // panel itself sits at (40, 275) on the screen).
    Canvas c(364, 51);
    plate(c, 0, 0, 364, 51, 6, ink::Panel, 0.55);
    window(c, 2, 17, 39, 31);   // small logo at (4, 20)
    window(c, 51, 17, 40, 29);  // goals, right edge 88
    window(c, 110, 17, 24, 29); // period, right edge 131
    window(c, 147, 17, 84, 29); // minutes 151-184, seconds 196-229
    window(c, 232, 17, 87, 29); // score, right edge 316
    window(c, 328, 16, 24, 32); // energy bar at (330, 18)
    // The clock's colon.
    for (int y : {25, 35}) {
        c.fillRect(189, y, 3, 3, ink::Led[3]);
        c.fillRect(189, y + 2, 3, 1, ink::Led[1]);
    }
    iconGoal(c, 64, 4);
    iconPeriods(c, 114, 4);
    iconClock(c, 183, 3);
    iconStar(c, 269, 2);
    iconHeart(c, 334, 3);
    for (int x : {4, 354})
        screw(c, x, 4);
    // A gold rule under the icons.
    for (int x = 46; x < 320; ++x)
        if (c.at(x, 15) != ink::Grey[0])
            c.set(x, 15, ink::Gold[1]);
    return c;
}

// A burst of rays behind a picture, for the goal.
void burst(Canvas& c, double cx, double cy, double rx, double ry, int rays, Ramp ramp)
{
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            const double r = std::hypot(u, v), a = std::atan2(v, u);
            const double wave = 0.72 + 0.28 * std::fabs(std::cos(a * rays / 2.0));
            if (r > wave)
                continue;
            c.set(x, y, r > wave - 0.06 ? ink::Grey[0] : ramp.at(1.0 - r / wave * 0.8));
        }
}

Canvas goalPicture()
{
    Canvas c(199, 116);
    burst(c, 99.5, 56, 99, 57, 18, ink::Flame);
    const Canvas word = lettering("GOAL!", LetterStyle{6.2, 6.2, 7.0, 1.0, 0.18}, 2, ink::Grey[0],
                                  [](int, int, double down) { return ink::Gold.at(1.0 - 0.5 * down); });
    c.blit(word, (199 - word.width()) / 2 + 2, 6);
    // The bonus: a plus sign and a window the game writes the points into
    // (right edge at 132, rows 81-105).
    window(c, 62, 77, 76, 32);
    const Canvas plus =
        lettering("+", LetterStyle{2.4, 2.6, 3.4, 0, 0}, 1, ink::Grey[0], [](int, int, double) { return ink::White; });
    c.blit(plus, 65, 80);
    return c;
}

Canvas attackOverSign()
{
    Canvas c(70, 81);
    // A red octagon with a white rim.
    std::vector<Vec2> octagon;
    for (int k = 0; k < 8; ++k) {
        const double a = Pi / 8 + k * Pi / 4;
        octagon.push_back({35 + std::cos(a) * 34.5, 34 + std::sin(a) * 34.5});
    }
    Canvas sign(70, 81);
    sign.fillPolygon(octagon, ink::White);
    Canvas inner(70, 81);
    std::vector<Vec2> smaller;
    for (Vec2 p : octagon)
        smaller.push_back(Vec2{35, 34} + (p - Vec2{35, 34}) * 0.86);
    inner.fillPolygon(smaller, ink::RinkRed[1]);
    inner.paint([](int, int y, uint8_t v) { return v == Clear ? v : (y < 30 ? ink::RinkRed[2] : ink::RinkRed[1]); });
    sign.blit(inner, 0, 0);
    sign.outline(ink::Grey[0], false);
    c.blit(sign, 0, 0);
    const Canvas word = lettering("STOP", LetterStyle{2.5, 3.0, 3.2, 1.1, 0}, 1, ink::Grey[0],
                                  [](int, int, double) { return ink::White; });
    c.blit(word, (70 - word.width()) / 2, 34 - word.height() / 2);
    // The referee's whistle hanging below.
    Canvas whistle(70, 81);
    whistle.fillEllipse(30, 75, 6, 5, ink::Steel[3]);
    whistle.fillRect(34, 70, 12, 5, ink::Steel[3]);
    whistle.fillRect(35, 71, 10, 1, ink::Steel[5]);
    whistle.fillEllipse(29, 74, 2, 2, ink::Steel[1]);
    whistle.outline(ink::Grey[0], false);
    c.blit(whistle, 0, 0);
    c.line(34, 68, 29, 69, ink::Grey[0]);
    return c;
}

} // namespace

std::vector<Canvas> panelImages()
{
    return {matchPanel(), goalPicture(), attackOverSign(), goalLamp(true)};
}

} // namespace assetgen
