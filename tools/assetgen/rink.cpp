// The rink seen from above: ice, markings, the net, the boards and a strip of
// crowd, and the collision map made from the same geometry.
#include "tools/assetgen/rink.h"

#include "tools/assetgen/artwork.h"
#include "tools/assetgen/lettering.h"
#include "tools/assetgen/palette_plan.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace rink {

namespace {

constexpr double Pi = 3.14159265358979323846;

// The nearest point of the rectangle that the rounded corners are drawn around.
Vec2 nearestCore(double x, double y)
{
    // Clamping to the rectangle shrunk by CornerRadius (x 56..383, y 64..763) leaves a point on
    // the straight stretch unchanged, and sends a corner point to the centre of its corner circle.
    // For example, (16, 24) maps to (56, 64).
    return {std::clamp(x, Left + CornerRadius, Right - CornerRadius),
            std::clamp(y, Top + CornerRadius, Bottom - CornerRadius)};
}

bool inNet(int x, int y)
{
    // The net's columns are 193..247: the mouth is 197..243, and a post four pixels wide stands on
    // each side.
    const int left = NetCentreX - MouthHalfWidth - PostWidth, right = NetCentreX + MouthHalfWidth + PostWidth;
    if (x < left || x > right || y < NetBack)
        return false;
    const bool post = x < NetCentreX - MouthHalfWidth || x > NetCentreX + MouthHalfWidth;
    // The posts run down to StripBottom (123), but the mouth columns stop at row 118, so rows
    // 119..123 between the posts stay free for GoalStrip.
    if (y > (post ? StripBottom : StripTop - 1))
        return false;
    // The back of the net is rounded.
    constexpr double r = 8;
    // The back corners are rounded with radius 8 around centres at x 201 and 239, y 107. A pixel
    // at or below row 107 between those columns is at distance 0. The corner pixel (193, 99) is
    // 11.3 away, more than 8.5, so it is not net.
    const double cx = std::clamp(double(x), left + r, right - r), cy = std::max(double(y), NetBack + r);
    return std::hypot(x - cx, y - cy) <= r + 0.5;
}

} // namespace

double distanceOutside(int x, int y)
{
    const Vec2 core = nearestCore(x, y);
    // Distance from the shrunken rectangle minus the radius gives the distance beyond the rounded
    // outline. On a straight side it is simply the distance past Left, Right, Top or Bottom. For
    // example, (10, 400) has its core at (56, 400), giving 46 - 40 = 6.
    const double d = std::hypot(x - core.x, y - core.y) - CornerRadius;
    return d > 0 ? d : 0;
}

bool onIce(int x, int y)
{
    // The 0.5 tolerance keeps exactly Left..Right and Top..Bottom on the straight sides: x = 15 is
    // 1.0 outside, so it is board. Pixels off the canvas are always board.
    return x >= 0 && y >= 0 && x < Width && y < Height && distanceOutside(x, y) <= 0.5;
}

Surface surfaceAt(int x, int y)
{
    // Board is tested first, so net and strip are only ever found on ice.
    if (!onIce(x, y))
        return Surface::Board;
    if (inNet(x, y))
        return Surface::Net;
    if (y >= StripTop && y <= StripBottom && std::abs(x - NetCentreX) <= MouthHalfWidth)
        return Surface::GoalStrip;
    return Surface::Ice;
}

double outwardDirection(int x, int y)
{
    const Vec2 core = nearestCore(x, y);
    // Screen y grows downwards, so 90 degrees points down the picture, the left board is 180 and
    // the top board 270.
    double deg = std::atan2(y - core.y, x - core.x) * 180.0 / Pi;
    if (deg < 0)
        deg += 360.0;
    return deg;
}

uint8_t mapValue(int x, int y)
{
    switch (surfaceAt(x, y)) {
    case Surface::Ice:
        return 181;
    case Surface::GoalStrip:
        return 182;
    case Surface::Net:
        return 183;
    case Surface::Board:
        break;
    }
    // Halving the degrees fits a direction into 0..179. A value of 359 or more rounds to 180 and
    // wraps to 0 through the modulo, so board values never reach 181..183. For example, the left
    // board gives 180 / 2 = 90 and the top board 135.
    return static_cast<uint8_t>(static_cast<int>(std::lround(outwardDirection(x, y) / 2.0)) % 180);
}

} // namespace rink

