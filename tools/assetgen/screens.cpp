// The screens around the match: the choice screen with the title (247), the
// sponsor's interval screen with its two captions (248) and the game-over
// picture (260).
#include "tools/assetgen/artwork.h"
#include "tools/assetgen/lettering.h"
#include "tools/assetgen/palette_plan.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr int ScreenW = 440, ScreenH = 330;

Canvas enlarged(const Canvas& c, int k)
{
    // Nearest-neighbour scaling: each source pixel becomes a k x k block.
    Canvas out(c.width() * k, c.height() * k);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.set(x, y, c.at(x / k, y / k));
    return out;
}

Canvas halfTurned(const Canvas& c)
{
    // Mirroring both axes turns the picture half round.
    Canvas out(c.width(), c.height());
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            out.set(c.width() - 1 - x, c.height() - 1 - y, c.at(x, y));
    return out;
}

// The club shades (221-245) mean other things outside the match palettes:
// a skater shown elsewhere wears shared colours.
Canvas inLeagueColours(const Canvas& c)
{
    Canvas out = c;
    out.paint([](int, int, uint8_t v) -> uint8_t {
        // A shade's index within its source ramp becomes a fraction from 0 to 1 and is looked up
        // in the target ramp. The max(1, ...) keeps a one-shade ramp from dividing by zero. For
        // example, index 2 of a 5-shade ramp gives 2 / 4 = 0.5.
        auto remap = [v](Ramp from, Ramp to) { return to.at(double(v - from.first) / std::max(1, from.count - 1)); };
        if (v >= ink::Jersey.first && v <= ink::Jersey.lightest())
            return remap(ink::Jersey, ink::RinkBlue);
        if (v >= ink::Trim.first && v <= ink::Trim.lightest())
            return remap(ink::Trim, Ramp{ink::Grey[4], 6});
        // Every shade from Accent.first through Glove.lightest is treated as one 13-shade ramp and
        // mapped onto six greys starting at Grey[1].
        if (v >= ink::Accent.first && v <= ink::Glove.lightest())
            return remap(Ramp{ink::Accent.first, 13}, Ramp{ink::Grey[1], 6});
        return v;
    });
    return out;
}

void verticalGradient(Canvas& c, int y0, int y1, Ramp ramp, double from, double to)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < c.width(); ++x) {
            // t runs from `from` at y0 to `to` at y1. With y0 = 0, y1 = 329, 0.05 and 0.75, row
            // 329 gets 0.75.
            const double t = from + (to - from) * (y - y0) / std::max(1, y1 - y0);
            c.set(x, y, ramp.shade(t, x, y));
        }
}

void bubble(Canvas& c, double cx, double cy, double r, uint8_t rim, uint8_t glint)
{
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
            // Distances are measured from pixel centres, and the rim is one pixel thick. The glint
            // sits up and to the left at 0.45 of the radius.
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d <= r && d > r - 1.0)
                c.set(x, y, rim);
        }
    c.set(int(cx - r * 0.45), int(cy - r * 0.45), glint);
}

// A w x h plate with corners of the given radius, coloured by colour(x, y,
// distance in from the rim along the corners and edges).
template <class F> Canvas roundedPlate(int w, int h, double radius, F colour)
{
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double cx = std::clamp(double(x), radius, w - 1 - radius);
            const double cy = std::clamp(double(y), radius, h - 1 - radius);
            // Inside the rectangle shrunk by radius the distance is 0, so rim peaks at radius +
            // 0.3. On a straight edge it grows from 0.3 at the border: with radius 10, x = 0 gives
            // 0.3 and x = 5 gives 5.3. Corner pixels with a negative rim are left unset.
            const double rim = radius + 0.3 - std::hypot(x - cx, y - cy);
            if (rim >= 0)
                c.set(x, y, colour(x, y, rim));
        }
    return c;
}

