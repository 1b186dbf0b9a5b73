// The panel's digits (251): ten 16 x 25 images, amber on a dark outline.
#include "tools/assetgen/artwork.h"
#include "tools/assetgen/lettering.h"
#include "tools/assetgen/palette_plan.h"

namespace assetgen {

std::vector<Canvas> digitImages()
{
    std::vector<Canvas> out;
    const LetterStyle style{2.45, 3.1, 3.4, 0, 0};
    for (char d = '0'; d <= '9'; ++d) {
        // Each digit's fill lightness is 0.95 - 0.55 * down, so 0.95 where down is 0 and 0.4 where
        // it is 1.
        const Canvas glyph = lettering(std::string(1, d), style, 1, ink::Grey[0],
                                       [](int, int, double down) { return ink::Led.at(0.95 - 0.55 * down); });
        Canvas cell(16, 25);
        // Integer division centres the glyph; an odd leftover puts the spare pixel on the right or
        // bottom.
        cell.blit(glyph, (16 - glyph.width()) / 2, (25 - glyph.height()) / 2);
        out.push_back(cell);
    }
    return out;
}

} // namespace assetgen
