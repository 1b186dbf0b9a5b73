// The player's skater (249), its collision shapes (250), the stick layer (268)
// and the stick blade's catch zone (270). The puck rides at the carry points,
// so the blade is placed from them.
#include "tools/assetgen/artwork.h"
#include "tools/assetgen/figure.h"

#include <cmath>

namespace assetgen {

namespace {

constexpr int FrameSize = 80;
constexpr double Pi = 3.14159265358979323846;
// Where the carried puck sits in frames 0-3 (frame pixels).
constexpr Vec2 CarryPoints[4] = {{65, 20}, {67, 21}, {71, 45}, {72, 47}};

double headingOfFrame(int frame)
{
    return frame < 2 ? 0.0 : 45.0;
}

// The carry point in the skater's own frame (x forwards, y to its right).
Vec2 carryLocal(int frame)
{
    return frameToFigure(CarryPoints[frame], FrameSize, headingOfFrame(frame));
}

struct StickPose {
    Vec2 butt, heel, toe, topHand, lowerHand;
};

// The blade hangs off the carry point; the shaft runs back across the body to
// the top hand in front of the chest.
StickPose stickPose(int frame)
{
    const Vec2 c = carryLocal(frame);
    StickPose s;
    s.heel = c + Vec2{-4.5, 5.0};
    s.toe = c + Vec2{-3.0, -4.5};
    s.butt = {9.9, 6.6};
    s.topHand = s.butt + (s.heel - s.butt) * 0.1;
    s.lowerHand = s.butt + (s.heel - s.butt) * 0.6;
    return s;
}

Part& shaded(Part& part, double light, double falloff, int group = -1)
{
    part.light = light;
    part.falloff = falloff;
    part.group = group;
    return part;
}

// Parts of one figure that share a group draw no line between each other.
enum Group { Legs = 1, Body, Shoulders, LeftArm, RightArm, Head };

// A leg pushing out behind: breezer thigh, sock with its stripe, and the skate turned out.
void pushingLeg(Figure& f, double side)
{
    const Vec2 hip{-9, 7 * side}, knee{-16, 13 * side}, ankle{-21, 16.5 * side};
    shaded(f.capsule(hip, knee, 4.4, 3, ink::Pants), 0.75, 0.5);
    shaded(f.capsule(knee, ankle, 3.3, 2, ink::Jersey), 0.85, 0.55, Legs);
    shaded(f.ellipse(knee + (ankle - knee) * 0.45, {1.6, 3.4}, 2, ink::Trim, 35 * side), 0.8, 0.3, Legs);
    f.skate({-25, 13.5 * side}, {-17.5, 20.5 * side}, 2.5, 1.6);
}

// Stride: in pose 0 the right leg pushes out behind, in pose 1 the left one,
// and the shoulders turn a little with it.
Figure skater(int frame)
{
    const double side = (frame & 1) == 0 ? 1.0 : -1.0; // +1: right foot pushing
    const double twist = 4 * side;
    const StickPose stick = stickPose(frame);
    Figure f;

    // The gliding skate under the body; the other leg pushing.
    f.skate({-2, -7 * side}, {13, -8.5 * side}, 2.5, 1.6);
    pushingLeg(f, side);
    // Breezers: the hips behind the bent-over back.
    shaded(f.ellipse({-11, 0}, {6, 10}, 4, ink::Pants, -2 * twist), 0.7, 0.5);

    // The jersey: the back, narrower than the shoulder pads across the top of it.
    shaded(f.ellipse({-5, 0}, {9, 13}, 5, ink::Jersey, twist), 0.55, 0.35, Body);
    shaded(f.ellipse(rotated({-12, 0}, twist), {1.6, 8}, 5, ink::Trim, twist), 0.75, 0.25, Body); // hem stripe
    shaded(f.ellipse({1, 0}, {7.5, 18}, 6, ink::Jersey, twist), 0.8, 0.5, Shoulders);

    // Arms reaching forward to the stick, stripes at the elbows, gloves on the shaft.
    struct Arm {
        Vec2 shoulder, elbow, hand;
        Group group;
    };
    const Arm arms[2] = {{rotated({2, -15}, twist), {10, -15}, stick.lowerHand, LeftArm},
                         {rotated({2, 15}, twist), {9.5, 15}, stick.topHand, RightArm}};
    for (const Arm& arm : arms) {
        shaded(f.capsule(arm.shoulder, arm.elbow, 3.2, 7, ink::Jersey), 0.65, 0.4, arm.group);
        shaded(f.capsule(arm.elbow, arm.hand, 2.8, 7, ink::Jersey), 0.6, 0.4, arm.group);
        const Vec2 forearm = arm.hand - arm.elbow;
        const double across = std::atan2(forearm.y, forearm.x) * 180 / Pi;
        shaded(f.ellipse(arm.elbow + forearm * 0.2, {1.3, 2.9}, 8, ink::Trim, across), 0.8, 0.3, arm.group);
        // The glove: a padded cuff, then the fist round the shaft.
        shaded(f.capsule(arm.elbow + forearm * 0.55, arm.hand, 3.2, 9, ink::Glove), 0.45, 0.3);
        shaded(f.ellipse(arm.hand, {3.4, 3.4}, 10, ink::Glove), 0.3, 0.25);
    }

    // Helmet: a club-coloured shell with a ridge and a dark visor at the front.
    shaded(f.ellipse({0, 0}, {7.0, 6.4}, 11, ink::Trim), 0.9, 0.55, Head);
    shaded(f.capsule({-5.0, 0}, {2.0, 0}, 1.0, 12, ink::Jersey), 0.7, 0.2, Head);
    shaded(f.ellipse({5.3, 0}, {2.0, 4.8}, 12, ink::Grey), 0.25, 0.15);
    return f;
}

Figure stickOnly(int frame)
{
    const StickPose s = stickPose(frame);
    Figure f;
    shaded(f.capsule(s.butt, s.heel, 1.3, 1, ink::Wood), 0.75, 0.2);
    shaded(f.capsule(s.heel, s.toe, 1.7, 2, ink::Grey), 0.95, 0.1); // white tape
    // Black tape on the knob at the butt end.
    shaded(f.capsule(s.butt, s.butt + (s.heel - s.butt) * 0.08, 1.6, 2, ink::Grey), 0.2, 0.1);
    return f;
}

std::vector<Canvas> fourFrames(Figure (*make)(int))
{
    std::vector<Canvas> out;
    for (int frame = 0; frame < 4; ++frame)
        out.push_back(renderFigure(make(frame), FrameSize, headingOfFrame(frame)));
    return out;
}

} // namespace

std::vector<Canvas> playerImages()
{
    return fourFrames(skater);
}

std::vector<Canvas> stickImages()
{
    return fourFrames(stickOnly);
}

std::vector<Canvas> playerShapes()
{
    return fourFrames([](int) {
        Figure f;
        f.outerOutline = false;
        f.ellipse({-1, 0}, {9, 13}, 0, ink::Grey).finish = Finish::Flat;
        return f;
    });
}

std::vector<Canvas> catchZoneImages()
{
    return fourFrames([](int frame) {
        Figure f;
        f.outerOutline = false;
        const StickPose s = stickPose(frame);
        f.ellipse(carryLocal(frame), {7, 7}, 0, Ramp{ink::Green, 1}).finish = Finish::Flat;
        f.capsule(s.heel, s.toe, 3, 0, Ramp{ink::Green, 1}).finish = Finish::Flat;
        return f;
    });
}

} // namespace assetgen