// A frame around the whole screen, like the boards around a rink.
void boardsFrame(Canvas& c, int left, int top, int right, int bottom)
{
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const int d = std::min({x, y, c.width() - 1 - x, c.height() - 1 - y});
            const bool outside = x < left || y < top || x >= c.width() - right || y >= c.height() - bottom;
            if (!outside)
                continue;
            // inner is negative outside the margins and equals -1 on the row or column just
            // outside them. With margins 8, 11, 8, 8, the pixel (7, 100) gives -1 and gets
            // Gold[1], x = 6 gets Gold[3], and x 2..5 are night. The outer two rings are set by d.
            const int inner = std::min({x - left, y - top, c.width() - right - 1 - x, c.height() - bottom - 1 - y});
            uint8_t colour = ink::Night[2];
            if (d == 0)
                colour = ink::Grey[0];
            else if (d == 1)
                colour = ink::Night[5];
            else if (inner >= -2)
                colour = inner == -1 ? ink::Gold[1] : ink::Gold[3];
            else if ((x + y) % 7 == 0)
                colour = ink::Night[3];
            c.set(x, y, colour);
        }
}

void keycap(Canvas& c, int x, int y, int direction)
{
    // The key is drawn on its own canvas so that outline traces only the key, and it is then
    // blitted whole at (0, 0).
    Canvas key(c.width(), c.height());
    key.fillRect(x, y, 17, 15, ink::Grey[7]);
    key.fillRect(x + 1, y + 1, 15, 11, ink::Grey[9]);
    key.fillRect(x, y + 13, 17, 2, ink::Grey[5]);
    // An arrow: 0 left, 1 right.
    for (int k = 0; k < 5; ++k) {
        // Column k is 2k + 1 rows tall, centred on row y + 6. The tip is at x + 5 and widens to
        // the right for 0; it is at x + 11 and widens to the left for 1.
        const int ax = direction == 0 ? x + 5 + k : x + 11 - k;
        key.fillRect(ax, y + 6 - k, 1, 2 * k + 1, ink::Grey[1]);
    }
    // The shaft starts on the head's widest column: x + 9..x + 13 for left, x + 3..x + 7 for
    // right.
    key.fillRect(direction == 0 ? x + 9 : x + 3, y + 5, 5, 3, ink::Grey[1]);
    key.outline(ink::Grey[0], false);
    c.blit(key, 0, 0);
}

// A top-down strip of rink with the league's skater and two monsters on it.
void iceScene(Canvas& c, int y0, int y1)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = 8; x < ScreenW - 8; ++x) {
            uint8_t colour = hashUnit(x, y, 5) < 0.04 ? ink::Ice[5] : ink::Ice[6];
            // The strip's top row is dark, the next two are gold, and rows 3..5 are a darker ice
            // shadow. From row 3 down, the centre red line (x 217..223) and the blue lines at 120
            // and 320 overwrite the ice.
            if (y - y0 < 3)
                colour = y - y0 == 0 ? ink::Grey[0] : ink::Gold[2];
            else if (y - y0 < 6)
                colour = ink::Ice[4];
            if (std::abs(x - 220) <= 3 && y - y0 >= 3)
                colour = ink::RinkRed[1];
            if ((std::abs(x - 120) <= 3 || std::abs(x - 320) <= 3) && y - y0 >= 3)
                colour = ink::RinkBlue[1];
            c.set(x, y, colour);
        }
    const double cx = 220, cy = (y0 + y1) / 2.0 + 4;
    // A blue ring with radii 38 to 40 around a centre four rows below the strip's middle, drawn
    // only below the edge rows.
    for (int y = y0 + 3; y <= y1; ++y)
        for (int x = 160; x <= 280; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d <= 40 && d > 38)
                c.set(x, y, ink::RinkBlue[1]);
        }
    const Canvas skater = enlarged(inLeagueColours(playerImages()[0]), 2);
    const Canvas stick = enlarged(inLeagueColours(stickImages()[0]), 2);
    const Canvas puck = enlarged(puckImage(), 2);
    const int px = 60, py = static_cast<int>(cy) - 80;
    c.blit(stick, px, py);
    c.blit(skater, px, py);
    // Point (65, 20) of the skater is doubled, and 7 is taken off to centre the 14-pixel enlarged
    // puck on it.
    c.blit(puck, px + 2 * 65 - 7, py + 2 * 20 - 7);
    const std::vector<Canvas> frosty = monsterImages(3), mossy = monsterImages(0);
    c.blit(enlarged(halfTurned(frosty[0]), 2), 300, static_cast<int>(cy) - 74);
    c.blit(enlarged(halfTurned(mossy[1]), 2), 214, static_cast<int>(cy) - 58);
}

} // namespace

