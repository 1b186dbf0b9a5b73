// A grid of character cells written like a small terminal and drawn with a
// bitmap font (one glyph image per character of the glyph order).
#pragma once

#include "gfx/grid.h"
#include "gfx/scene_object.h"

#include <cstdint>

namespace gfx {

class ImageSet;

// The 94 characters of the font, glyph i being character i (Windows-1252).
extern const char glyphOrder[95];
constexpr int32_t GlyphCount = 94;
constexpr uint8_t UnknownGlyph = 11; // '#'
// Glyph index of every byte value; bytes outside the order map to '#'.
const uint8_t* glyphTable();

class TextConsole : public SceneObject {
public:
    TextConsole();
    ~TextConsole() override;

    void setGridSize(int32_t newColumns, int32_t newRows);
    void clear();
    // Outside the grid: cursor (0, 0) and 1; otherwise 0.
    int setCursor(int32_t column, int32_t row);
    void write(const char* text);
    void newLine();
    // A one-image set is a sheet, cut into 8 x 14 glyphs the console owns;
    // any other set is used as it is.
    void setFont(ImageSet* set);

    void draw() override;

    uint8_t cell(int32_t column, int32_t row) const { return cells.at(column, row); }

    static constexpr int32_t SheetGlyphWidth = 8;
    static constexpr int32_t SheetGlyphHeight = 14;

    Grid<uint8_t> cells;
    int32_t columns = 0, rows = 0;
    int32_t cursorColumn = 0, cursorRow = 0;
    ImageSet* font = nullptr;
    bool ownsFont = false;
    int32_t cellWidth = 0, cellHeight = 0;
};

} // namespace gfx
