// The four monster looks (254-257), their collision shapes (258, 259) and the
// goalie (261, 262): hairy, dandruff-flaked brutes on skates, drawn from above.
#include "tools/assetgen/artwork.h"
#include "tools/assetgen/figure.h"

#include <cmath>

namespace assetgen {

namespace {

constexpr int FrameSize = 64;
constexpr double Pi = 3.14159265358979323846;

double headingOfFrame(int frame)
{
    return frame < 2 ? 0.0 : 45.0;
}

// What sets one look apart from another.
struct Look {
    Ramp fur;
    double bodyLength, bodyWidth; // half sizes of the shaggy torso
    double headRadius;
    double headForward;
    double armReach; // how far forward the hands hold the stick
    double fuzz;     // length of the tufts
    double flakes;   // dandruff density
    enum class Crown { Horns, Mohawk, Ears, Brow } crown;
    bool tusks;
    int eyes;
    uint32_t seed;
};

const Look looks[4] = {
    // 254: round lichen-green brute with curled horns and an underbite.
    {ink::FurMoss, 12.5, 17, 7.5, 11, 11, 3.5, 0.55, Look::Crown::Horns, true, 2, 11},
    // 255: lanky berry-pink thing, long arms, a spiky crest and three eyes.
    {ink::FurPlum, 11, 13.5, 6.5, 12, 13.5, 4.0, 0.5, Look::Crown::Mohawk, false, 3, 23},
    // 256: squat, very wide, orange shag with little ears and tusks.
    {ink::FurRust, 10, 20, 8, 9, 9, 4.5, 0.6, Look::Crown::Ears, true, 2, 37},
    // 257: the steady one, a huge frosty yeti with a heavy brow.
    {ink::FurFrost, 14, 19.5, 7, 10.5, 10, 3.5, 0.7, Look::Crown::Brow, false, 2, 41},
};

void addFlakes(Figure& f, const Look& look, int onPart, Vec2 centre, double rx, double ry, uint32_t seed)
{
    Lcg lcg(seed);
    const int count = static_cast<int>(rx * ry * look.flakes * 0.5);
    for (int k = 0; k < count; ++k) {
        const double a = lcg.unit() * 2 * Pi, r = std::sqrt(lcg.unit());
        const Vec2 at = centre + Vec2{std::cos(a) * rx * r, std::sin(a) * ry * r};
        f.specks.push_back({at, lcg.below(3) == 0 ? ink::Cream : ink::White, onPart});
    }
}

Figure monster(const Look& look, int frame)
{
    const double side = (frame & 1) == 0 ? 1.0 : -1.0;
    Figure f;
    // Skates: one gliding, one pushing out behind.
    const Vec2 glideFrom{-3, -7 * side}, glideTo{look.bodyLength + 1, -7 * side};
    const Vec2 pushFrom{-look.bodyLength - 4, (look.bodyWidth - 5) * side}, pushTo{-look.bodyLength + 5, 8 * side};
    f.skate(glideFrom, glideTo, 2.4, 1.5);
    f.skate(pushFrom, pushTo, 2.4, 1.5);
    // Stick: held in both hands on the left, its blade out in front.
    // Stick in the left fist, the right one reaching out with its claws.
    const Vec2 hands[2] = {{look.armReach, -look.bodyWidth * 0.6}, {look.armReach - 1, look.bodyWidth * 0.6}};
    const Vec2 heel{look.armReach + 7, -look.bodyWidth * 0.7 - 2};
    const Vec2 toe = heel + Vec2{1.5, -6};
    Part& shaft = f.capsule(hands[0] + Vec2{-8, 4}, heel, 1.4, 2, ink::Wood);
    shaft.light = 0.6;
    shaft.falloff = 0.2;
    Part& blade = f.capsule(heel, toe, 1.8, 3, ink::Wood);
    blade.light = 0.3;
    blade.falloff = 0.1;
    // Shaggy body, then arms reaching to the hands.
    const int bodyIndex = static_cast<int>(f.parts.size());
    Part& body = f.ellipse({-2, 0}, {look.bodyLength, look.bodyWidth}, 5, look.fur, 6 * side);
    body.finish = Finish::Fur;
    body.fuzz = look.fuzz;
    body.light = 0.85;
    body.falloff = 0.65;
    body.seed = look.seed;
    body.group = 1;
    const Vec2 shoulders[2] = {{0, -look.bodyWidth + 3}, {0, look.bodyWidth - 3}};
    for (int k = 0; k < 2; ++k) {
        Part& arm = f.capsule(shoulders[k], hands[k], 4.0, 7, look.fur);
        arm.finish = Finish::Fur;
        arm.fuzz = look.fuzz * 0.5;
        arm.light = 0.6;
        arm.falloff = 0.35;
        arm.strands = 0.12;
        arm.seed = look.seed + 3 + k;
        arm.group = 2;
        Part& fist = f.ellipse(hands[k], {3.6, 3.6}, 8, look.fur);
        fist.light = 0.5;
        fist.falloff = 0.3;
        if (k == 0)
            continue;
        for (int c = -1; c <= 1; ++c) {
            Part& claw = f.ellipse(hands[k] + Vec2{3.8, c * 2.2}, {1.4, 0.8}, 9, ink::Horn);
            claw.finish = Finish::Flat;
            claw.light = 0.9;
            claw.outlined = false;
        }
    }
    // Head: furry crown, features at the front.
    const Vec2 head{look.headForward, 0};
    const int headIndex = static_cast<int>(f.parts.size());
    Part& skull = f.ellipse(head, {look.headRadius, look.headRadius * 1.05}, 10, look.fur);
    skull.finish = Finish::Fur;
    skull.fuzz = look.fuzz * 0.5;
    skull.light = 1.05;
    skull.falloff = 0.5;
    skull.strands = 0.1;
    skull.seed = look.seed + 9;
    const double front = look.headForward + look.headRadius;
    switch (look.crown) {
    case Look::Crown::Horns:
        for (double s : {-1.0, 1.0}) {
            Part& horn = f.capsule(head + Vec2{-1, s * 5}, head + Vec2{1.5, s * 10}, 2.0, 11, ink::Horn);
            horn.light = 0.75;
            horn.group = 3;
            Part& tip = f.capsule(head + Vec2{1.5, s * 10}, head + Vec2{5, s * 11}, 1.2, 11, ink::Horn);
            tip.light = 1.0;
            tip.group = 3;
        }
        break;
    case Look::Crown::Mohawk:
        // Bony spines down the back, pointing backwards.
        for (int k = 0; k < 4; ++k) {
            const double u = look.headForward - 4 - k * 5.5;
            Part& spine = f.polygon({{u + 2, -2.2}, {u + 2, 2.2}, {u - 3.5, 0}}, 11, ink::Horn);
            spine.light = 0.9;
        }
        break;
    case Look::Crown::Ears:
        for (double s : {-1.0, 1.0}) {
            Part& ear = f.ellipse(head + Vec2{-1, s * (look.headRadius + 1)}, {2.5, 2.2}, 9, look.fur);
            ear.light = 0.6;
            Part& inner = f.ellipse(head + Vec2{-1, s * (look.headRadius + 1)}, {1.2, 1.0}, 9, ink::Mouth);
            inner.light = 0.9;
            inner.outlined = false;
        }
        break;
    case Look::Crown::Brow: {
        Part& brow = f.ellipse(head + Vec2{look.headRadius * 0.45, 0}, {2.2, look.headRadius * 0.95}, 11, look.fur);
        brow.light = 0.45;
        brow.falloff = 0.2;
        break;
    }
    }
    // Eyes glaring forwards under the fur, a mouth full of teeth at the front.
    for (int k = 0; k < look.eyes; ++k) {
        const double v = look.eyes == 3 ? (k - 1) * 3.2 : (k == 0 ? -2.8 : 2.8);
        const double u = look.eyes == 3 && k == 1 ? front - 4.5 : front - 3.2;
        Part& eye = f.ellipse({u, v}, {1.6, 1.6}, 12, ink::EyeGlow);
        eye.light = 0.7;
        eye.finish = Finish::Flat;
        f.specks.push_back({{u + 0.4, v}, ink::Black, -1});
    }
    Part& mouth = f.ellipse({front + 0.8, 0}, {2.2, 4.2}, 12, ink::Mouth);
    mouth.light = 0.3;
    mouth.falloff = 0.2;
    for (int t = -1; t <= 1; ++t)
        f.specks.push_back({{front + 1.8, t * 2.0}, ink::White, -1});
    if (look.tusks)
        for (double s : {-1.0, 1.0}) {
            Part& tusk = f.capsule({front, s * 3.2}, {front + 3.8, s * 4.6}, 1.1, 13, ink::Horn);
            tusk.light = 1.0;
            tusk.falloff = 0.2;
        }
    // Dandruff everywhere on the shoulders and the crown.
    addFlakes(f, look, bodyIndex, {-2, 0}, look.bodyLength + 2, look.bodyWidth + 2, look.seed * 7 + frame);
    addFlakes(f, look, headIndex, head, look.headRadius, look.headRadius, look.seed * 13);
    return f;
}

// The monster goalie: faces down the rink, wide pads, mask, blocker and glove.
Figure goalie()
{
    Figure f;
    const Ramp fur = ink::FurBark;
    // Pads side by side in front, stick blade across them.
    for (double s : {-1.0, 1.0}) {
        Part& pad = f.capsule({6, s * 9.5}, {14, s * 9.5}, 5.8, 6, ink::Grey);
        pad.light = 1.0;
        pad.falloff = 0.45;
        pad.group = 1;
        for (double u : {5.0, 9.0}) {
            Part& stripe = f.capsule({u + 4, s * 9.5 - 4}, {u + 4, s * 9.5 + 4}, 0.8, 7, ink::RinkRed);
            stripe.finish = Finish::Flat;
            stripe.light = 0.4;
            stripe.group = 1;
        }
    }
    Part& stick = f.capsule({21, 13}, {21, -11}, 1.7, 4, ink::Wood);
    stick.light = 0.35;
    stick.falloff = 0.1;
    Part& shaft = f.capsule({21, -1}, {8, -15}, 1.3, 4, ink::Wood);
    shaft.light = 0.65;
    // Body with its chest protector.
    Part& body = f.ellipse({-4, 0}, {10, 16}, 5, fur);
    body.finish = Finish::Fur;
    body.fuzz = 3.5;
    body.light = 0.85;
    body.falloff = 0.6;
    body.seed = 77;
    Part& chest = f.ellipse({-2, 0}, {5, 11}, 5, ink::RinkRed);
    chest.light = 0.7;
    chest.falloff = 0.5;
    // Blocker on the right (the stick hand), catching glove on the left.
    Part& blockerArm = f.capsule({-2, 13}, {4, 15}, 3.5, 7, fur);
    blockerArm.finish = Finish::Fur;
    blockerArm.fuzz = 1.5;
    blockerArm.seed = 78;
    Part& blocker = f.polygon({{0, 12}, {9, 12}, {9, 20}, {0, 20}}, 8, ink::RinkRed);
    blocker.light = 0.45;
    Part& board = f.polygon({{1.5, 13.5}, {7.5, 13.5}, {7.5, 18.5}, {1.5, 18.5}}, 9, ink::Grey);
    board.light = 0.95;
    board.outlined = false;
    Part& gloveArm = f.capsule({-2, -13}, {4, -16}, 3.5, 7, fur);
    gloveArm.finish = Finish::Fur;
    gloveArm.fuzz = 1.5;
    gloveArm.seed = 79;
    Part& glove = f.ellipse({6, -17}, {5.5, 5}, 8, ink::RinkRed);
    glove.light = 0.75;
    Part& pocket = f.ellipse({7, -17}, {2.8, 2.6}, 9, ink::Gold);
    pocket.light = 0.5;
    pocket.outlined = false;
    // Masked head with its cage.
    const int headIndex = static_cast<int>(f.parts.size());
    Part& head = f.ellipse({-1, 0}, {7, 7}, 10, fur);
    head.finish = Finish::Fur;
    head.fuzz = 2.5;
    head.light = 1.0;
    head.seed = 80;
    Part& mask = f.ellipse({3.5, 0}, {3.8, 6}, 11, ink::Grey);
    mask.light = 1.0;
    mask.falloff = 0.4;
    for (double v : {-3.0, 0.0, 3.0})
        f.specks.push_back({{6, v}, ink::Grey[2], -1});
    for (double v : {-2.0, 2.0})
        f.specks.push_back({{4, v}, ink::Black, -1}); // eye holes
    Look dandruff = looks[0];
    dandruff.flakes = 0.5;
    addFlakes(f, dandruff, headIndex, {-1, 0}, 7, 7, 99);
    return f;
}

} // namespace

std::vector<Canvas> monsterImages(int look)
{
    std::vector<Canvas> out;
    for (int frame = 0; frame < 4; ++frame)
        out.push_back(renderFigure(monster(looks[look], frame), FrameSize, headingOfFrame(frame)));
    return out;
}

std::vector<Canvas> monsterShapes(bool steady)
{
    // The solid middle of the brute: inside every look that uses it.
    const Vec2 radii = steady ? Vec2{12, 16} : Vec2{9, 12.5};
    std::vector<Canvas> out;
    for (int frame = 0; frame < 4; ++frame) {
        Figure f;
        f.outerOutline = false;
        f.ellipse({0, 0}, radii, 0, ink::Grey).finish = Finish::Flat;
        out.push_back(renderFigure(f, FrameSize, headingOfFrame(frame)));
    }
    return out;
}

Canvas goalieImage()
{
    return renderFigure(goalie(), FrameSize, 90.0);
}

Canvas goalieShape()
{
    // Body and pads: what a puck or a skater bumps into.
    Figure f;
    f.outerOutline = false;
    f.ellipse({-4, 0}, {9, 14}, 0, ink::Grey).finish = Finish::Flat;
    for (double s : {-1.0, 1.0})
        f.capsule({6, s * 9}, {14, s * 9}, 4.5, 0, ink::Grey).finish = Finish::Flat;
    return renderFigure(f, FrameSize, 90.0);
}

} // namespace assetgen
