// The player's skater (249), its collision shapes (250), the stick layer (268)
// and the stick blade's catch zone (270). The puck rides at the carry points,
// so the blade is placed from them.
#include "tools/assetgen/artwork.h"
#include "tools/assetgen/figure.h"

namespace assetgen {

namespace {

constexpr int FrameSize = 80;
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
    Vec2 butt, heel, toe, lowerHand;
};

StickPose stickPose(int frame)
{
    const Vec2 c = carryLocal(frame);
    StickPose s;
    s.heel = c + Vec2{-4.5, 5.0};
    s.toe = c + Vec2{-3.0, -4.5};
    s.butt = {3.0, -1.0};
    s.lowerHand = s.butt + (s.heel - s.butt) * 0.5;
    return s;
}

// Stride: in pose 0 the right skate pushes out behind, in pose 1 the left one.
Figure skater(int frame)
{
    const int pose = frame & 1;
    const double side = pose == 0 ? 1.0 : -1.0; // +1: right foot pushing
    const StickPose stick = stickPose(frame);
    Figure f;

    // Skates: the gliding one under the body with its toe showing, the pushing one out behind.
    const Vec2 glideFrom{-6, -6 * side}, glideTo{10, -6 * side};
    const Vec2 pushFrom{-20, 16 * side}, pushTo{-9, 10 * side};
    f.skate(glideFrom, glideTo, 2.6, 1.5);
    f.skate(pushFrom, pushTo, 2.6, 1.5);
    // Breezers, then the jersey's shoulders, a touch turned with the stride.
    Part& pants = f.ellipse({-5, 0}, {7, 12}, 3, ink::Pants);
    pants.light = 0.8;
    Part& body = f.ellipse({0, 0}, {10.5, 17}, 5, ink::Jersey, 5 * side);
    body.light = 1.0;
    body.falloff = 0.75;
    body.group = 1;
    // Shoulder pads under the jersey, and a stripe across the back.
    for (double s : {-1.0, 1.0}) {
        Part& pad = f.ellipse({0.5, s * 9.5}, {6.5, 6.5}, 6, ink::Jersey);
        pad.light = 1.05;
        pad.falloff = 0.6;
        pad.group = 1;
    }
    Part& stripe = f.ellipse({-6.5, 0}, {2.0, 11.5}, 6, ink::Trim, 5 * side);
    stripe.light = 0.85;
    stripe.falloff = 0.3;
    stripe.group = 1;
    // Arms to the hands on the stick: the left hand low on the shaft, the right on the butt.
    const Vec2 leftShoulder{1, -13}, rightShoulder{1, 13};
    const Vec2 leftElbow = leftShoulder + (stick.lowerHand - leftShoulder) * 0.5 + Vec2{-1, -3};
    const Vec2 rightElbow{7, 8};
    for (auto [a, b] : {std::pair{leftShoulder, leftElbow}, std::pair{leftElbow, stick.lowerHand},
                        std::pair{rightShoulder, rightElbow}, std::pair{rightElbow, stick.butt}}) {
        Part& arm = f.capsule(a, b, 3.3, 7, ink::Jersey);
        arm.group = 2;
        arm.light = 0.85;
        arm.falloff = 0.5;
    }
    // Sleeve stripes.
    for (Vec2 elbow : {leftElbow, rightElbow}) {
        Part& band = f.ellipse(elbow, {2.2, 3.0}, 8, ink::Trim);
        band.group = 2;
        band.light = 0.85;
        band.falloff = 0.3;
    }
    for (Vec2 hand : {stick.lowerHand, stick.butt}) {
        Part& glove = f.ellipse(hand, {3.5, 3.5}, 9, ink::Glove);
        glove.light = 0.75;
    }
    // Helmet with its visor at the front.
    Part& helmet = f.ellipse({1, 0}, {5.8, 5.4}, 10, ink::Trim);
    helmet.light = 1.0;
    helmet.falloff = 0.75;
    helmet.group = 3;
    Part& crest = f.capsule({-4.5, 0}, {3.0, 0}, 1.1, 11, ink::Jersey);
    crest.light = 0.7;
    crest.falloff = 0.2;
    crest.group = 3;
    Part& visor = f.ellipse({5.6, 0}, {1.6, 3.8}, 11, ink::Grey);
    visor.light = 0.2;
    visor.falloff = 0.0;
    return f;
}

Figure stickOnly(int frame)
{
    const StickPose s = stickPose(frame);
    Figure f;
    Part& shaft = f.capsule(s.butt, s.heel, 1.3, 1, ink::Wood);
    shaft.light = 0.75;
    shaft.falloff = 0.2;
    Part& blade = f.capsule(s.heel, s.toe, 1.7, 2, ink::Grey);
    blade.light = 0.95; // white tape
    blade.falloff = 0.1;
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