namespace {

using namespace rink;

void ring(Canvas& c, double cx, double cy, double radius, double width, uint8_t colour)
{
    // The box is scanned two pixels beyond the radius. A pixel is kept when radius - width < d <=
    // radius, measured from integer pixel corners. Clipping to the ice stops a mark spilling onto
    // the boards.
    for (int y = int(cy - radius - 2); y <= int(cy + radius + 2); ++y)
        for (int x = int(cx - radius - 2); x <= int(cx + radius + 2); ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d <= radius && d > radius - width && onIce(x, y))
                c.set(x, y, colour);
        }
}

void disc(Canvas& c, double cx, double cy, double radius, uint8_t colour)
{
    for (int y = int(cy - radius - 1); y <= int(cy + radius + 1); ++y)
        for (int x = int(cx - radius - 1); x <= int(cx + radius + 1); ++x)
            if (std::hypot(x - cx, y - cy) <= radius && onIce(x, y))
                c.set(x, y, colour);
}

void band(Canvas& c, int y0, int y1, uint8_t colour)
{
    // The row range is inclusive, and the ice test cuts the ends of the rows to the rounded
    // corners.
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < Width; ++x)
            if (onIce(x, y))
                c.set(x, y, colour);
}

void ice(Canvas& c)
{
    Lcg lcg(0x1CE);
    c.paint([](int x, int y, uint8_t) -> uint8_t {
        // Snow gathers along the boards; the rest is clean, lightly grained ice.
        const Vec2 core = nearestCore(x, y);
        // The depth of the pixel inside the outline. Within 5 pixels of the boards, a pixel turns
        // to snow when bayer(x, y) * 5 exceeds that depth, so deeper pixels need a larger dither
        // value and the snow thins out inwards. Pixels off the ice have a negative depth, but
        // later layers cover them.
        const double inside = CornerRadius - std::hypot(x - core.x, y - core.y);
        if (inside < 5 && bayer(x, y) * 5 > inside)
            return ink::Ice[5];
        // Grain values below 0.035 darken a pixel and values above 0.993 lighten it; the rest keep
        // the base shade.
        const double grain = hashUnit(x, y, 11);
        if (grain < 0.035)
            return ink::Ice[5];
        if (grain > 0.993)
            return ink::Ice[7];
        return ink::Ice[6];
    });
    // Skate marks: long shallow arcs.
    for (int k = 0; k < 140; ++k) {
        // A mark starts anywhere in the rink's bounding rectangle, including the cut corners; the
        // ice test in the loop skips those pixels.
        double x = Left + lcg.below(Right - Left), y = Top + lcg.below(Bottom - Top);
        double heading = lcg.unit() * 2 * Pi;
        // The heading changes by at most 0.03 radians per step, which keeps each mark a shallow
        // arc.
        const double turn = (lcg.unit() - 0.5) * 0.06;
        const int steps = 20 + lcg.below(50);
        for (int s = 0; s < steps; ++s) {
            const int ix = static_cast<int>(x), iy = static_cast<int>(y);
            // Only plain Ice[6] pixels are darkened, so grain and snow are left as they are.
            if (onIce(ix, iy) && c.at(ix, iy) == ink::Ice[6])
                c.set(ix, iy, ink::Ice[5]);
            x += std::cos(heading);
            y += std::sin(heading);
            heading += turn;
        }
    }
}

void faceOffCircle(Canvas& c, int cx, int cy, uint8_t colour)
{
    // A ring of radius 44 and width 2, then a 5-pixel spot with a lighter 2.5-pixel centre.
    ring(c, cx, cy, 44, 2, colour);
    disc(c, cx, cy, 5, colour);
    disc(c, cx, cy, 2.5, ink::RinkRed[3]);
    // Hash marks on both sides.
    for (int side : {-1, 1})
        for (int dy : {-7, 5}) {
            const int x = cx + side * 44;
            // The left marks cover x - 7..x - 2 and the right marks x + 1..x + 6, both just
            // outside the ring. The two dy values give rows cy - 7..cy - 6 and cy + 5..cy + 6.
            c.fillRect(side < 0 ? x - 7 : x + 1, cy + dy, 6, 2, colour);
        }
}

