// Big lettering drawn as thick strokes: titles, captions, the panel digits and
// the paint on the ice. Letters are polylines on a 4 x 6 grid.
#pragma once

#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <string>

namespace assetgen {

struct LetterStyle {
    double unitX = 3;     // pixels per grid unit across
    double unitY = 3;     // pixels per grid unit down
    double thickness = 3; // stroke width in pixels
    double gap = 1.2;     // grid units between letters
    double slant = 0;     // pixels of lean per pixel of height (italic)
};

// The text as a mask: ink pixels hold 1, the rest is transparent. Letters it
// does not know are left blank. A margin of `margin` pixels surrounds the ink.
Canvas letterMask(const std::string& text, const LetterStyle& style, int margin = 0);

// Every ink pixel of mask drawn at (x, y) on target in colour(mask x, mask y).
template <class F> void paintMask(Canvas& target, const Canvas& mask, int x, int y, F colour)
{
    for (int j = 0; j < mask.height(); ++j)
        for (int i = 0; i < mask.width(); ++i)
            if (mask.at(i, j) != Clear)
                target.set(x + i, y + j, colour(i, j));
}

// Outlined and shaded lettering in one call: fill by height (0 top .. 1 bottom)
// from the ramp-picking function, a ring of `outlineWidth` dark pixels around it.
template <class F>
Canvas lettering(const std::string& text, const LetterStyle& style, int outlineWidth, uint8_t outline, F fill)
{
    Canvas mask = letterMask(text, style, outlineWidth + 1);
    Canvas out(mask.width(), mask.height());
    int top = mask.height(), bottom = 0;
    for (int j = 0; j < mask.height(); ++j)
        for (int i = 0; i < mask.width(); ++i)
            if (mask.at(i, j) != Clear) {
                top = std::min(top, j);
                bottom = std::max(bottom, j);
            }
    paintMask(out, mask, 0, 0,
              [&](int i, int j) { return fill(i, j, bottom > top ? double(j - top) / (bottom - top) : 0.0); });
    for (int k = 0; k < outlineWidth; ++k)
        out.outline(outline, k > 0);
    return out;
}

} // namespace assetgen
