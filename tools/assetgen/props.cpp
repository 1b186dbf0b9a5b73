// Small things on the ice: the puck, the sponsor's bottle, the goal lamp and
// the energy bar of the panel.
#include "tools/assetgen/artwork.h"
#include "tools/assetgen/lettering.h"
#include "tools/assetgen/palette_plan.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assetgen {

namespace {

// A 3 x 5 pixel alphabet for the tiny print on the bottle.
Canvas tinyText(const std::string& text, uint8_t colour)
{
    struct Tiny {
        char c;
        const char* rows[5];
    };
    static const Tiny glyphs[] = {
        {'L', {"#..", "#..", "#..", "#..", "###"}},           {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
        {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}}, {'O', {"###", "#.#", "#.#", "#.#", "###"}},
        {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},           {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    };
    int width = 0;
    for (char c : text)
        for (const Tiny& g : glyphs)
            if (g.c == c)
                width += static_cast<int>(std::string(g.rows[0]).size()) + 1;
    Canvas out(width > 0 ? width - 1 : 0, 5);
    int x = 0;
    for (char c : text)
        for (const Tiny& g : glyphs) {
            if (g.c != c)
                continue;
            const int w = static_cast<int>(std::string(g.rows[0]).size());
            for (int y = 0; y < 5; ++y)
                for (int i = 0; i < w; ++i)
                    if (g.rows[y][i] == '#')
                        out.set(x + i, y, colour);
            x += w + 1;
        }
    return out;
}

// A quarter turn anticlockwise: text reading upwards.
Canvas turnedLeft(const Canvas& c)
{
    Canvas out(c.height(), c.width());
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            out.set(y, c.width() - 1 - x, c.at(x, y));
    return out;
}

} // namespace

// A black disc with a light grey rim: the rim shows it on the dark parts of
// a skater or a monster, the black on white ice and on the blade's tape.
Canvas puckImage()
{
    static const char* rows[7] = {"..rrr..", ".rddgr.", "rddddgr", "rdddddr", "rdddddr", ".rdddr.", "..rrr.."};
    Canvas c(7, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const char k = rows[y][x];
            if (k != '.')
                c.set(x, y, k == 'r' ? ink::Grey[6] : k == 'd' ? ink::Black : ink::Grey[3]);
        }
    return c;
}

Canvas lumoraBottle(int w, int h)
{
    Canvas c(w, h);
    const double halfW = w / 2.0;
    // Silhouette by height: flip cap, neck, shoulders, body, rounded foot.
    auto halfWidth = [&](double t) -> double {
        if (t <= 0.15)
            return 0.47 * halfW;
        if (t <= 0.22)
            return 0.33 * halfW;
        if (t <= 0.32)
            return (0.33 + (t - 0.22) / 0.1 * 0.6) * halfW;
        if (t <= 0.92)
            return 0.93 * halfW;
        return (0.93 - (t - 0.92) / 0.08 * 0.35) * halfW;
    };
    auto sheen = [&](int x) {
        // Round, with the sheen a little left of the middle.
        const double across = (x + 0.5 - halfW + 0.27 * halfW) / (0.93 * halfW);
        return 1.0 - across * across * 0.8;
    };
    for (int y = 0; y < h; ++y) {
        const double t = (y + 0.5) / h, half = halfWidth(t);
        for (int x = 0; x < w; ++x) {
            if (std::fabs(x + 0.5 - halfW) > half)
                continue;
            const double light = sheen(x);
            uint8_t colour;
            if (t <= 0.15)
                colour = ink::LumoraLabel.at(0.35 + 0.65 * light);
            else if (t <= 0.2)
                colour = ink::Grey.at(0.6 + 0.4 * light);
            else if (t >= 0.35 && t <= 0.87 && std::fabs(x + 0.5 - halfW) < half - 0.5)
                colour = ink::LumoraLabel.at(0.12 + 0.55 * light);
            else
                colour = ink::Lumora.at(0.15 + 0.75 * light);
            c.set(x, y, colour);
        }
    }
    const int seam = static_cast<int>(h * 0.06);
    for (int x = 0; x < w; ++x)
        if (c.at(x, seam) != Clear)
            c.set(x, seam, ink::LumoraLabel[0]);
    // The brand on the label: reading upwards on the small bottle, across on a big one.
    const int labelTop = static_cast<int>(h * 0.35), labelHeight = static_cast<int>(h * 0.52);
    if (w < 30) {
        const Canvas name = turnedLeft(tinyText("LUMORA", ink::White));
        c.blit(name, (w - name.width()) / 2, labelTop + (labelHeight - name.height()) / 2);
    } else {
        const double unit = (w * 0.78) / 31.0; // six letters and their gaps in grid units
        const Canvas name = lettering("LUMORA", LetterStyle{unit, unit * 1.3, std::max(1.5, unit * 0.9), 1.2, 0}, 1,
                                      ink::LumoraLabel[0], [](int, int, double) { return ink::White; });
        c.blit(name, (w - name.width()) / 2, labelTop + labelHeight / 3 - name.height() / 2);
        // Bubbles under the name.
        for (int k = 0; k < 5; ++k) {
            const double bx = w * (0.3 + 0.1 * k), by = labelTop + labelHeight * (0.62 + 0.06 * (k % 3));
            const double r = w * (0.04 + 0.015 * (k % 2));
            for (int y = int(by - r - 1); y <= int(by + r + 1); ++y)
                for (int x = int(bx - r - 1); x <= int(bx + r + 1); ++x) {
                    const double d = std::hypot(x + 0.5 - bx, y + 0.5 - by);
                    if (d <= r && d > r - 1.2)
                        c.set(x, y, ink::LumoraLabel[3]);
                }
        }
    }
    // Sparkles on the shoulder and the label.
    const int sx = static_cast<int>(w * 0.22);
    c.set(sx, static_cast<int>(h * 0.26), ink::White);
    c.set(sx, labelTop + 2, ink::White);
    c.set(sx, labelTop + 3, ink::LumoraLabel[3]);
    c.outline(ink::Lumora[0], false);
    return c;
}

Canvas bottleImage()
{
    return lumoraBottle(15, 40);
}

Canvas goalLamp(bool lit)
{
    Canvas c(23, 16);
    // Housing on the board, then the dome and, when lit, its rays.
    c.fillRect(6, 12, 11, 4, ink::Grey[2]);
    c.fillRect(7, 12, 9, 1, ink::Grey[4]);
    for (int y = 2; y <= 13; ++y)
        for (int x = 4; x <= 18; ++x) {
            const double dx = (x + 0.5 - 11.5) / 6.5, dy = (y + 0.5 - 9.5) / 7.0;
            const double d2 = dx * dx + dy * dy;
            if (d2 > 1.0 || y > 12)
                continue;
            const double light = 1.0 - d2;
            c.set(x, y, lit ? ink::Flame.at(0.15 + 0.9 * light) : ink::RinkRed.at(0.05 + 0.5 * light));
        }
    if (lit) {
        const int rays[][4] = {{1, 8, 2, 8}, {20, 8, 21, 8}, {3, 2, 4, 3}, {19, 2, 18, 3}, {11, 0, 11, 0}};
        for (const auto& r : rays)
            c.line(r[0], r[1], r[2], r[3], ink::Flame[5]);
    }
    c.set(9, 5, lit ? ink::White : ink::RinkRed[3]);
    c.set(10, 4, lit ? ink::White : ink::RinkRed[3]);
    c.outline(ink::Grey[0], false);
    return c;
}

Canvas energyBarImage()
{
    Canvas c(20, 28);
    for (int y = 0; y < 28; ++y) {
        // Green when full down to red at the bottom: the bar drains from the top.
        const double level = 1.0 - y / 27.0;
        const uint8_t fill = ink::Energy.at(level);
        for (int x = 0; x < 20; ++x) {
            uint8_t colour = fill;
            if (x == 0 || x == 19)
                colour = ink::Grey[0];
            else if (y % 4 == 3)
                colour = ink::Grey[1]; // segment gaps
            else if (x == 4 || x == 5)
                colour = y % 4 == 0 ? ink::White : ink::Energy.at(std::min(1.0, level + 0.2));
            else if (x >= 16)
                colour = ink::Energy.at(std::max(0.0, level - 0.2));
            c.set(x, y, colour);
        }
    }
    return c;
}

} // namespace assetgen
