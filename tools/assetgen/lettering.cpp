/*
 * Turns text into a one-bit ink mask by stroking letter polylines. Each character is case-folded,
 * looked up in a static table of shape strings and parsed into strokes of grid points; its advance
 * is the rightmost x among those points, or 2.5 for a space. letterMask adds up advances and gaps
 * to size the canvas, maps every stroke into pixel segments using the margin, half the thickness
 * and the slant, then marks each pixel whose centre lies within half the thickness of any segment.
 * A character missing from the table yields no strokes, so it draws nothing and advances by zero
 * plus the gap.
 */
#include "tools/assetgen/lettering.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace assetgen {

namespace {

using Stroke = std::vector<Vec2>;

// Polylines separated by '|', points "x,y" separated by blanks; a single
// point is a dot.
const std::map<char, const char*>& letterShapes()
{
    // Built once on the first call; the returned reference stays valid for the rest of the run.
    static const std::map<char, const char*> shapes = {
        {'A', "0,6 0,1.5 1.5,0 2.5,0 4,1.5 4,6|0,3.6 4,3.6"},
        {'B', "0,0 0,6 3,6 4,5 4,4 3,3 0,3|0,0 2.8,0 3.7,0.9 3.7,2.1 2.8,3"},
        {'C', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5"},
        {'D', "0,0 0,6 2.5,6 4,4.5 4,1.5 2.5,0 0,0"},
        {'E', "4,0 0,0 0,6 4,6|0,3 3,3"},
        {'F', "4,0 0,0 0,6|0,3 3,3"},
        {'G', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3.5 2.4,3.5"},
        {'H', "0,0 0,6|4,0 4,6|0,3 4,3"},
        {'I', "1,0 1,6"},
        {'J', "4,0 4,5 3,6 1,6 0,5"},
        {'K', "0,0 0,6|4,0 0,3.6|1.4,2.7 4,6"},
        {'L', "0,0 0,6 4,6"},
        {'M', "0,6 0,0 2,3 4,0 4,6"},
        {'N', "0,6 0,0 4,6 4,0"},
        {'O', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
        {'P', "0,6 0,0 3,0 4,1 4,2.5 3,3.5 0,3.5"},
        {'Q', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|2.6,4.6 4,6"},
        {'R', "0,6 0,0 3,0 4,1 4,2.5 3,3.5 0,3.5|2,3.5 4,6"},
        {'S', "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5"},
        {'T', "0,0 4,0|2,0 2,6"},
        {'U', "0,0 0,5 1,6 3,6 4,5 4,0"},
        {'V', "0,0 2,6 4,0"},
        {'W', "0,0 1,6 2,2.5 3,6 4,0"},
        {'X', "0,0 4,6|4,0 0,6"},
        {'Y', "0,0 2,3 4,0|2,3 2,6"},
        {'Z', "0,0 4,0 0,6 4,6"},
        {'0', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
        {'1', "0.4,1.2 1.6,0 1.6,6"},
        {'2', "0,1 1,0 3,0 4,1 4,2 0,6 4,6"},
        {'3', "0,0.6 0.8,0 3,0 4,1 4,2 3,3 1.4,3|3,3 4,4 4,5 3,6 1,6 0,5.4"},
        {'4', "3,6 3,0 0,4 4,4"},
        {'5', "4,0 0.3,0 0,2.8 3,2.6 4,3.6 4,5 3,6 1,6 0,5.2"},
        {'6', "3.6,0 1.6,0 0,1.6 0,5 1,6 3,6 4,5 4,3.6 3,2.6 1,2.6 0,3.4"},
        {'7', "0,0 4,0 1.4,6"},
        {'8', "1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3 1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3"},
        {'9', "0.4,6 2.4,6 4,4.4 4,1 3,0 1,0 0,1 0,2.4 1,3.4 3,3.4 4,2.6"},
        {'!', "0.6,0 0.6,4|0.6,6"},
        {'?', "0,1 1,0 3,0 4,1 4,2 2,3.4 2,4|2,6"},
        {'+', "2,1.6 2,4.4|0.6,3 3.4,3"},
        {'-', "0.4,3 3.2,3"},
        {':', "0.5,1.8|0.5,4.6"},
        {'.', "0.5,6"},
        {'\'', "0.5,0 0.5,1.6"},
    };
    return shapes;
}

std::vector<Stroke> strokesOf(char c)
{
    std::vector<Stroke> out;
    const auto& shapes = letterShapes();
    // The cast to unsigned char keeps toupper defined for negative chars, and the folding makes
    // lowercase letters use the uppercase shapes.
    auto it = shapes.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    if (it == shapes.end())
        return out;
    std::stringstream all(it->second);
    std::string part;
    // Each '|'-separated part becomes one stroke; a part with no points gives an empty stroke,
    // which adds no segments.
    while (std::getline(all, part, '|')) {
        Stroke stroke;
        std::stringstream points(part);
        std::string point;
        while (points >> point) {
            const size_t comma = point.find(',');
            // x is the text before the comma and y the text after it.
            stroke.push_back({std::atof(point.substr(0, comma).c_str()), std::atof(point.substr(comma + 1).c_str())});
        }
        out.push_back(stroke);
    }
    return out;
}

// The advance ignores stroke thickness: 'I' gives 1 and 'A' gives 4. A space has no table entry,
// so it gets a fixed width.
double advanceOf(char c)
{
    if (c == ' ')
        return 2.5;
    double right = 0;
    for (const Stroke& s : strokesOf(c))
        for (Vec2 p : s)
            right = std::max(right, p.x);
    return right;
}

} // namespace

Canvas letterMask(const std::string& text, const LetterStyle& style, int margin)
{
    const double half = style.thickness / 2.0;
    double units = 0;
    for (size_t i = 0; i < text.size(); ++i)
        units += advanceOf(text[i]) + (i + 1 < text.size() ? style.gap : 0);
    // Six grid rows plus a full thickness, because the ink reaches half a thickness beyond the top
    // and bottom points; the default style gives 6 * 3 + 3 = 21.
    const double inkHeight = 6 * style.unitY + style.thickness;
    // The extra slant * inkHeight leaves room for the lean of the top rows. For "AB" with the
    // default style: ceil(9.2 * 3 + 3) = 31, plus both margins.
    const int width =
        static_cast<int>(std::ceil(units * style.unitX + style.thickness + style.slant * inkHeight)) + 2 * margin;
    const int height = static_cast<int>(std::ceil(inkHeight)) + 2 * margin;
    Canvas mask(width, height);

    // Segments in pixel space.
    std::vector<std::pair<Vec2, Vec2>> segments;
    // The pen runs in grid units and advances exactly as in the sizing loop, so the last letter
    // ends inside the canvas.
    double pen = 0;
    for (char c : text) {
        for (const Stroke& s : strokesOf(c)) {
            auto place = [&](Vec2 p) {
                const double y = margin + half + p.y * style.unitY;
                // The lean grows with the distance above the bottom margin, so the bottom of the
                // ink barely moves and the upper rows shift right.
                const double x = margin + half + (pen + p.x) * style.unitX + style.slant * (height - margin - y);
                return Vec2{x, y};
            };
            // A one-point stroke becomes a zero-length segment, which fills a round dot as wide as
            // the stroke.
            if (s.size() == 1)
                segments.push_back({place(s[0]), place(s[0])});
            for (size_t k = 1; k < s.size(); ++k)
                segments.push_back({place(s[k - 1]), place(s[k])});
        }
        pen += advanceOf(c) + style.gap;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each pixel is tested at its centre, and testing stops at the first segment that
            // covers it. The cost grows with the pixel count times the number of segments.
            const Vec2 p{x + 0.5, y + 0.5};
            for (const auto& [a, b] : segments)
                if (segmentDistance(p, a, b) <= half) {
                    mask.set(x, y, 1);
                    break;
                }
        }
    return mask;
}

} // namespace assetgen