void markings(Canvas& c)
{
    const uint8_t red = ink::RinkRed[1], blue = ink::RinkBlue[1];
    // 24 + 803 = 827, so the goal line at 120 mirrors to 707.
    const int mirror = Top + Bottom; // y -> mirror - y flips the rink end for end
    // Creases in front of both goal lines, then the lines over them.
    for (int end : {0, 1}) {
        const int lineY = end == 0 ? GoalLineY : mirror - GoalLineY;
        for (int y = lineY - 32; y <= lineY + 32; ++y)
            for (int x = NetCentreX - 32; x <= NetCentreX + 32; ++x) {
                // The crease lies on the side towards the centre ice. At the far end it must stop
                // above lineY - 1, because the band below covers rows lineY - 1..lineY. Pixels
                // with d in 28.5..30 form the red rim, and the rest of the half disc is blue.
                const bool inFront = end == 0 ? y > lineY : y < lineY - 1;
                const double d = std::hypot(x - NetCentreX, y - lineY);
                if (inFront && d <= 30)
                    c.set(x, y, d > 28.5 ? red : ink::RinkBlue[3]);
            }
        // The goal line is drawn after the crease so that it lies over it.
        band(c, lineY - 1, lineY, red);
    }
    // Blue lines, centre red line and the circles.
    for (int y0 : {294, mirror - 301})
        band(c, y0, y0 + 7, blue);
    const int centreY = mirror / 2;
    // centreY is 413: the red band covers rows 409..416, and the dashes fill rows 412..413 in
    // alternate 6-pixel runs.
    band(c, centreY - 4, centreY + 3, red);
    for (int x = 0; x < Width; ++x) // the white dashes of the centre line
        if ((x / 6) % 2 == 0)
            for (int y = centreY - 1; y <= centreY; ++y)
                if (onIce(x, y))
                    c.set(x, y, ink::RinkRed[3]);
    // Face-off circles at y 215 and 612; the neutral-zone spots are at y 350 and 477.
    for (int cy : {215, mirror - 215})
        for (int cx : {110, 330})
            faceOffCircle(c, cx, cy, red);
    for (int cy : {350, mirror - 350})
        for (int cx : {110, 330}) {
            disc(c, cx, cy, 5, red);
            disc(c, cx, cy, 2.5, ink::RinkRed[3]);
        }
    // Centre circle with the league's mark.
    ring(c, NetCentreX, centreY, 44, 2, blue);
    disc(c, NetCentreX, centreY, 25, ink::RinkBlue[4]);
    ring(c, NetCentreX, centreY, 25, 2, ink::RinkBlue[2]);
    LetterStyle big{4.2, 4.2, 5.0, 1.0, 0.0};
    const Canvas p = letterMask("P", big);
    paintMask(c, p, NetCentreX - p.width() / 2 + 1, centreY - p.height() / 2,
              [](int, int) { return ink::RinkBlue[2]; });
    // The sponsor's name painted under the ice in both neutral zones.
    LetterStyle paint{3.0, 2.6, 3.0, 1.3, 0.25};
    const Canvas name = letterMask("LUMORA", paint);
    for (int cy : {350, mirror - 350})
        paintMask(c, name, NetCentreX - name.width() / 2, cy - name.height() / 2,
                  [](int, int) { return ink::LumoraLabel[2]; });
}

void net(Canvas& c)
{
    // Shadow on the ice below and to the sides of the frame.
    for (int y = NetBack - 3; y <= StripBottom + 3; ++y)
        for (int x = NetCentreX - 32; x <= NetCentreX + 32; ++x)
            if (surfaceAt(x, y) == Surface::Ice && surfaceAt(x, y - 2) == Surface::Net)
                c.set(x, y, ink::Ice[3]);
    // The shadow pass above marks ice pixels whose pixel two rows up is net, so the shadow is the
    // net's shape moved two rows down and shown only where ice shows.
    for (int y = NetBack; y <= StripBottom; ++y)
        for (int x = NetCentreX - 30; x <= NetCentreX + 30; ++x) {
            if (surfaceAt(x, y) != Surface::Net)
                continue;
            // Frame: net pixels next to anything that is not net, and the posts.
            bool edge = false;
            // A net pixel within Manhattan distance 2 of anything not net belongs to the frame,
            // which makes the frame band about two pixels wide.
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (surfaceAt(x + dx, y + dy) != Surface::Net && std::abs(dx) + std::abs(dy) <= 2)
                        edge = true;
            const bool post = std::abs(x - NetCentreX) > MouthHalfWidth;
            // Rows from 116 down form the crossbar.
            const bool crossbar = y >= StripTop - 3;
            if (edge || post || crossbar) {
                bool rim = false;
                // Frame pixels that touch a non-net pixel among their eight neighbours get the
                // darkest red, forming the rim; the rest of the frame is mid red.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (surfaceAt(x + dx, y + dy) != Surface::Net)
                            rim = true;
                c.set(x, y, rim ? ink::RinkRed[0] : ink::RinkRed[2]);
            } else {
                // Two diagonal lattices with a period of 4 give the mesh. Adding 400 keeps the
                // operand of % non-negative.
                const bool knot = (x + y) % 4 == 0 || (x - y + 400) % 4 == 0;
                c.set(x, y, knot ? ink::Grey[6] : ink::Grey[9]);
            }
        }
}

