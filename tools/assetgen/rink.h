// The rink's one geometry, from which both its picture (263) and its collision
// map (264) are made, so the two cannot disagree.
#pragma once

#include <cstdint>

namespace assetgen::rink {

constexpr int Width = 440, Height = 812;
// The ice: pixels x Left..Right, y Top..Bottom, corners rounded.
constexpr int Left = 16, Right = 423, Top = 24, Bottom = 803;
constexpr double CornerRadius = 40;

// The net at the top, its mouth facing down the rink.
constexpr int NetCentreX = 220;
constexpr int GoalLineY = 120;     // the red line's lower row; the crossbar lies on it
constexpr int MouthHalfWidth = 23; // goal-line strip x NetCentreX - 23 .. + 23
constexpr int PostWidth = 4;       // net frame beside the strip
constexpr int NetBack = 99;        // top row of the net
constexpr int StripTop = 119, StripBottom = 123;

// The goal lamp's place above the top board.
constexpr int LampX = 219, LampY = 8;

enum class Surface { Board, Ice, GoalStrip, Net };

Surface surfaceAt(int x, int y);
bool onIce(int x, int y); // inside the boards (net and strip included)
// Direction, in degrees 0-359, from the ice out through a board pixel.
double outwardDirection(int x, int y);
// How far outside the ice a board pixel lies, in pixels (0 inside).
double distanceOutside(int x, int y);
// The collision map's value: 0-179 board (half its outward direction), 181 ice, 182 strip, 183 net.
uint8_t mapValue(int x, int y);

} // namespace assetgen::rink