Canvas choiceScreen()
{
    Canvas c(ScreenW, ScreenH);
    verticalGradient(c, 0, ScreenH - 1, ink::TitleSky, 0.05, 0.75);
    // The team card: logo at (10, 14), name box at (95, 15).
    c.fillRect(8, 11, 296, 58, ink::Panel[1]);
    // A diagonal hatch on every ninth diagonal of the card.
    for (int y = 11; y < 69; ++y)
        for (int x = 8; x < 304; ++x)
            if ((x + y) % 9 == 0)
                c.set(x, y, ink::Panel[2]);
    // Gold and black lines on the card's lower and right edges.
    c.fillRect(8, 67, 296, 1, ink::Gold[1]);
    c.fillRect(8, 68, 296, 1, ink::Grey[0]);
    c.fillRect(303, 11, 1, 58, ink::Grey[0]);
    c.fillRect(302, 11, 1, 57, ink::Gold[1]);
    // Which keys choose a team.
    keycap(c, 330, 24, 0);
    keycap(c, 380, 24, 1);
    // A dotted line on row 31 between the two keys.
    for (int x = 350; x < 377; x += 3)
        c.set(x, 31, ink::Ice[6]);
    // The title.
    const Canvas title =
        lettering("PUCKVALE", LetterStyle{6.5, 6.2, 7.0, 1.1, 0.2}, 2, ink::Grey[0], [](int x, int y, double down) {
            if (down < 0.12)
                return ink::White;
            return ink::Ice.shade(0.95 - 0.8 * down, x, y);
        });
    Canvas shadow(ScreenW, ScreenH);
    // The shadow is the title placed 4 pixels right and 4 lower (80 against 76). Every pixel that
    // is not Clear is recoloured Night[0], and the shadow is drawn before the title so the title
    // covers it.
    shadow.blit(title, (ScreenW - title.width()) / 2 + 4, 80);
    shadow.paint([](int, int, uint8_t v) { return v == Clear ? v : ink::Night[0]; });
    c.blit(shadow, 0, 0);
    c.blit(title, (ScreenW - title.width()) / 2, 76);
    iceScene(c, 158, 290);
    // The sponsor, bottom right of the ice.
    const Canvas bottle = lumoraBottle(15, 40);
    c.blit(bottle, 404, 240);
    // The frame comes last so that it covers the edges of everything drawn before it.
    boardsFrame(c, 8, 11, 8, 8);
    return c;
}