void crowd(Canvas& c)
{
    // Stands: dark seating, then spectators seen from above.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (distanceOutside(x, y) > 9)
                c.set(x, y, ((x + y / 6) % 6 == 0 || y % 6 == 0) ? ink::Grey[0] : ink::Grey[1]);
    Lcg lcg(0xFA45);
    for (int cy = 3; cy < Height; cy += 7)
        for (int cx = 3; cx < Width; cx += 6) {
            const int x = cx + lcg.below(2), y = cy + lcg.below(2);
            const int roll = lcg.below(100);
            // Seats within 12.5 pixels of the ice are skipped, so heads stay clear of the glass. A
            // roll below 12 leaves a seat empty.
            if (distanceOutside(x, y) < 12.5 || roll < 12)
                continue;
            const uint8_t shirt = ink::Crowd[lcg.below(ink::Crowd.count)];
            const bool hair = lcg.below(3) == 0;
            const uint8_t head = hair ? ink::Wood[lcg.below(2)] : ink::Skin[2 + lcg.below(2)];
            c.fillRect(x - 2, y, 5, 2, shirt);
            c.fillRect(x - 1, y - 2, 3, 3, head);
            // The head's top-left pixel turns dark when the pixel above it is a dark seat line.
            c.set(x - 1, y - 2, c.at(x - 1, y - 3) == ink::Grey[0] ? ink::Grey[0] : head);
            // Rolls from 12 to 90 show no arm, so only the remaining rolls above 90 raise one.
            if (roll > 90) // a raised arm
                c.set(x + 3, y - 2, ink::Skin[3]);
        }
}

void boards(Canvas& c)
{
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // The ice test comes first because onIce already counts pixels up to 0.5 out as ice.
            if (onIce(x, y))
                continue;
            const double d = distanceOutside(x, y);
            if (d > 9)
                continue;
            uint8_t colour;
            // The boards are rings by distance outside: kick plate up to 2.5 pixels, board face up
            // to 5.5, cap up to 7, glass foot up to 8 and glass up to 9. Everything beyond 9 was
            // painted by crowd.
            if (d <= 2.5)
                colour = d <= 1.2 ? ink::Gold[1] : ink::Gold[3]; // kick plate
            else if (d <= 5.5)
                colour = ink::Grey[9]; // board face
            else if (d <= 7)
                colour = d <= 6.3 ? ink::Grey[7] : ink::Grey[5]; // cap
            else if (d <= 8)
                colour = ink::Grey[2]; // glass foot
            else
                colour = ink::Ice[2]; // glass
            // Panels start at y 60, 170 and so on while below 743. They sit at x 12..13 and
            // 425..426, about 3 to 4 pixels outside the ice, which is inside the board face. Each
            // panel is 36 rows of 6-row stripes.
            c.set(x, y, colour);
        }
    // Ad panels on the long sides of the board face.
    for (int y = 60; y < Bottom - 60; y += 110)
        for (int x : {Left - 4, Right + 2})
            for (int k = 0; k < 36; ++k)
                for (int w = 0; w < 2; ++w)
                    c.set(x + w, y + k, k % 12 < 6 ? ink::LumoraLabel[1] : ink::Lumora[2]);
}

} // namespace

Canvas rinkCollisionMap()
{
    Canvas map(Width, Height);
    // Each pixel holds mapValue directly, so the map follows the same geometry as the picture.
    map.paint([](int x, int y, uint8_t) { return mapValue(x, y); });
    return map;
}

Canvas rinkPicture()
{
    // The layer order matters. Markings are clipped to the ice, the net lies over the markings,
    // and crowd (beyond 9 pixels) and boards (up to 9) cover every off-ice pixel left by ice().
    // The lamp goes last, over the top board.
    Canvas c(Width, Height, ink::Ice[6]);
    ice(c);
    markings(c);
    net(c);
    crowd(c);
    boards(c);
    const Canvas lamp = goalLamp(false);
    // The 23 x 16 lamp is centred on (219, 8), so it is drawn at (208, 0).
    c.blit(lamp, LampX - lamp.width() / 2, LampY - lamp.height() / 2);
    return c;
}

} // namespace assetgen