std::vector<Canvas> intervalImages()
{
    Canvas c(ScreenW, ScreenH);
    verticalGradient(c, 0, ScreenH - 1, ink::SponsorSky, 0.15, 0.95);
    Lcg lcg(0xB0B);
    for (int k = 0; k < 70; ++k) {
        // Bubble radii are 2 plus a random amount.
        const double x = lcg.below(ScreenW), y = lcg.below(300), r = 2 + lcg.below(9);
        bubble(c, x, y, r, ink::SponsorSky.at(0.98), ink::White);
    }
    // Rays behind the bottle.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 200; ++x) {
            // Rays fan out from (95, 170). Adding 10 keeps the fmod operand positive, since atan2
            // is at least -pi. Each 0.35-radian sector is lit over its first 0.12, and the dither
            // test thins the rays.
            const double a = std::atan2(y - 170.0, x - 95.0);
            if (std::fmod(a + 10.0, 0.35) < 0.12 && bayer(x, y) < 0.4)
                c.set(x, y, ink::SponsorSky.at(std::min(1.0, (c.at(x, y) - ink::SponsorSky.first) / 24.0 + 0.15)));
        }
    // At 64 pixels wide the bottle gets the large lettering and bubbles rather than the tiny
    // upward print.
    const Canvas bottle = lumoraBottle(64, 172);
    c.blit(bottle, 62, 70);
    // The brand and what it does to the monsters.
    const Canvas brand =
        lettering("LUMORA", LetterStyle{5.6, 6.0, 6.4, 1.2, 0.15}, 2, ink::Grey[0],
                  [](int x, int y, double down) { return ink::LumoraLabel.shade(0.9 - 0.7 * down, x, y); });
    // Centred in the 252-pixel column that starts at x = 180.
    c.blit(brand, 180 + (252 - brand.width()) / 2, 26);
    const Canvas tag = lettering("ANTI-FLAKE SHAMPOO", LetterStyle{1.7, 1.9, 2.0, 1.3, 0}, 1, ink::Grey[0],
                                 [](int, int, double) { return ink::White; });
    c.blit(tag, 180 + (252 - tag.width()) / 2, 86);
    const Canvas fleeing = enlarged(monsterImages(2)[0], 2);
    c.blit(fleeing, 262, 100);
    // Flakes washing off it.
    for (int k = 0; k < 40; ++k)
        c.set(250 + lcg.below(150), 110 + lcg.below(120), lcg.below(2) ? ink::White : ink::Cream);
    // The strip where the continue prompt stands.
    for (int y = 308; y < ScreenH; ++y)
        for (int x = 0; x < ScreenW; ++x)
            c.set(x, y, y == 308 ? ink::Grey[0] : ink::Night.at(0.15 + 0.1 * (y - 308) / 22.0));

    auto caption = [](const char* first, const char* second) {
        Canvas cap = roundedPlate(252, 66, 10, [](int x, int y, double rim) {
            // A one-pixel black border and a white band up to 2.5 pixels in, with a candy gradient
            // going down the plate.
            if (rim < 1.0)
                return ink::Grey[0];
            return rim < 2.5 ? ink::White : ink::Candy.shade(0.75 - 0.5 * y / 66.0, x, y);
        });
        const LetterStyle style{2.3, 2.6, 3.0, 1.3, 0.1};
        auto white = [](int, int, double down) { return down < 0.5 ? ink::White : ink::Cream; };
        const Canvas a = lettering(first, style, 1, ink::Grey[0], white);
        const Canvas b = lettering(second, style, 1, ink::Grey[0], white);
        cap.blit(a, (252 - a.width()) / 2, 8);
        cap.blit(b, (252 - b.width()) / 2, 36);
        return cap;
    };
    // The background first, then the two caption plates, each 252 x 66 with its lines at y 8 and
    // 36.
    return {c, caption("STAY COOL", "STAY FLAKE FREE!"), caption("FRESH ON ICE", "WITH LUMORA")};
}

Canvas gameOverPicture()
{
    Canvas c = roundedPlate(199, 116, 12, [](int, int y, double rim) {
        if (rim < 1.0)
            return ink::Grey[0];
        if (rim < 4.0)
            return rim < 2.5 ? ink::RinkRed[1] : ink::RinkRed[2];
        // Red rims 1 to 4 pixels in, and a panel gradient that darkens downwards.
        return ink::Panel.at(0.45 - 0.3 * y / 116.0);
    });
    // Cracks in the ice of the plate.
    Lcg lcg(0x6A3E);
    for (int k = 0; k < 6; ++k) {
        int x = 20 + lcg.below(160), y = 16 + lcg.below(84);
        for (int s = 0; s < 14; ++s) {
            // Each crack is a 14-step random walk moving at most 3 pixels per axis. A segment is
            // drawn only when its new end lies on the plate and inside the margins, but the walk
            // moves on either way.
            const int nx = x + lcg.below(7) - 3, ny = y + lcg.below(7) - 3;
            if (c.at(nx, ny) != Clear && nx > 12 && nx < 186 && ny > 12 && ny < 103)
                c.line(x, y, nx, ny, ink::Panel[3]);
            x = nx;
            y = ny;
        }
    }
    auto flame = [](int x, int y, double down) { return ink::Flame.shade(0.95 - 0.7 * down, x, y); };
    const LetterStyle style{5.0, 5.2, 6.0, 1.2, 0.12};
    const Canvas game = lettering("GAME", style, 2, ink::Grey[0], flame);
    const Canvas over = lettering("OVER", style, 2, ink::Grey[0], flame);
    // The words are drawn after the cracks, so they cover them.
    c.blit(game, (199 - game.width()) / 2, 10);
    c.blit(over, (199 - over.width()) / 2, 60);
    // Dandruff drifting over it.
    for (int k = 0; k < 30; ++k) {
        const int x = 14 + lcg.below(170), y = 14 + lcg.below(88);
        // Flakes land only on the plate and never on black pixels, which keeps the outlines
        // intact.
        if (c.at(x, y) != Clear && c.at(x, y) != ink::Grey[0])
            c.set(x, y, lcg.below(2) ? ink::White : ink::Cream);
    }
    return c;
}

} // namespace assetgen
